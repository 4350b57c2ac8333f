// The main menu as the running application makes it: its collaborators are
// the application manager's save data, players, clock and game services, the
// host app's services (adverts, links, stores, analytics), the loading screen
// to the play screen, the scene changes, the music, the language, the trace
// and the main-layer registration. The program registers it under the scene
// name "MenuScene".
#pragma once

#include <functional>

namespace e2d {
class Scene;
}

namespace menu {

struct MenuSceneOptions {
    // Tells the play screen the mode of the match about to start (0 online,
    // 1 vs computer, 2 two players); the program names the play screen, the
    // menu does not.
    std::function<void(int gameMode)> setGameMode;
};

e2d::Scene* makeMenuScene(const MenuSceneOptions& options = {});

}  // namespace menu
