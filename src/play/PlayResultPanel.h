// The play screen's result panels: vs computer (win, loss, draw), two players
// (the winner's banner or the draw) and online (win, loss, draw, the score
// panel of a game decided by the hour, the grade display with its animation,
// the record-save and rematch buttons), and the message box outside the
// panels (the opponent left, and other result messages).
//
// It shows what it is given; the traces say which result, message and grade
// display it shows. Owned by the play screen, built once with it into its
// result layer for the match's mode. Main thread only.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "play/PlayTrace.h"
#include "play/PlayWidgets.h"

namespace e2d {
class Label;
class Node;
class SkeletonAnimation;
class Sprite;
}  // namespace e2d

namespace play {

class PlayResultPanel {
  public:
    struct Buttons {
        ClickTarget close, share, recordSave, retry;
        ClickTarget backdrop;
    };
    // What the match controller says of the finished game.
    struct Outcome {
        bool decided = true;          // two players: false for a draw
        bool choWon = false;          // two players: the bottom (cho) player won
        bool opponentPresent = true;  // online: false once the opponent left
        bool hourReached = false;     // online: decided by the hour's scores
        struct Scores {
            float me = 0.0f, opponent = 0.0f;
            int plies = 0;
        };
        std::optional<Scores> scores;
    };

    void build(e2d::Node* layer, int mode, const Buttons& buttons, PlayTrace trace);

    // The panel of `kind` (0 win, 1 loss, 2 draw; others a draw), with its
    // sound and animation; traced ("result").
    void show(int kind, const Outcome& outcome);
    void hide();
    bool isVisible() const;
    // The outcome last shown: 0 win, 1 loss, 2 draw; -1 none yet.
    int kind() const { return m_kind; }

    void setRecordSaveEnabled(bool enabled);
    void setRetryEnabled(bool enabled);
    // Online: the record-save and rematch buttons, hidden when the result shows.
    void showButtons();
    void hideDrawInfo();
    // The message box outside the panels with `image`; traced ("result_message").
    void showMessage(const std::string& image);
    // The score panel's labels (online).
    void setScores(float han, float cho);

    // Online grade display: my `grade`, the five most recent ladder results
    // (1 win, 2 loss, newest first) and, at the top grade, its battle count
    // (the gauge); traced ("grade_display"). With `resetAnimations` the three
    // grade animations return to their set-up pose first.
    void showGrades(const std::array<int, 5>& recent, int grade, int topBattles,
                    bool resetAnimations);
    // One frame of the grade animation: `info` is the controller's result
    // record (outcome 0 win, new arrow's place, 3 when the grade changed).
    void animateGrade(float dt, const int* info, int grade);

  private:
    void buildComputer(e2d::Node* layer, const Buttons& buttons);
    void buildTwoPlayers(e2d::Node* layer, const Buttons& buttons);
    void buildOnline(e2d::Node* layer, const Buttons& buttons);

    PlayTrace m_trace;
    int m_mode = -1;
    int m_kind = -1;
    e2d::Node* m_layer = nullptr;
    e2d::Node* m_computerPanel = nullptr;
    std::array<e2d::Node*, 3> m_computerSub{};              // win, lose, draw
    std::array<e2d::SkeletonAnimation*, 3> m_resultAnim{};  // win, lose, two players
    e2d::Node* m_twoPanel = nullptr;
    e2d::Sprite* m_twoDraw = nullptr;
    e2d::Node* m_onlinePanel = nullptr;
    std::array<e2d::Node*, 3> m_onlineSub{};  // win, lose, draw
    e2d::Node* m_scorePanel = nullptr;
    std::array<e2d::Label*, 2> m_scores{};  // han, cho
    TouchSprite* m_recordSave = nullptr;
    TouchSprite* m_retry = nullptr;
    e2d::Node* m_messageBox = nullptr;
    e2d::Sprite* m_message = nullptr;
    e2d::Node* m_drawInfo = nullptr;

    // Online grade display.
    e2d::Node* m_gradeLower = nullptr;
    e2d::Node* m_gradeCurrent = nullptr;
    e2d::Node* m_gradeTop = nullptr;
    e2d::Node* m_gradeGauge = nullptr;
    e2d::Sprite* m_gradeGaugeFill = nullptr;
    e2d::Node* m_gradeHigher = nullptr;
    std::array<e2d::Sprite*, 3> m_gradeImages{};  // lower, current, higher
    std::array<e2d::Node*, 3> m_lossSlots{};
    std::array<e2d::Node*, 3> m_winSlots{};
    std::array<e2d::Sprite*, 3> m_downArrows{};
    std::array<e2d::Sprite*, 3> m_upArrows{};
    std::array<e2d::SkeletonAnimation*, 3> m_gradeAnim{};  // higher, lower, top
    float m_gradeAccum = 0.0f;
    int m_gradeTicks = 0;
};

}  // namespace play
