// [SECTION] Layout
// [SECTION] Creation and building
// [SECTION] The units
// [SECTION] Lifecycle
// [SECTION] Frame
// [SECTION] Trace
// [SECTION] Queries
#include "play/PlayScene.h"

#include <chrono>
#include <thread>

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine2d/label/Label.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "host/Host.h"
#include "play/BoardGeometry.h"
#include "shell/AppManagerCore.h"
#include "ui/FrameSprite.h"
#include "ui/UiServices.h"

// Set this before creating a screen. init() copies it into m_mode once, so a later change affects
// the next screen and not the one that is running.
int PlayScene::m_gamemode = MODE_COMPUTER;

namespace {

// The newest play screen, for the program's frame statistics.
PlayScene* g_current = nullptr;

// [SECTION] Layout
// Modes 1 and 2 draw every layer 130 units lower (no online clocks on top).
constexpr float kLocalModesShift = -130.0f;
constexpr float kCentreX = 360.0f;
constexpr float kCentreY = 640.0f;
// Save-data app values.
constexpr int kSkinGroup = 0, kSkinIndex = 5;

}  // namespace

// [SECTION] Creation and building

PlayScene::PlayScene(PlayEnv env) : m_env(std::move(env)) {}

// Static, so it answers for the newest screen, and is false when there is none.
bool PlayScene::moveAnimating() { return g_current != nullptr && g_current->m_moving; }

