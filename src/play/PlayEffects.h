// The play screen's effects: the messages and confirmations the match
// controller pops up, one sub-layer per code 1..13 of the effects layer
// (1 waiting spinner, 2 an ordinary change of turn, 3/4 the check and its
// answer, 5-9 message boxes, 10-13 the online popups). At most one shows.
// Each one shown is traced ("effect", code, and call for 3 and 4), except 2.
//
// Owned by the play screen, built once with it into its effects layer. Main
// thread only.
#pragma once

#include <array>

#include "play/PlayTrace.h"
#include "play/PlayWidgets.h"

namespace e2d {
class Node;
class SkeletonAnimation;
}  // namespace e2d

namespace play {

class PlayEffects {
  public:
    struct Buttons {
        ClickTarget turnSkipYes, turnSkipNo;  // 10
        ClickTarget giveUpYes, giveUpNo;      // 11
        ClickTarget resumeDone;               // 12
        ClickTarget backdrop;                 // the dimmed backdrops
    };

    void build(e2d::Node* layer, const Buttons& buttons, PlayTrace trace);

    // Hides every effect, then shows `code` (1..13; others only hide).
    void show(int code);
    // Hides every effect and cancels a pending hideAfter.
    void hide();
    // Hides every effect `seconds` from now (game time), once.
    void hideAfter(float seconds);
    bool isVisible() const;
    // The code on show, 0 for none.
    int visible() const;

  private:
    static constexpr int kCount = 13;

    PlayTrace m_trace;
    e2d::Node* m_layer = nullptr;
    std::array<e2d::Node*, kCount + 1> m_effects{};  // index 0 unused
    std::array<e2d::SkeletonAnimation*, 2> m_checkAnim{};
    bool m_hideScheduled = false;
};

}  // namespace play
