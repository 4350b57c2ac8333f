// The record screen: the list of the record slots (used ones with their save
// time, the newest marked), selecting, deleting with a confirmation, and the
// replay of one record on the play screen's board view, stepped forwards
// (animated), backwards, to the first or the last position, or automatically
// one turn a second, with a pause panel and the way back to the menu through
// the loading screen.
//
// Bad records never break the list: a slot whose file is missing, cut short
// or holds no game is shown as unreadable and cannot be opened, but can be
// deleted; no other slot is touched.
//
// Owner: the scene the engine runs; created from the menu and left for the
// menu. Registers as the application's main layer while on screen. It reaches
// the application only through its GiboEnv (GiboSceneFactory.h fills it for
// the running program; tests fill it with fakes).
// Main thread only.
//
// [SECTION] Life cycle    [SECTION] List    [SECTION] Replay    [SECTION] Pause and leaving
#pragma once

#include <json/json.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "play/BoardView.h"
#include "records/GameRecord.h"
#include "replay/GameReview.h"
#include "replay/ReplayStepper.h"
#include "shell/AppServices.h"
#include "ui/TouchSprite.h"
#include "ui/VkLayer.h"

namespace e2d {
class Label;
class ListView;
class Node;
class Scene;
class Sprite;
}  // namespace e2d
class AppManagerCore;

// What the record screen needs from the application.
struct GiboEnv {
    // The record index, buffer and store, and the save data (skin, review
    // flag). Required.
    AppManagerCore* app = nullptr;
    // The adverts (banner, medium and full-screen); null: none.
    janggi::shell::AppServices* services = nullptr;
    // What covers the whole screen from inside a layer scaled by the
    // full-screen factors (the backgrounds' scale).
    float fullScreenScaleX = 1.0f;
    float fullScreenScaleY = 1.0f;
    // Loads the menu (through the loading screen shown on `from`).
    std::function<void(VkLayer* from)> goToMenu;
    // Music on or off (the music switch of the pause panel).
    std::function<void(bool on)> setMusic;
    // One trace line: its kind and fields.
    std::function<void(const std::string& kind, const Json::Value& fields)> trace;
    // True while the Korean texts are shown (the move list then writes the
    // moves in Korean notation); empty: the coordinate form.
    std::function<bool()> koreanTexts;
    // Registers the screen for background notices, and takes it back (only
    // when it is the one registered).
    std::function<void(VkLayer* layer)> setMainLayer;
    std::function<void(VkLayer* layer)> clearMainLayer;
};

class GiboScene : public VkLayer {
  public:
    static e2d::Scene* scene(GiboEnv env);
    static GiboScene* create(GiboEnv env);
    // A label in the digits' bitmap font (the system font when that cannot
    // be read).
    static e2d::Label* digitsLabel(const std::string& text);
    bool init() override;

    // [SECTION] Life cycle
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onResume() override;
    void onKeyReleased(e2d::KeyCode key, e2d::Event* event) override;
    void update(float dt) override;

