// Skeletal animations of the play screen, ready before they are first shown.
#pragma once

#include <string>

namespace e2d {
class SkeletonAnimation;
}  // namespace e2d

namespace play {

// A skeletal animation from the shared cache with its atlas pages loaded now,
// while the screen is built, rather than on its first frame on screen; null
// when the files cannot be loaded.
e2d::SkeletonAnimation* preparedAnimation(const std::string& skeleton, const std::string& atlas);

}  // namespace play
