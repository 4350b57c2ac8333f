// The play screen's HUD: the two player panels with their turn-time gauges,
// the captured-piece panels' places, the three mode HUDs (only the match's
// mode is shown), and the HUD of the local modes: the pause button, the undo
// button with its count and its rewarded-video twin, and, against the
// computer, its grade frame, the master's name and the thinking indicator.
// The online mode's HUD is PlayOnlineHud, built into `modeLayer(0)`.
//
// It shows what it is given and never asks the match controller. Owned by the
// play screen, built once with it; its nodes belong to the HUD layer. Main
// thread only.
#pragma once

#include <array>
#include <string>

#include "play/PlayTrace.h"
#include "play/PlayWidgets.h"

namespace e2d {
class Label;
class Node;
class Sprite;
}  // namespace e2d
struct PlayerDataInfo;

namespace play {

class PlayHud {
  public:
    struct Buttons {
        ClickTarget pause;
        ClickTarget undo;  // both undo buttons
    };
    // Whose turn the gauges show.
    enum class Mover { Me, Opponent, Neither };

    // Builds into the HUD layer `hud`. Against the computer `computer` is its
    // record (grade, level).
    void build(e2d::Node* hud, int mode, const PlayerDataInfo& computer, const Buttons& buttons,
               PlayTrace trace);

    e2d::Node* modeLayer(int mode) const;
    // The captured-piece panel of side 0 (the cho player's) or 1 (han's).
    e2d::Node* capturePanel(int side) const;
    // Each capture panel at the lower-left corner of its owner's panel: the
    // one of `bottomSide` at the bottom panel.
    void placeCapturePanels(int bottomSide);

    // The undo button with `count` on it when count > 0, else the reward one.
    void showUndoCount(int count);
    // Whether a rewarded video can be started (the reward button's state).
    void setRewardReady(bool ready);

    // The gauge of the player to move after `turnSeconds` of its turn (full
    // at 0, empty from 45 s on); the other gauge full.
    void showTurnTime(float turnSeconds, Mover mover);
    float gaugeWidth(bool top) const;

    // The computer's thinking indicator: shown, its dots moving, while
    // `thinking`; each change is traced ("thinking", on).
    void showThinking(bool thinking, float dt);
    bool isThinkingShown() const { return m_thinking; }

    // Tests: the nodes.
    TouchSprite* undoButton() const { return m_undoButton; }
    TouchSprite* undoRewardButton() const { return m_undoRewardButton; }
    e2d::Label* undoLabel() const { return m_undoLabel; }
    e2d::Label* thinkingLabel() const { return m_thinkingLabel; }

  private:
    void buildLocal(e2d::Node* local, int mode, const PlayerDataInfo& computer,
                    const Buttons& buttons);

    PlayTrace m_trace;
    e2d::Sprite* m_topPanel = nullptr;
    e2d::Sprite* m_bottomPanel = nullptr;
    e2d::Sprite* m_topGauge = nullptr;
    e2d::Sprite* m_bottomGauge = nullptr;
    std::array<e2d::Node*, 2> m_capturePanels{};  // the cho player's, the han player's
    std::array<e2d::Node*, 3> m_modeHud{};        // online, vs computer, two players
    TouchSprite* m_undoButton = nullptr;
    TouchSprite* m_undoRewardButton = nullptr;
    e2d::Label* m_undoLabel = nullptr;
    e2d::Label* m_thinkingLabel = nullptr;
    bool m_thinking = false;
    float m_thinkingTime = 0.0f;
    int m_thinkingDots = -1;
};

}  // namespace play
