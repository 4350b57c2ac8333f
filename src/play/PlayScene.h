// The play screen: the board, the pieces and their move animation, the set-up
// panels (arrangement choice, handicap editor, start countdown), the HUD of
// each mode (player panels, turn gauges, pause, undo, online buttons and
// clocks), the thirteen effects, the pause panel and the result panels.
//
// It implements MatchScreen for the one StageSolver it creates: the controller
// owns the rules and the match state; this screen only shows what it is told
// and forwards taps. Everything it draws is built once in `init` (pools for
// pieces and markers, every panel and effect hidden); a frame only moves,
// shows and hides nodes.
//
// Owner: the running scene (engine reference counting); it owns its
// StageSolver and outlives it. Main thread only.
//
// Units, one file each:
//   PlayScene.cpp    [SECTION] Building, lifecycle, frame, trace
//   PlayInput.cpp    [SECTION] Touch, selection, repetition check, move animation
//   PlaySetup.cpp    [SECTION] Board set-up, arrangement, handicap, start countdown
//   PlayHud.cpp      [SECTION] Player panels, gauges, buttons, undo, effects, pause
//   PlayResult.cpp   [SECTION] Result panels, grade display, record saving, retry
#pragma once

#include <json/json.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/HostCallbacks.h"
#include "match/GameState.h"
#include "match/MatchScreen.h"
#include "match/StageSolver.h"
#include "play/BoardView.h"
#include "records/GameRecord.h"
#include "ui/TouchSprite.h"
#include "ui/VkLayer.h"

namespace e2d {
class Label;
class SkeletonAnimation;
}  // namespace e2d
class AppManagerCore;
class MatchLink;

// What the play screen needs from the application. The shell fills it when
// it makes the screen; tests fill it with fakes.
struct PlayEnv {
    // Save data (undo count, skin, review flag), both players' data, the
    // record index and buffer, the ladder's store. Required.
    AppManagerCore* app = nullptr;
    // The online opponent; null off line.
    MatchLink* link = nullptr;
    // Loads the menu through the loading screen shown on `from`.
    std::function<void(VkLayer* from)> goToMenu;
    // Music on or off (the music switch of the pause panel).
    std::function<void(bool on)> setMusic;
    // One trace line: its kind and fields.
    std::function<void(const std::string& kind, const Json::Value& fields)> trace;
    // False once the application is being torn down (its manager is gone
    // while the last scene still leaves); empty: always alive.
    std::function<bool()> appAlive;
    // Registers (null: unregisters) the screen for background notices.
    std::function<void(VkLayer* layer)> setMainLayer;
    // Re-seeds the computer's tie-break after each new board, so a match
    // started with a fixed seed plays the same way every time; empty: the
    // engine's own time-based seed.
    std::optional<long> tieBreakSeed;
    // The controller's computer search; empty: the engine's own.
    AiSearch search;
};

class PlayScene : public VkLayer, public MatchScreen, public janggi::host::RewardListener {
  public:
    // The mode the menu chose: 0 online, 1 vs computer, 2 two players.
    static int m_gamemode;

    static PlayScene* create(PlayEnv env);
    static e2d::Scene* scene(PlayEnv env);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void update(float dt) override;
    void onKeyReleased(e2d::KeyCode key, e2d::Event* event) override;
    // The application goes to the background / returns.
    void onPause() override;
    void onResume() override;

    // [SECTION] MatchScreen
    void janggi_init() override;
    void clear_gimul() override;
    void draw_gimul() override;
    void draw_ready_gimul() override;
    void clearSelection() override;
    void setKilledObj(int team, int code, int count) override;
    void move_kimul(int fromRow, int fromCol, int toRow, int toCol, bool computer) override;
    bool isMoving() const override { return m_moving; }
    void updateMoving(float dt) override;
    void showEffect(int effect) override;
    void hideEffect() override;
    void hideEffectAfter(float seconds) override;
    bool isEffectVisible() const override;
    void playSound(const std::string& name) override;
    void showMaSang() override;
    void hideMaSang() override;
    void drawReadyUI() override;
    void hideMaSangButtons() override;
    void hideOppWait() override;
    void showJubLayer() override;
    void hideJubLayer() override;
    void showStartWait() override;
    void hideStartWait() override;
    void drawStartWaitUI() override;
    void hidePause() override { hidePlayPauseLayer(); }
    void hideMultiDrawInfo() override;
    void setOnlineButtonsVisible(bool visible) override;
    void updateTime() override;
    void refreshUiBattleScore() override;
    void showResult(int kind) override;
    void hideResult() override;
    void refreshBattleResultUi() override;
    void refreshBattleResultUiGiboSave() override;
    void updateBattleResultUi(float dt) override;
    void refreshGradeDisplay() override;
    void showResultButtons() override;
    void showResultMessage(const std::string& image) override;

