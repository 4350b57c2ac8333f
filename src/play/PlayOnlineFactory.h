// The online parts of the play screen as the running application makes them:
// the controller's link to the opponent over the session manager and the
// game-services command function, and the listener node that hands the
// opponent's messages and the session's reports to the screen's controller.
#pragma once

#include "play/PlayOnline.h"

namespace e2d {
class Scene;
}

namespace play {

// A node holding the link for the screen's PlayEnv, tracing through `trace`
// (the screen's own trace); null when the game services are not there (no
// online play).
PlayOnlineNode* makeOnlineNode(OnlineTrace trace);
// Puts the node into the play screen's scene, where it finds the controller.
void attachOnline(e2d::Scene* scene, PlayOnlineNode* node);

}  // namespace play
