// The play screen's set-up panels: the online arrangement screen (the
// opponent-waiting panel, the four arrangement buttons of my colour with their
// cursor, the 10 s countdown and the ready button), the handicap editor's text
// box with its start button (no backdrop: taps reach the board), and the
// online start countdown.
//
// It shows what it is given; the traces say when the arrangement screen and
// the handicap editor open. Owned by the play screen, built once with it into
// three of its layers. Main thread only.
#pragma once

#include <array>

#include "play/PlayTrace.h"
#include "play/PlayWidgets.h"

namespace e2d {
class Label;
class Node;
class Sprite;
}  // namespace e2d

namespace play {

class PlaySetupPanel {
  public:
    struct Buttons {
        ClickTarget arrangement;  // tags 0..3
        ClickTarget ready;
        ClickTarget handicapStart;
        ClickTarget backdrop;
    };
    struct Layers {
        e2d::Node* arrangement = nullptr;
        e2d::Node* handicap = nullptr;
        e2d::Node* start = nullptr;
    };

    void build(const Layers& layers, const Buttons& buttons, PlayTrace trace);

    // The arrangement screen for my colour (`team` 0 cho, 1 han) with the
    // cursor on `arrangement`; traced ("arrangement_screen").
    void showArrangement(int team, int arrangement);
    void hideArrangement();
    void placeCursors(int arrangement);
    // After my ready: the buttons, their panel and the ready button go.
    void hideArrangementButtons();
    void hideOpponentWait();
    // The arrangement countdown after `stateSeconds` of the 10 s.
    void showReadyCountdown(float stateSeconds);

    void showHandicapEditor();  // traced ("handicap_editor")
    void hideHandicapEditor();

    void showStartCountdown();
    void hideStartCountdown();
    // The start countdown after `stateSeconds` of the 3 s.
    void showStartCountdownAt(float stateSeconds);

    // Tests.
    bool isArrangementVisible() const;
    e2d::Node* arrangementButtons(int team) const { return m_buttons[team == 0 ? 0 : 1]; }
    e2d::Sprite* cursor(int team) const { return m_cursor[team == 0 ? 0 : 1]; }
    e2d::Label* readyCountdown() const { return m_readyCountdown; }
    e2d::Label* startCountdown() const { return m_startCountdown; }

  private:
    PlayTrace m_trace;
    Layers m_layers;
    e2d::Node* m_oppWaitPanel = nullptr;
    e2d::Node* m_buttonPanel = nullptr;
    std::array<e2d::Node*, 2> m_buttons{};  // cho, han
    std::array<e2d::Sprite*, 2> m_cursor{};
    TouchSprite* m_readyButton = nullptr;
    e2d::Label* m_readyCountdown = nullptr;
    e2d::Label* m_startCountdown = nullptr;
};

}  // namespace play