    // [SECTION] RewardListener
    void onChangeState(bool ready) override;
    void onReward(int amount) override;

    // [SECTION] Input
    // The tap logic for a point in the board node's coordinates.
    void jg_touch(float x, float y);
    void move_End();
    void move_kimulEnd();

    // [SECTION] Set-up
    void jubinit();

    // [SECTION] HUD and pause
    void refreshUi();
    // The computer's thinking indicator: shown (its dots moving) while the
    // computer's search runs, hidden otherwise; the trace says when.
    void updateThinking(float dt);
    void showPlayPauseLayer();
    void hidePlayPauseLayer();
    void OnClick_GameQuit_OK();

    // [SECTION] Queries (tests, traces)
    StageSolver* solver() const { return m_solver.get(); }
    const play::BoardMarks& marks() const { return m_marks; }
    play::BoardView& boardView() { return m_board; }
    bool isPauseVisible() const;
    bool isResultVisible() const;
    int visibleEffect() const;
    float gaugeWidth(bool top) const;
    std::string totalTimeText() const;
    // The board as the piece sprites show it: 90 codes row by row, "-" for
    // an empty cell, as in `engineBoardText`.
    std::string screenBoardText() const;
    static std::string engineBoardText();
    e2d::Node* layerAt(int index) const;
    // True while the play screen on show animates a move (frame statistics).
    static bool moveAnimating();
    // Fixed-step runs: waits (at most `limitMs`) until a computer search the
    // play screen on show is waiting for has finished, so the match sees the
    // same game time however fast the machine searches.
    static void waitForComputer(int limitMs);

  protected:
    explicit PlayScene(PlayEnv env);
    ~PlayScene() override;

  private:
    // [SECTION] Building (each unit builds its own part once)
    void buildLayers();
    void buildHud();
    void buildEffects();
    void buildPause();
    void buildSetup();
    void buildResult();
    TouchSprite* makeBackdrop(e2d::Node* parent, std::uint8_t opacity);
    TouchSprite* makeButton(e2d::Node* parent, const char* frame, float x, float y,
                            SEL_ClickHandler handler, int tag = -1, bool autoDisabled = false);

    // [SECTION] Trace
    void trace(const char* kind, const Json::Value& fields) const;
    void traceState();
    void traceMove(int fromRow, int fromCol, int toRow, int toCol, int piece, int captured,
                   bool computer);

    // [SECTION] Input
    bool onClick_gameBoard(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                           bool inside);
    bool onClick_BlackBack(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                           bool inside);
    void checkRepetition();
    bool inputOpen() const;

    // [SECTION] Set-up
    bool onClick_gameMaSangIndex(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id,
                                 int tag, bool inside);
    bool onClick_gameMaSangReady(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id,
                                 int tag, bool inside);
    bool onClick_gameJubStart(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                              bool inside);
    void placeMaSangCursors(int arrangement);

    // [SECTION] HUD, effects and pause
    bool onClick_gamePause(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                           bool inside);
    bool onClick_gameUndo(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                          bool inside);
    bool onClick_multiTimeSkip(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id,
                               int tag, bool inside);
    bool onClick_multiTimeSkipYes(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id,
                                  int tag, bool inside);
    bool onClick_multiTimeSkipNo(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id,
                                 int tag, bool inside);
    bool onClick_multiGiveup(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                             bool inside);
    bool onClick_multiGiveupYes(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id,
                                int tag, bool inside);
    bool onClick_multiGiveupNo(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id,
                               int tag, bool inside);
    bool onClick_multiResumeYes(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id,
                                int tag, bool inside);
    bool onClick_Sound(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                       bool inside);
    bool OnClick_Music(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                       bool inside);
    bool OnClick_Exit(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                      bool inside);
    bool OnClick_Continue(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                          bool inside);
    void pauseFromButton();
    void resumeFromPause();
    void refreshSoundSwitches();
    void setGauge(e2d::Sprite* fill, float width);
    void exitPopupYes();

    // [SECTION] Result
    bool onClick_resultSharae(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                              bool inside);
    bool onClick_resultClose(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id, int tag,
                             bool inside);
    bool onClick_resultMultiGiboSave(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id,
                                     int tag, bool inside);
    bool onClick_resultMultiRetry(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id,
                                  int tag, bool inside);
    bool toFinalState();
    int undoCount() const;
    // The finished game as a record with its facts, and saving it into the
    // first free slot (PlayRecordSave.cpp).
    records::GameRecord resultRecord() const;
    bool saveResultRecord();

    PlayEnv m_env;
    int m_mode = 1;
    std::unique_ptr<StageSolver> m_solver;
    GAME_ST m_tracedState = GST_NONE;
    bool m_leaving = false;

    // Layers, bottom to top.
    enum LayerIndex {
        kBackground,
        kEmpty,
        kBoardLayer,
        kMaSangLayer,
        kJubLayer,
        kStartLayer,
        kHudLayer,
        kEffectLayer,
        kResultLayer,
        kPauseLayer,
        kLayerCount
    };
    std::array<e2d::Node*, kLayerCount> m_layers{};

