// Sprites from sheet frames for the play and replay screens. A frame missing
// from the loaded sheets gives an empty sprite (and one log line) instead of
// null, so a screen is always complete and a broken asset shows as a gap.
#pragma once

#include <string>

#include "engine2d/base/Geometry.h"

namespace e2d {
class Node;
class SkeletonAnimation;
class Sprite;
}  // namespace e2d

namespace play {

e2d::Sprite* frameSprite(const std::string& frame);
// The same, added to `parent` at (x, y).
e2d::Sprite* addFrameSprite(e2d::Node* parent, const std::string& frame, float x, float y,
                            int z = 0);
inline e2d::Sprite* addFrameSprite(e2d::Node* parent, const std::string& frame, const e2d::Vec2& at,
                                   int z = 0) {
    return addFrameSprite(parent, frame, at.x, at.y, z);
}

// A skeletal animation from the shared cache with its atlas pages loaded now,
// while the screen is built, rather than on its first frame on screen; null
// when the files cannot be loaded.
e2d::SkeletonAnimation* preparedAnimation(const std::string& skeleton, const std::string& atlas);

}  // namespace play
