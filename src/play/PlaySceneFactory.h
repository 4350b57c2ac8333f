// The play screen as the running application makes it: its collaborators are
// the application manager's save data, players and records, the loading
// screen back to the menu, the trace, the main-layer registration and the
// application services (adverts, sharing, rewarded videos). The
// program registers it under the scene name "PlayScene".
#pragma once

#include <cstdint>
#include <optional>

#include "play/AutoPlayer.h"

namespace e2d {
class Scene;
}

namespace play {

struct PlaySceneOptions {
    // The computer's tie-break seed (the program's --seed); none: the time.
    std::optional<std::uint32_t> seed;
    // A test helper playing the local side (the program's --autoplay).
    std::optional<AutoPlayOptions> autoPlay;
};

e2d::Scene* makePlayScene(const PlaySceneOptions& options = {});

}  // namespace play