    // Board and selection.
    play::BoardView m_board;
    TouchSprite* m_boardSprite = nullptr;
    play::BoardMarks m_marks;

    // Move animation.
    bool m_moving = false;
    bool m_computerMove = false;
    int m_fromRow = 0, m_fromCol = 0, m_toRow = 0, m_toCol = 0;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    int m_savedZ = 0;
    e2d::Sprite* m_movingSprite = nullptr;
    int m_movingPiece = kNone;

    // HUD.
    e2d::Sprite* m_topPanel = nullptr;
    e2d::Sprite* m_bottomPanel = nullptr;
    e2d::Sprite* m_topGauge = nullptr;
    e2d::Sprite* m_bottomGauge = nullptr;
    e2d::Node* m_capturePanels[2] = {};  // the cho player's, the han player's
    e2d::Node* m_modeHud[3] = {};        // online, vs computer, two players
    TouchSprite* m_pauseButton = nullptr;
    TouchSprite* m_undoButton = nullptr;
    TouchSprite* m_undoRewardButton = nullptr;
    e2d::Label* m_undoLabel = nullptr;
    e2d::Sprite* m_aiGrade = nullptr;
    e2d::Label* m_aiName = nullptr;
    e2d::Label* m_thinkingLabel = nullptr;
    bool m_thinking = false;
    float m_thinkingTime = 0.0f;
    int m_thinkingDots = -1;
    // Online HUD.
    e2d::Sprite* m_gradeImage[2] = {};  // opponent, me
    e2d::Label* m_scoreLabel[2] = {};
    TouchSprite* m_turnSkipButton = nullptr;
    TouchSprite* m_giveUpButton = nullptr;
    e2d::Node* m_totalTimePanel = nullptr;
    e2d::Label* m_moveCountLabel = nullptr;
    e2d::Label* m_totalTimeLabel = nullptr;

    // Effects 1..13 (index 0 unused) and the two check animations.
    std::array<e2d::Node*, 14> m_effects{};
    e2d::SkeletonAnimation* m_checkAnim[2] = {};
    bool m_hideScheduled = false;

    // Pause panel.
    TouchSprite* m_soundOn = nullptr;
    TouchSprite* m_soundOff = nullptr;
    TouchSprite* m_musicOn = nullptr;
    TouchSprite* m_musicOff = nullptr;

    // Arrangement screen, handicap editor, start countdown.
    e2d::Node* m_oppWaitPanel = nullptr;
    e2d::Node* m_buttonPanel = nullptr;
    e2d::Node* m_maSangButtons[2] = {};  // cho, han
    e2d::Sprite* m_maSangCursor[2] = {};
    TouchSprite* m_readyButton = nullptr;
    e2d::Label* m_readyCountdown = nullptr;
    e2d::Label* m_startCountdown = nullptr;

    // Result panels.
    e2d::Node* m_resultAi = nullptr;
    e2d::Node* m_resultAiSub[3] = {};              // win, lose, draw
    e2d::SkeletonAnimation* m_resultAnim[3] = {};  // win, lose, two players
    e2d::Node* m_resultTwo = nullptr;
    e2d::Sprite* m_resultTwoDraw = nullptr;
    e2d::Node* m_resultOnline = nullptr;
    e2d::Node* m_resultOnlineSub[3] = {};  // win, lose, draw
    e2d::Node* m_scorePanel = nullptr;
    e2d::Label* m_resultScore[2] = {};  // han, cho
    TouchSprite* m_giboSaveButton = nullptr;
    // The outcome last shown: 0 win, 1 loss, 2 draw (-1 none yet).
    int m_resultKind = -1;
    TouchSprite* m_retryButton = nullptr;
    e2d::Node* m_opponentExitText = nullptr;
    e2d::Sprite* m_resultMessage = nullptr;
    e2d::Node* m_drawInfo = nullptr;
    // Online grade display.
    e2d::Node* m_gradeLower = nullptr;
    e2d::Node* m_gradeCurrent = nullptr;
    e2d::Node* m_gradeTop = nullptr;
    e2d::Node* m_gradeGauge = nullptr;
    e2d::Sprite* m_gradeGaugeFill = nullptr;
    e2d::Node* m_gradeHigher = nullptr;
    e2d::Sprite* m_gradeImages[3] = {};  // lower, current, higher
    e2d::Node* m_lossSlots[3] = {};
    e2d::Node* m_winSlots[3] = {};
    e2d::Sprite* m_downArrows[3] = {};
    e2d::Sprite* m_upArrows[3] = {};
    e2d::SkeletonAnimation* m_gradeAnim[3] = {};  // higher, lower, top
    float m_gradeAccum = 0.0f;
    int m_gradeTicks = 0;
};
