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
// A facade over one small class per concern, each with its own nodes and
// state, built once in `init` and shown through the calls below:
//   BoardView        the board, pieces, markers, captured-piece panels
//   PlaySetupPanel   arrangement screen, handicap editor, start countdown
//   PlayHud          player panels, gauges, local-mode buttons, thinking
//   PlayOnlineHud    the online mode's frames, scores, buttons and clock
//   PlayEffects      the thirteen effects
//   PlayPause        the pause panel and its exit popup
//   PlayResultPanel  result panels and the online grade display
// The screen itself keeps the layer stack, the selection and move animation
// (PlayInput.cpp), the tap guards, and what spans units: the controller's
// calls (PlaySceneMatch.cpp), undo, pause, leaving and record saving.
//
// Files:
//   PlayScene.cpp        [SECTION] Building, lifecycle, frame, trace, queries
//   PlaySceneMatch.cpp   [SECTION] The controller's calls, forwarded to the units
//   PlaySceneClicks.cpp  [SECTION] Button callbacks, undo, pause, leaving
//   PlayInput.cpp        [SECTION] Taps, selection, repetition check, move animation
//   PlayRecordSave.cpp   [SECTION] The finished game as a record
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
#include "play/PlayEffects.h"
#include "play/PlayHud.h"
#include "play/PlayOnlineHud.h"
#include "play/PlayPause.h"
#include "play/PlayResultPanel.h"
#include "play/PlaySetupPanel.h"
#include "play/PlayTrace.h"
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
    play::PlayTrace trace;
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
    // [SECTION] Building
    void buildLayers();
    void buildUnits();
    play::ClickTarget click(SEL_ClickHandler handler) { return {this, handler}; }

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
    // The online grade display from the ladder's results on record.
    void showGradeDisplay(bool resetAnimations);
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

    // The units.
    play::BoardView m_board;
    play::PlaySetupPanel m_setup;
    play::PlayHud m_hud;
    play::PlayOnlineHud m_onlineHud;
    play::PlayEffects m_effects;
    play::PlayPause m_pause;
    play::PlayResultPanel m_result;

    // Selection (PlayInput.cpp).
    TouchSprite* m_boardSprite = nullptr;
    play::BoardMarks m_marks;

    // Move animation (PlayInput.cpp).
    bool m_moving = false;
    bool m_computerMove = false;
    int m_fromRow = 0, m_fromCol = 0, m_toRow = 0, m_toCol = 0;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    int m_savedZ = 0;
    e2d::Sprite* m_movingSprite = nullptr;
    int m_movingPiece = kNone;
};
