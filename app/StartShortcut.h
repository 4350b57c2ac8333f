// The `--start` shortcut of the desktop game: a match set up as the menu would
// set it up, started as soon as the menu is reached, so tests and players can
// skip the menu.
//   computer:LEVEL:COLOUR:ARRANGEMENT[:handicap]   LEVEL 0..5, COLOUR cho|han,
//                                                  ARRANGEMENT 0..3
//   two-players
// Either may end in ":skin=N" (0..5), the board skin stored before the match.
// Parsing is pure; arming and using it is main-thread only.
#pragma once

#include <string>

#include "play/PlaySceneFactory.h"

struct PlayerDataInfo;
namespace e2d {
class Scene;
}

namespace janggi::desktop {

struct StartShortcut {
    int mode = -1;  // 1 vs computer, 2 two players; -1 none
    int level = 0;
    int colour = 0;  // 0 cho, 1 han
    int arrangement = 0;
    bool handicap = false;
    int skin = -1;  // the board skin 0..5 to store first; -1 keeps the player's
};

// False with a one-line message in *error for a text that is not one of the forms.
[[nodiscard]] bool parseStartShortcut(const std::string& text, StartShortcut* out,
                                      std::string* error);

// Fills both players' records as the menu's set-up popups do; returns the mode.
int applyStartShortcut(const StartShortcut& start, PlayerDataInfo& me, PlayerDataInfo& opp);

// `--autoplay START[:MINPLIES[:DELAY]]`: the test helper that plays the local
// side from START seconds on the play screen, taking no general before
// MINPLIES plies, moving DELAY seconds into each turn (0.3 by default). False
// with a message for another text.
[[nodiscard]] bool parseAutoPlay(const std::string& text, play::AutoPlayOptions* out,
                                 std::string* error);

// What every play screen of this run is made with (seed, test helper).
void setPlaySceneOptions(const play::PlaySceneOptions& options);
const play::PlaySceneOptions& playSceneOptions();

// Arms the shortcut for the next menu scene made.
void armStartShortcut(const StartShortcut& start);
// Called on a new menu scene: when armed, sets the match up and has the menu
// load the play screen at once (once).
e2d::Scene* withStartShortcut(e2d::Scene* menu);

}  // namespace janggi::desktop