// Blocks the calling thread, looking every millisecond, until the search is done or the limit has
// passed. It returns at once when there is no screen or the controller is not polling a search,
// and it only waits: it takes no move from the search. The steady clock keeps the limit right even
// if the system time is changed.
void PlayScene::waitForComputer(int limitMs) {
    if (g_current == nullptr || !g_current->m_solver) return;
    StageSolver& solver = *g_current->m_solver;
    if (!solver.aiPolling()) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!solver.aiThread().isDone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Only a pointer that still names this screen is cleared, since a newer screen may have taken over
// g_current or the reward listener before this one is destroyed.
PlayScene::~PlayScene() {
    if (g_current == this) g_current = nullptr;
    // The controller joins its search thread and stops calling the screen.
    m_solver.reset();
    if (janggi::host::getRewardListener() == this) janggi::host::setRewardListener(nullptr);
}

// Returns null when init() fails. Otherwise the layer is autoreleased, so the caller must add it
// to a parent or retain it to keep it.
PlayScene* PlayScene::create(PlayEnv env) {
    auto* layer = new PlayScene(std::move(env));
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The scene is returned even when the layer could not be created; it is then empty, not null.
e2d::Scene* PlayScene::scene(PlayEnv env) {
    e2d::Scene* scene = e2d::Scene::create();
    if (PlayScene* layer = create(std::move(env))) scene->addChild(layer);
    return scene;
}

// The order matters: the units go into the layers, the board needs the HUD's capture panels, and
// the controller comes last because it gets this screen as its `screen` and must find it built.
bool PlayScene::init() {
    if (!VkLayer::init() || m_env.app == nullptr) return false;
    // An unknown mode falls back to the computer game, so the rest of the class can rely on one of
    // the three.
    m_mode =
        m_gamemode >= MODE_ONLINE && m_gamemode <= MODE_TWO_PLAYERS ? m_gamemode : MODE_COMPUTER;
    buildLayers();
    buildUnits();

    hideEffect();
    hideResult();
    hideMaSang();
    hidePlayPauseLayer();
    hideStartWait();
    hideJubLayer();

    // The board last: the capture panels of the HUD exist by now.
    const int skin = m_env.app->getSaveData().getAppDataInt(kSkinGroup, kSkinIndex);
    m_boardSprite = TouchSprite::createWithSpriteFrameName(
        "gameui/board.webp", nullptr, nullptr, this, click_selector(PlayScene::onClick_gameBoard));
    if (m_boardSprite == nullptr) return false;
    m_boardSprite->setPosition(play::kBoardX, play::kBoardY);
    m_layers[kBoardLayer]->addChild(m_boardSprite);
    // The player's own colour is at the bottom: han for a non-zero team, otherwise cho.
    const int bottomColour = m_env.app->getMyData().team != 0 ? kHan : kCho;
    m_board.build(m_boardSprite, skin, bottomColour, m_hud.capturePanel(0), m_hud.capturePanel(1),
                  m_mode == MODE_ONLINE ? play::kOnlinePanelTitles : play::kLocalPanelTitles);
    refreshUi();

    MatchServices services;
    // A plain pointer back to this screen, so the controller must not outlive it. The destructor
    // and the teardown path reset m_solver for that reason.
    services.screen = this;
    services.link = m_env.link;
    services.ladderStore = &m_env.app->getLadderStore();
    services.reports = &m_env.app->getLadderReports();
    services.search = m_env.search;
    m_solver = std::make_unique<StageSolver>(m_mode, m_env.app->getMyData(),
                                             m_env.app->getOppData(), std::move(services));
    traceState();
    scheduleUpdate();
    // Set last, so that a screen whose init() failed is never reachable through the static
    // functions.
    g_current = this;
    return true;
}

// The loop index is both the z-order and the place in m_layers, so the order of the layer
// constants decides what covers what. The pause layer alone is a colour layer, fully transparent
// at first.
void PlayScene::buildLayers() {
    for (int i = 0; i < kLayerCount; ++i) {
        e2d::Node* layer =
            i == kPauseLayer
                ? static_cast<e2d::Node*>(e2d::LayerColor::create(e2d::Color4B(0, 0, 0, 0)))
                : e2d::Layer::create();
        if (m_mode != MODE_ONLINE) layer->setPositionY(kLocalModesShift);
        addChild(layer, i);
        m_layers[static_cast<std::size_t>(i)] = layer;
    }
    const auto& services = ui::uiServices();
    e2d::Sprite* bg = ui::addFrameSprite(m_layers[kBackground], "bg/bg.webp", kCentreX, kCentreY);
    // Divides out the interface scale factors, so the background is not stretched by them.
    bg->setScale(1.0f / services.fx, 1.0f / services.fy);
    // With the layer at -130 the sprite goes to 640 + 130 = 770, which puts it back at 640 on the
    // screen.
    if (m_mode != MODE_ONLINE) {
        // The background stays over the whole screen although its layer moved.
        bg->setPositionY(kCentreY - kLocalModesShift);
    }
}

// [SECTION] The units

void PlayScene::buildUnits() {
    // buildLayers() must have run. Each unit gets its layer and its click targets, and reports
    // taps through this screen's handlers rather than to another unit.
    const PlayerDataInfo& me = m_env.app->getMyData();
    const PlayerDataInfo& opp = m_env.app->getOppData();
    const play::ClickTarget backdrop = click(click_selector(PlayScene::onClick_BlackBack));
    m_hud.build(m_layers[kHudLayer], m_mode, opp,
                {click(click_selector(PlayScene::onClick_gamePause)),
                 click(click_selector(PlayScene::onClick_gameUndo))},
                m_env.trace);
    // m_onlineHud stays unbuilt in the local modes. It lives in a layer of the HUD, so m_hud has
    // to be built before it.
    if (m_mode == MODE_ONLINE) {
        m_onlineHud.build(m_hud.modeLayer(MODE_ONLINE), opp, me,
                          {click(click_selector(PlayScene::onClick_multiTimeSkip)),
                           click(click_selector(PlayScene::onClick_multiGiveup))});
    }
    m_setup.build({m_layers[kMaSangLayer], m_layers[kJubLayer], m_layers[kStartLayer]},
                  {click(click_selector(PlayScene::onClick_gameMaSangIndex)),
                   click(click_selector(PlayScene::onClick_gameMaSangReady)),
                   click(click_selector(PlayScene::onClick_gameJubStart)), backdrop},
                  m_env.trace);
    m_effects.build(m_layers[kEffectLayer],
                    {click(click_selector(PlayScene::onClick_multiTimeSkipYes)),
                     click(click_selector(PlayScene::onClick_multiTimeSkipNo)),
                     click(click_selector(PlayScene::onClick_multiGiveupYes)),
                     click(click_selector(PlayScene::onClick_multiGiveupNo)),
                     click(click_selector(PlayScene::onClick_multiResumeYes)), backdrop},
                    m_env.trace);
    // The targets are matched by position to close, share, recordSave, retry and backdrop. They
    // all have one type, so a swapped pair would still compile and wire the wrong button.
    m_result.build(m_layers[kResultLayer], m_mode,
                   {click(click_selector(PlayScene::onClick_resultClose)),
                    click(click_selector(PlayScene::onClick_resultSharae)),
                    click(click_selector(PlayScene::onClick_resultMultiGiboSave)),
                    click(click_selector(PlayScene::onClick_resultMultiRetry)), backdrop},
                   m_env.trace);
    m_pause.build(m_layers[kPauseLayer],
                  {click(click_selector(PlayScene::onClick_Sound)),
                   click(click_selector(PlayScene::OnClick_Music)),
                   click(click_selector(PlayScene::OnClick_Exit)),
                   click(click_selector(PlayScene::OnClick_Continue)), backdrop},
                  AppManagerCore::getSoundOn(), AppManagerCore::getMusicOn());
}

// [SECTION] Lifecycle

void PlayScene::onEnterTransitionDidFinish() {
    VkLayer::onEnterTransitionDidFinish();
    auto& host = janggi::host::Host::getInstance();
    if (m_mode != MODE_ONLINE) host.showAd(0);
    host.hideMidAd();
    // Registering comes before the state is read: the screen then starts from the present ad state
    // and hears of later changes as the listener.
    janggi::host::setRewardListener(this);
    onChangeState(host.getAdmobRewardState());
    if (m_env.setMainLayer) m_env.setMainLayer(this);
    // A reward that arrived while another screen was up still counts.
    if (const int pending = janggi::host::takePendingReward(); pending > 0) onReward(pending);
}

void PlayScene::onExitTransitionDidStart() {
    VkLayer::onExitTransitionDidStart();
    // Once the app is gone m_env.app must not be touched, so this path only unhooks the listener,
    // drops the controller and returns before the saving below. An empty `appAlive` counts as
    // alive.
    if (m_env.appAlive && !m_env.appAlive()) {
        // Teardown: the manager and the players' records are gone already.
        if (janggi::host::getRewardListener() == this) janggi::host::setRewardListener(nullptr);
        m_solver.reset();
        return;
    }
    if (janggi::host::getRewardListener() == this) janggi::host::setRewardListener(nullptr);
    if (m_env.setMainLayer) m_env.setMainLayer(nullptr);
    auto& host = janggi::host::Host::getInstance();
    host.hideAd();
    host.hideMidAd();
    // Counts each time a play screen is left, until the review flag is set.
    if (!AppManagerCore::getReviewOk()) {
        AppManagerCore::setReviewPlayCnt(AppManagerCore::getReviewPlayCnt() + 1);
    }
    // Saved after the counter above has changed. leaveMatch() follows, for online games only; a
    // local game has no match to leave.
    m_env.app->saveSaveData();
    m_env.app->saveSaveDataInfo();
    if (m_mode == MODE_ONLINE && m_solver) m_solver->leaveMatch();
}

// Saves on every pause, as the app may be ended while it is in the background. Only an online game
// tells its controller about the pause.
void PlayScene::onPause() {
    m_env.app->saveSaveData();
    m_env.app->saveSaveDataInfo();
    if (m_mode == MODE_ONLINE && m_solver) m_solver->multiPauseGame();
}

void PlayScene::onResume() {
    // Only when the controller has this player marked as paused; a resume without that just
    // refreshes the display.
    if (m_mode == MODE_ONLINE && m_solver && m_solver->player1().paused) {
        showEffect(12);
        m_solver->multiResumeGame();
    }
    refreshUi();
}

// [SECTION] Frame

void PlayScene::update(float dt) {
    // Once m_leaving is set the controller gets no more time, so the match stands still while the
    // screen goes away.
    if (!m_solver || m_leaving) return;
    m_solver->update(dt);
    updateThinking(dt);
    // After the controller's update, so a new state is traced in the frame it came about. If the
    // state changes twice within one update, only the last one is seen.
    traceState();
}

void PlayScene::updateThinking(float dt) {
    if (m_solver) m_hud.showThinking(m_solver->aiPolling(), dt);
}

// [SECTION] Trace

void PlayScene::trace(const char* kind, const Json::Value& fields) const {
    if (m_env.trace) m_env.trace(kind, fields);
}

// Called every frame but writes only when the state differs from the one traced last.
void PlayScene::traceState() {
    if (!m_solver || m_solver->state() == m_tracedState) return;
    m_tracedState = m_solver->state();
    Json::Value ev(Json::objectValue);
    ev["state"] = static_cast<int>(m_tracedState);
    ev["mode"] = m_mode;
    ev["turn"] = m_solver->turn();
    trace("match_state", ev);
}

void PlayScene::traceMove(int fromRow, int fromCol, int toRow, int toCol, int piece, int captured,
                          bool computer) {
    Json::Value ev(Json::objectValue);
    // Appending to a new member makes it an array, so "from" and "to" are [row, column] pairs.
    ev["from"].append(fromRow);
    ev["from"].append(fromCol);
    ev["to"].append(toRow);
    ev["to"].append(toCol);
    ev["piece"] = piece;
    ev["captured"] = captured;
    // The computer flag takes precedence; otherwise the side is read from the colour of the moved
    // piece's code.
    ev["by"] = computer ? "computer" : (colour_of_code(piece) == kHan ? "han" : "cho");
    ev["ply"] = m_solver ? m_solver->record().getTurnCount() : 0;
    // Both boards go into the line: what the screen shows and what the engine holds. A reader can
    // compare them character by character to find where they differ.
    ev["board"] = screenBoardText();
    ev["engine"] = engineBoardText();
    trace("move", ev);
}

// [SECTION] Queries

std::string PlayScene::engineBoardText() {
    // One character per square, row by row. Codes 0 to 6 give capitals and 7 to 13 small letters,
    // so 0 is 'K' and 9 is 'c'; other values give '-'.
    std::string out;
    out.reserve(kRows * kCols);
    static constexpr char kLetters[] =
        "KRCHGES"
        "krchges";
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const int code = J_get_type(r, c);
            out.push_back(code >= 0 && code < 14 ? kLetters[code] : '-');
        }
    }
    return out;
}