    // [SECTION] List
    void refreshUi();
    void selectedGiboItemEvent(e2d::Ref* sender, int type);
    bool onClick_GiboView(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_GiboDelete(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    void OnClick_GiboDelete_OK();
    void OnClick_GiboDelete_Cancel();
    bool onClick_GiboClose(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    int selectedSlot() const { return m_selected; }
    // Record files may be imported while the list shows and no review runs;
    // afterwards the list is read again.
    bool canImportRecords() const;
    void recordsImported();
    bool isSlotReadable(int slot) const;

    // [SECTION] Replay
    bool onClick_GiboPlay_First(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_GiboPlay_Pre(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_GiboPlay_Auto(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_GiboPlay_Next(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_GiboPlay_Last(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    void janggi_init();
    void first_kimul();
    void do_kimul();
    void undo_kimul();
    void last_kimul();
    void move_kimul(int fromRow, int fromCol, int toRow, int toCol);
    void move_End();
    void move_kimulEnd();
    void updateMoving(float dt);
    void draw_gimul();
    void draw_ready_gimul();
    void showSkip();
    void hideSkip();
    void updatePlayLayer(float dt);
    int currentTurn() const { return m_stepper.current(); }
    bool isAutoPlay() const { return m_autoPlay; }
    bool isReplayShown() const;

    // [SECTION] Moves and review (GiboMoves.cpp)
    bool onClick_Moves(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_Review(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    void selectedMoveEvent(e2d::Ref* sender, int type);
    // The position after that many turns, at once.
    void jumpTo(int turns);
    bool isMovesShown() const { return m_movesShown; }
    bool isReviewRunning() const { return m_review.running(); }
    // The review of the open record once it is complete (else empty).
    const std::vector<records::ReviewPoint>& reviewPoints() const { return m_reviewPoints; }
    // Stops a running review, keeping nothing of it.
    void stopReview();

    // [SECTION] Pause and leaving
    bool onClick_GiboPlay_Close(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    bool onClick_Pause(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool);
    void OnClick_ExitYes();
    void OnClick_ExitNo();
    void OnClick_UnreadableOk();

  protected:
    explicit GiboScene(GiboEnv env);
    ~GiboScene() override;

  private:
    enum PauseTag { kTagEffect = 1, kTagMusic, kTagList, kTagExit, kTagResume };

    void trace(const char* kind, const Json::Value& fields) const;
    janggi::shell::AppServices& services() const;

    // The click guard, refusing everything once the screen is leaving.
    ClickGuard guard(int eventId, bool inside, const char* sound = "BTN_CLICK") const;
    void buildListLayer();
    void buildItem(int slot);
    void fillItem(int slot);
    void checkRecords();
    void buildPlayLayer();
    void buildPauseLayer();
    void openSelected();
    void showPlayLayer();
    void showPlayPauseLayer();
    void hidePlayPauseLayer();
    void refreshPauseSwitches();
    void showList();
    void leaveToMenu();
    void setAutoPlay(bool on);
    void updateCaptures();
    void cullItems();
    void traceStep(const char* action);
    void buildMovesPanel();
    void fillMoves();
    void refreshMoves();
    void setMovesShown(bool shown);
    void updateReview();
    void drawGraph();
    void placeArrow();

    GiboEnv m_env;
    replay::ReplayStepper m_stepper;
    int m_selected = 0;
    int m_openSlot = -1;
    bool m_autoPlay = false;
    float m_autoTimer = 0.0f;
    bool m_leaving = false;
    // Slots whose record file cannot be replayed.
    std::vector<bool> m_unreadable;
    // What the list says of each used slot (mode, players, result, moves).
    std::vector<std::string> m_summaries;
    // The facts kept beside the open record (its handicap, its review).
    records::RecordInfo m_openInfo;

    // The move list and the review.
    replay::GameReview m_review;
    std::vector<records::ReviewPoint> m_reviewPoints;
    int m_reviewDrawn = -1;
    bool m_movesShown = false;
    TouchSprite* m_movesButton = nullptr;
    e2d::Node* m_movesPanel = nullptr;
    e2d::ListView* m_moveList = nullptr;
    std::vector<e2d::Label*> m_moveLabels;
    e2d::Node* m_moveCursor = nullptr;
    e2d::Node* m_graph = nullptr;
    e2d::Node* m_graphBars = nullptr;
    e2d::Node* m_graphCursor = nullptr;
    TouchSprite* m_reviewButton = nullptr;
    e2d::Label* m_reviewButtonLabel = nullptr;
    e2d::Label* m_reviewStatus = nullptr;
    e2d::Node* m_arrow = nullptr;

    // The move being animated.
    bool m_moving = false;
    replay::ReplayTurn m_movingTurn;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    int m_savedZ = 0;
    e2d::Sprite* m_movingSprite = nullptr;

    // Nodes (the tree keeps them alive).
    e2d::Node* m_listLayer = nullptr;
    e2d::ListView* m_list = nullptr;
    std::vector<e2d::Node*> m_items;
    e2d::Sprite* m_cursor = nullptr;
    e2d::Label* m_countLabel = nullptr;
    TouchSprite* m_viewButton = nullptr;
    TouchSprite* m_deleteButton = nullptr;
    e2d::Node* m_playLayer = nullptr;
    e2d::Label* m_recordLabel = nullptr;
    e2d::Label* m_dateLabel = nullptr;
    e2d::Sprite* m_board = nullptr;
    play::BoardView m_view;
    std::array<e2d::Node*, 2> m_capturePanels{};
    TouchSprite* m_autoButton = nullptr;
    TouchSprite* m_stopButton = nullptr;
    e2d::Node* m_passBox = nullptr;
    e2d::Node* m_pauseLayer = nullptr;
    TouchSprite* m_effectOn = nullptr;
    TouchSprite* m_effectOff = nullptr;
    TouchSprite* m_musicOn = nullptr;
    TouchSprite* m_musicOff = nullptr;
};
