// The record screen as the running application makes it: its collaborators
// are the application manager's record store and save data, the full-screen
// factors, the loading screen back to the menu, the music, the trace and the
// main-layer registration. The program registers it under the scene name
// "GiboScene".
#pragma once

namespace e2d {
class Scene;
}

namespace replay {

e2d::Scene* makeGiboScene();

}  // namespace replay