std::string PlayScene::screenBoardText() const {
    static constexpr char kLetters[] =
        "KRCHGES"
        "krchges";
    // Starts as all empty squares and fills in the pieces shown, at row * kCols + column. The
    // letters and order must match engineBoardText(), or the two texts could no longer be
    // compared.
    std::string out(static_cast<std::size_t>(kRows * kCols), '-');
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const int code = m_board.pieceCodeShownAt(r, c);
            if (code >= 0 && code < 14)
                out[static_cast<std::size_t>(r * kCols + c)] = kLetters[code];
        }
    }
    return out;
}

bool PlayScene::isPauseVisible() const { return m_pause.isVisible(); }

bool PlayScene::isResultVisible() const { return m_result.isVisible(); }

int PlayScene::visibleEffect() const { return m_effects.visible(); }

float PlayScene::gaugeWidth(bool top) const { return m_hud.gaugeWidth(top); }

std::string PlayScene::totalTimeText() const {
    // The controller is absent before init() is through and after teardown, so a zero time stands
    // in.
    if (!m_solver) return "00 : 00";
    return play::PlayOnlineHud::totalTimeText(static_cast<double>(m_solver->gameClock()));
}

e2d::Node* PlayScene::layerAt(int index) const {
    // An index out of range gives null, so callers have to test the result.
    return index >= 0 && index < kLayerCount ? m_layers[static_cast<std::size_t>(index)] : nullptr;
}
