// The play screen as the running application makes it: its collaborators are
// the application manager's save data, players and records, the loading
// screen back to the menu, the trace and the main-layer registration. The
// program registers it under the scene name "PlayScene".
#pragma once

namespace e2d {
class Scene;
}

namespace play {

e2d::Scene* makePlayScene();

}  // namespace play
