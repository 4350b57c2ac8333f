/*
 * Plays one loaded record back on a board, forwards or backwards, by button or by timer. The
 * stepper holds the record and the place in it, and the scene draws what the engine board holds
 * after a step. A forward move has two halves: move_kimul starts the animation and sets m_moving,
 * then move_kimulEnd applies the turn, redraws and traces it, driven by updatePlayLayer. The step
 * buttons call move_kimulEnd before they act, so a step does not start while another is half done.
 * janggi_init needs a loaded stepper and has to run before showPlayLayer.
 */
#include "base/Log.h"
#include "engine/Engine.h"
#include "engine2d/label/Label.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/widgets/ListView.h"
#include "play/BoardGeometry.h"
#include "play/SkinTables.h"
#include "replay/GiboLayout.h"
#include "replay/GiboScene.h"
#include "shell/AppManagerCore.h"
#include "ui/FrameSprite.h"
#include "ui/PopLayer.h"
#include "ui/UiServices.h"
#include "util/Calendar.h"

// The replay layer of the record screen: the board (the play screen's board
// view, not touchable), the step and auto-play controls, the pass indicator
// and the pause panel with the way back to the list or the menu.

namespace {

namespace L = replay::layout;
constexpr int kSkinGroup = 0;
constexpr int kSkinIndex = 5;
constexpr int kMovingZ = 1000;

// How many pieces of each code a side starts with.
int startCount(int code) {
    // A side starts with 1 general, 5 soldiers and 2 of each of the other five kinds, 16 pieces in
    // all.
    switch (kind_of_code(code)) {
        case kGeneral:
            return 1;
        case kSoldier:
            return 5;
        default:
            return 2;
    }
}

}  // namespace

bool GiboScene::isReplayShown() const { return m_playLayer != nullptr && m_playLayer->isVisible(); }

// Click handlers read the answer in one way: Refuse returns false, Track returns true without
// acting, and Perform goes on. Once m_leaving is set clicks are refused, so no new action starts
// while the menu is on its way.
ClickGuard GiboScene::guard(int eventId, bool inside, const char* sound) const {
    if (m_leaving) return ClickGuard::Refuse;
    return guardClick(this, eventId, inside, sound);
}

void GiboScene::buildPlayLayer() {
    auto* layer = e2d::LayerColor::create(e2d::Color4B{0, 0, 0, 0}, 720.0f, 1280.0f);
    // Everything in the layer moves by kLayerShift, so a child that has to stay fixed on the
    // screen takes the shift off again, as the background and the pause layer do.
    layer->setPositionY(L::kLayerShift);
    addChild(layer, 2);
    m_playLayer = layer;
    e2d::Sprite* bg = ui::addFrameSprite(layer, "bg/bg.webp", L::kBackground, -1);
    bg->setScale(m_env.fullScreenScaleX, m_env.fullScreenScaleY);
    // The background covers the strip the shift uncovers at the top.
    bg->setPositionY(L::kBackground.y - L::kLayerShift);

    e2d::Sprite* top = ui::addFrameSprite(layer, "gameui/ingame_panel.webp", L::kTopPanel, 3);
    ui::addFrameSprite(top, "menuui/ingame_panel_title_gibo.webp", L::kTitle, 1);
    e2d::Sprite* frame =
        ui::addFrameSprite(top, "menuui/ingame_panel_giboframe.webp", L::kFrame, 1);
    (void)frame;
    m_recordLabel = digitsLabel("1");
    m_recordLabel->setColor({255, 214, 120});
    m_recordLabel->setScale(28.0f / 41.0f);
    m_recordLabel->setPosition(L::kRecordNumber);
    top->addChild(m_recordLabel, 2);
    m_dateLabel = digitsLabel("");
    m_dateLabel->setScale(32.0f / 41.0f);
    m_dateLabel->setPosition(L::kDateLabel);
    top->addChild(m_dateLabel, 2);
    ui::frameButton(top, "common/btn_pause.webp", L::kPauseButton, this,
                    click_selector(GiboScene::onClick_GiboPlay_Close), 0, 3);

    // The two panels get no position here; janggi_init places them once it is known which colour
    // sits at the bottom.
    for (std::size_t i = 0; i < m_capturePanels.size(); ++i) {
        e2d::Node* panel = e2d::Node::create();
        panel->setScale(L::kCaptureScale);
        layer->addChild(panel, 3);
        m_capturePanels[i] = panel;
    }
    m_board = e2d::Sprite::createWithSpriteFrameName("gameui/board.webp");
    // An empty sprite stands in for a missing frame, so that m_view still has a node to build on.
    if (m_board == nullptr) m_board = e2d::Sprite::create();
    m_board->setPosition(play::kBoardX, play::kBoardY);
    layer->addChild(m_board, 1);

    ui::frameButton(layer, "menuui/gibo_btn_first.webp", {L::kFirstX, L::kControlY}, this,
                    click_selector(GiboScene::onClick_GiboPlay_First), 0, 1);
    ui::frameButton(layer, "menuui/gibo_btn_before.webp", {L::kPrevX, L::kControlY}, this,
                    click_selector(GiboScene::onClick_GiboPlay_Pre), 0, 1);
    // Play and stop share one place and one handler; setAutoPlay shows one and hides the other.
    m_autoButton = ui::frameButton(layer, "menuui/gibo_btn_play.webp", {L::kAutoX, L::kControlY},
                                   this, click_selector(GiboScene::onClick_GiboPlay_Auto), 0, 1);
    m_stopButton = ui::frameButton(layer, "menuui/gibo_btn_pause.webp", {L::kAutoX, L::kControlY},
                                   this, click_selector(GiboScene::onClick_GiboPlay_Auto), 0, 1);
    ui::frameButton(layer, "menuui/gibo_btn_next.webp", {L::kNextX, L::kControlY}, this,
                    click_selector(GiboScene::onClick_GiboPlay_Next), 0, 1);
    ui::frameButton(layer, "menuui/gibo_btn_last.webp", {L::kLastX, L::kControlY}, this,
                    click_selector(GiboScene::onClick_GiboPlay_Last), 0, 1);

    m_passBox = ui::addFrameSprite(layer, "gameui/ingame_textbox.webp", L::kPassBox, 20);
    ui::addFrameSprite(m_passBox, "gameui/ingame_txt_nextturn.webp", L::kPassText, 1);
    m_passBox->setVisible(false);
    buildMovesPanel();
}

// The board of the opened record: its skin, the recording player's colour at
// the bottom, and the capture panels placed for that side.
void GiboScene::janggi_init() {
    // A move in flight is dropped here, not applied, since the stepper goes back to the start
    // anyway. Stopping its actions can leave the piece enlarged, hence the scale of 1.
    if (m_moving && m_movingSprite != nullptr) {
        m_movingSprite->stopAllActions();
        m_movingSprite->setScale(1.0f);
    }
    m_moving = false;
    m_movingSprite = nullptr;
    m_elapsed = m_duration = 0.0f;
    m_stepper.init();
    const GiboData& record = m_stepper.record();
    const int bottom = record.getMyEngineBase();
    // The view is built once, for the first record opened, so the skin is read once too. A later
    // record only changes which colour is at the bottom.
    if (!m_view.isBuilt()) {
        const int skin =
            play::validSkin(m_env.app->getSaveData().getAppDataInt(kSkinGroup, kSkinIndex));
        m_view.build(m_board, skin, bottom, m_capturePanels[0], m_capturePanels[1],
                     play::kOnlinePanelTitles);
    }
    m_view.setBottomColour(bottom);
    // The cho player's panel is panel 0; the top player's goes left.
    const bool bottomIsCho = bottom == kCho;
    // With cho at the bottom, panel 0 takes the bottom place and panel 1 the top; with han at the
    // bottom they swap. The panels keep their numbers, so updateCaptures need not know who sits
    // where.
    m_capturePanels[bottomIsCho ? 0 : 1]->setPosition(L::kBottomCaptures);
    m_capturePanels[bottomIsCho ? 1 : 0]->setPosition(L::kTopCaptures);
}

// Expects janggi_init to have run for the record in m_openSlot. The timer, pass box, auto-play and
// pause panel are reset because they can still hold the state of the record shown before. Slots
// count from 0 and the label from 1, so slot 0 reads "1".
void GiboScene::showPlayLayer() {
    m_recordLabel->setString(std::to_string(m_openSlot + 1));
    std::int64_t ms = 0;
    std::string date;
    // A slot without a save time leaves the date empty, which also clears the text of the record
    // opened before.
    if (m_env.app->getGiboInfoData().getTime(m_openSlot, ms)) {
        vkutils::_timeData t;
        vkutils::gettime(&t, ms);
        char text[40];
        std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d", t.year, t.mon + 1, t.mday,
                      t.hour, t.min);
        date = text;
    }
    m_dateLabel->setString(date);
    m_autoTimer = 0.0f;
    m_playLayer->setVisible(true);
    m_pauseLayer->setVisible(false);
    hideSkip();
    setAutoPlay(false);
    draw_ready_gimul();
    fillMoves();
    drawGraph();
    setMovesShown(m_movesShown);
    updatePlayLayer(0.0f);
    Json::Value v(Json::objectValue);
    v["action"] = "view";
    v["slot"] = m_openSlot;
    v["turns"] = m_stepper.turnCount();
    v["reviewed"] = !m_reviewPoints.empty();
    trace("gibo", v);
    traceStep("start");
}

// Changes only the flag and the two buttons. A move in flight is not touched, which is why the
// click handlers finish it first.
void GiboScene::setAutoPlay(bool on) {
    m_autoPlay = on;
    if (m_autoButton != nullptr) m_autoButton->setVisible(!on);
    if (m_stopButton != nullptr) m_stopButton->setVisible(on);
}

void GiboScene::draw_ready_gimul() {
    // The marks keep their defaults, so the starting position is drawn without a last move.
    play::BoardMarks marks;
    m_view.draw(marks, kCho);
    updateCaptures();
}

void GiboScene::draw_gimul() {
    play::BoardMarks marks;
    int row = -1, col = -1;
    // A square is marked only when it is on the board and a piece stands there. on_board is tested
    // first so that J_get_type is not asked about a square such as -1, -1.
    if (m_stepper.lastMove(row, col) && on_board(row, col) && J_get_type(row, col) != kNone) {
        marks.lastRow = row;
        marks.lastCol = col;
    }
    m_view.draw(marks, kCho);
    updateCaptures();
}

// The captured pieces from the board itself, so stepping either way always
// agrees with what stands on it.
void GiboScene::updateCaptures() {
    int onBoard[14] = {};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const int code = J_get_type(r, c);
            // Only codes 0 to 13 index the array; anything else found on a square is passed over.
            if (code >= 0 && code < 14) ++onBoard[code];
        }
    }
    for (int code = 0; code < 14; ++code) {
        // Generals are left out: in janggi the game is decided before one is taken off the board.
        if (kind_of_code(code) == kGeneral) continue;
        // Captured is what the side started with less what still stands. With 3 of 5 soldiers
        // left, taken is 2, so numbers 1 and 2 are set as killed and 3 to 5 are cleared. The
        // clearing matters when stepping back, which returns pieces to the board.
        const int taken = startCount(code) - onBoard[code];
        // The cho player's panel (0) shows the han pieces it took.
        const int side = colour_of_code(code) == kHan ? 0 : 1;
        for (int n = 1; n <= startCount(code); ++n) m_view.setKilled(side, code, n, n <= taken);
    }
}

void GiboScene::traceStep(const char* action) {
    // The move list is refreshed here, so a new way of stepping has to end with traceStep to keep
    // the list level with the board.
    refreshMoves();
    Json::Value v(Json::objectValue);
    v["action"] = action;
    v["turn"] = m_stepper.current();
    v["of"] = m_stepper.turnCount();
    v["auto"] = m_autoPlay;
    v["board"] = replay::ReplayStepper::boardText();
    trace("replay", v);
}

void GiboScene::showSkip() {
    m_passBox->setVisible(true);
    // Dropping the earlier timer gives a second pass its full time; otherwise the first one's
    // timer could hide the box too soon.
    unschedule("hide_skip");
    scheduleOnce([this](float) { hideSkip(); }, L::kPassSeconds, "hide_skip");
}

void GiboScene::hideSkip() {
    unschedule("hide_skip");
    m_passBox->setVisible(false);
}

// Takes one step forward. At the end of the record next() returns false and the board stays as it
// is. A pass has no piece to animate, so it is shown and traced at once; a move is handed to
// move_kimul and traced only when it ends.
void GiboScene::do_kimul() {
    hideSkip();
    replay::ReplayTurn turn;
    if (!m_stepper.next(turn)) return;
    if (turn.isPass()) {
        showSkip();
        traceStep("pass");
        return;
    }
    move_kimul(turn.fromRow, turn.fromCol, turn.toRow, turn.toCol);
}

void GiboScene::move_kimul(int fromRow, int fromCol, int toRow, int toCol) {
    m_movingTurn = {fromRow, fromCol, toRow, toCol, kNone};
    e2d::Sprite* sprite = m_view.spriteAt(fromRow, fromCol);
    // This has to be set before the test for a missing sprite: move_kimulEnd returns early while
    // m_moving is false, and the turn would then not be applied.
    m_moving = true;
    m_elapsed = 0.0f;
    // The time-out completes the move even if the sprite's actions do not reach their last step;
    // move_End can end the wait sooner.
    m_duration = L::kMoveTimeout;
    m_movingSprite = sprite;
    if (sprite == nullptr) {
        // Nothing to animate (a record that does not fit the board): apply it.
        move_kimulEnd();
        return;
    }
    m_view.hideMarkers();
    // The piece is lifted above the others for its flight, and move_kimulEnd puts the saved
    // z-order back.
    m_savedZ = sprite->getLocalZOrder();
    if (e2d::Node* parent = sprite->getParent()) parent->reorderChild(sprite, kMovingZ);
    const e2d::Vec2 from{play::cellX(fromCol), play::cellY(fromRow)};
    const e2d::Vec2 to{play::cellX(toCol), play::cellY(toRow)};
    const e2d::Vec2 mid = (from + to) * 0.5f;
    sprite->stopAllActions();
    // The piece grows to 1.25 on the way to the midpoint, rests, shrinks to 1.1 as it lands and
    // settles at 1. That takes 0.1 + 0.02 + 0.1 + 0.05 = 0.27 s before move_End is called.
    sprite->runAction(e2d::Sequence::create(
        {e2d::Spawn::create({e2d::MoveTo::create(0.1f, mid), e2d::ScaleTo::create(0.1f, 1.25f)}),
         e2d::DelayTime::create(0.02f),
         e2d::Spawn::create({e2d::MoveTo::create(0.1f, to), e2d::ScaleTo::create(0.1f, 1.1f)}),
         e2d::ScaleTo::create(0.05f, 1.0f), e2d::CallFunc::create([this] { move_End(); })}));
}

// Only marks the time as used up, so that the next updateMoving finishes the move. Calling
// move_kimulEnd from here would stop the sprite's actions from inside one of them. A move cut
// short by a button does not get here and makes no put-down sound.
void GiboScene::move_End() {
    hideSkip();
    m_elapsed = m_duration;
    ui::playSound("SND_PUTDOWN");
}

// Can be called at any time: with no move in flight it just hides the pass box. The turn is
// applied first because draw_gimul and traceStep read the resulting board, and clearing m_moving
// keeps a second call from applying it again.
void GiboScene::move_kimulEnd() {
    hideSkip();
    if (!m_moving) return;
    m_stepper.applyMove(m_movingTurn);
    m_moving = false;
    if (m_movingSprite != nullptr) {
        m_movingSprite->stopAllActions();
        if (e2d::Node* parent = m_movingSprite->getParent()) {
            parent->reorderChild(m_movingSprite, m_savedZ);
        }
        m_movingSprite->setScale(1.0f);
        m_movingSprite = nullptr;
    }
    m_elapsed = m_duration = 0.0f;
    draw_gimul();
    traceStep("move");
}

void GiboScene::updateMoving(float dt) {
    if (!m_moving) return;
    m_elapsed += dt;
    if (m_elapsed >= m_duration) move_kimulEnd();
}

// Stepping back is not animated. Taking back a pass shows the pass box, as the pieces alone would
// show no change. At turn 0 there is no earlier move, so the board is drawn without a mark.
void GiboScene::undo_kimul() {
    hideSkip();
    const replay::ReplayStepper::Back back = m_stepper.back();
    if (back == replay::ReplayStepper::Back::Pass) showSkip();
    if (back == replay::ReplayStepper::Back::AtStart || m_stepper.current() == 0) {
        draw_ready_gimul();
    } else {
        draw_gimul();
    }
}

// Going to the start is the same reset as opening the record, except that the view is already
// built.
void GiboScene::first_kimul() {
    hideSkip();
    janggi_init();
    m_autoTimer = 0.0f;
    draw_ready_gimul();
}

// Jumps to the end and draws once, so the scene neither animates nor traces the turns in between.
void GiboScene::last_kimul() {
    hideSkip();
    m_stepper.last();
    draw_gimul();
}

void GiboScene::updatePlayLayer(float dt) {
    // While the pause panel is open, neither the auto-play timer nor a move in flight advances.
    if (!isReplayShown() || m_pauseLayer->isVisible()) return;
    if (m_autoPlay) {
        // The wait does not run during a move, so two auto steps are apart by the length of the
        // move plus kAutoStepSeconds.
        if (m_moving) {
            updateMoving(dt);
            return;
        }
        m_autoTimer += dt;
        if (m_autoTimer < L::kAutoStepSeconds) return;
        // The excess is carried over: if the step were 1 s and the timer stood at 1.03, the next
        // wait would begin at 0.03. After the last move one more wait passes before auto-play
        // switches itself off.
        m_autoTimer -= L::kAutoStepSeconds;
        if (m_stepper.atEnd()) {
            hideSkip();
            setAutoPlay(false);
            traceStep("auto_end");
            return;
        }
        do_kimul();
        return;
    }
    if (m_moving) updateMoving(dt);
}

bool GiboScene::onClick_GiboPlay_First(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                       bool inside) {
    const ClickGuard g = guard(id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    move_kimulEnd();
    setAutoPlay(false);
    first_kimul();
    traceStep("first");
    return true;
}

bool GiboScene::onClick_GiboPlay_Pre(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                     bool inside) {
    const ClickGuard g = guard(id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    // A move in flight is applied first, and the step back then takes back that same move.
    move_kimulEnd();
    setAutoPlay(false);
    undo_kimul();
    traceStep("prev");
    return true;
}

bool GiboScene::onClick_GiboPlay_Auto(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                      bool inside) {
    const ClickGuard g = guard(id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    // Switching auto-play off also completes the current move, so the replay stops on a whole
    // turn.
    move_kimulEnd();
    setAutoPlay(!m_autoPlay);
    hideSkip();
    traceStep(m_autoPlay ? "auto" : "stop");
    return true;
}

bool GiboScene::onClick_GiboPlay_Next(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                      bool inside) {
    const ClickGuard g = guard(id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    // A press during a move lands that piece at once and starts the next one. There is no
    // traceStep in this handler because do_kimul traces a pass and move_kimulEnd a move.
    move_kimulEnd();
    setAutoPlay(false);
    do_kimul();
    return true;
}

bool GiboScene::onClick_GiboPlay_Last(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                      bool inside) {
    const ClickGuard g = guard(id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    move_kimulEnd();
    setAutoPlay(false);
    last_kimul();
    traceStep("last");
    return true;
}

// [SECTION] Pause and leaving

void GiboScene::buildPauseLayer() {
    auto* layer = e2d::LayerColor::create(e2d::Color4B{0, 0, 0, 0}, 720.0f, 1280.0f);
    // The layer hangs under m_playLayer, which therefore has to exist already. The negative shift
    // cancels the parent's, so positions here count from the screen's own origin.
    layer->setPositionY(-L::kLayerShift);
    m_playLayer->addChild(layer, 50);
    m_pauseLayer = layer;
    auto* dim = e2d::LayerColor::create(e2d::Color4B{0, 0, 0, 196}, 720.0f, 1280.0f);
    dim->setIgnoreAnchorPointForPosition(false);
    // Anchored at its middle and placed at 360, 640, half of 720 by 1280, the dim grows evenly on
    // all sides when scaled.
    dim->setAnchorPoint({0.5f, 0.5f});
    dim->setPosition(360, 640);
    dim->setScale(m_env.fullScreenScaleX, m_env.fullScreenScaleY);
    layer->addChild(dim);
    e2d::Sprite* panel = ui::addFrameSprite(layer, "bg/pause_panel0.webp", L::kPausePanel, 1);
    const SEL_ClickHandler h = click_selector(GiboScene::onClick_Pause);
    // Each switch is a pair of buttons in one place with one tag; refreshPauseSwitches shows the
    // one that fits the setting.
    m_effectOn = ui::frameButton(panel, "menuui/slide_effecton.webp", L::kPauseEffect, this, h,
                                 kTagEffect, 1);
    m_effectOff = ui::frameButton(panel, "menuui/slide_effectoff.webp", L::kPauseEffect, this, h,
                                  kTagEffect, 1);
    m_musicOn =
        ui::frameButton(panel, "menuui/slide_bgmon.webp", L::kPauseMusic, this, h, kTagMusic, 1);
    m_musicOff =
        ui::frameButton(panel, "menuui/slide_bgmoff.webp", L::kPauseMusic, this, h, kTagMusic, 1);
    ui::frameButton(panel, "menuui/pause_btn_gibolist.webp", L::kPauseList, this, h, kTagList, 1);
    ui::frameButton(panel, "menuui/pause_btn_exit.webp", L::kPauseExit, this, h, kTagExit, 1);
    ui::frameButton(panel, "menuui/pause_btn_resume.webp", L::kPauseResume, this, h, kTagResume, 1);
    layer->setVisible(false);
}

void GiboScene::refreshPauseSwitches() {
    const bool sound = AppManagerCore::getSoundOn();
    const bool music = AppManagerCore::getMusicOn();
    if (m_effectOn != nullptr) m_effectOn->setVisible(sound);
    if (m_effectOff != nullptr) m_effectOff->setVisible(!sound);
    if (m_musicOn != nullptr) m_musicOn->setVisible(music);
    if (m_musicOff != nullptr) m_musicOff->setVisible(!music);
}

void GiboScene::showPlayPauseLayer() {
    // The move has to be finished before the panel shows, because updatePlayLayer stands still
    // behind it and the turn would stay unapplied. m_autoPlay is left alone, so auto-play goes on
    // after resume.
    move_kimulEnd();
    refreshPauseSwitches();
    m_pauseLayer->setVisible(true);
    services().hideBanner();
    services().showMediumAd(0);
    Json::Value v(Json::objectValue);
    v["name"] = "replay_pause";
    trace("popup_open", v);
}

void GiboScene::hidePlayPauseLayer() {
    m_pauseLayer->setVisible(false);
    services().showBanner(0);
    services().hideMediumAd();
    Json::Value v(Json::objectValue);
    v["name"] = "replay_pause";
    trace("popup_close", v);
}

bool GiboScene::onClick_GiboPlay_Close(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                       bool inside) {
    // An open panel makes the pause button give up the touch; onClick_Pause does the reverse while
    // the panel is closed.
    if (m_pauseLayer->isVisible()) return false;
    const ClickGuard g = guard(id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    showPlayPauseLayer();
    return true;
}

bool GiboScene::onClick_Pause(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                              bool inside) {
    if (!m_pauseLayer->isVisible()) return false;
    const bool effect = tag == kTagEffect;
    // The effect switch passes no click sound, because whether one is due depends on the new
    // setting: it is played below only when effects have just been turned on.
    const ClickGuard g = guard(id, inside, effect ? nullptr : "BTN_CLICK");
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    Json::Value v(Json::objectValue);
    switch (tag) {
        case kTagEffect: {
            const bool on = !AppManagerCore::getSoundOn();
            AppManagerCore::setSoundOn(on);
            if (on) ui::playSound("BTN_CLICK");
            v["name"] = "sound";
            v["value"] = on;
            trace("option", v);
            break;
        }
        case kTagMusic: {
            const bool on = !AppManagerCore::getMusicOn();
            AppManagerCore::setMusicOn(on);
            if (m_env.setMusic) m_env.setMusic(on);
            v["name"] = "music";
            v["value"] = on;
            trace("option", v);
            break;
        }
        case kTagList:
            showList();
            break;
        case kTagExit: {
            // List touches stay off while the question is up. OnClick_ExitNo turns them on again;
            // after a yes the scene is left, so they stay off.
            m_list->setTouchEnabled(false);
            PopLayer* pop = PopLayer::create();
            if (e2d::Sprite* text =
                    e2d::Sprite::createWithSpriteFrameName("common/poup_txt_tomain.webp")) {
                pop->setBackground(text, 0.5f, 280.0f / L::kPopupHeight);
            }
            pop->addYesBtnFrame("common/btn_yes.webp", L::kPopupWidth * 3 / 4, 107, this,
                                callfunc_selector(GiboScene::OnClick_ExitYes));
            pop->addNoBtnFrame("common/btn_no.webp", L::kPopupWidth / 4, 107, this,
                               callfunc_selector(GiboScene::OnClick_ExitNo));
            pop->hide_Back_Btn();
            addLayer(pop, true, L::kModalZ);
            ui::playSound("POP_WARN");
            break;
        }
        case kTagResume:
            hidePlayPauseLayer();
            break;
        default:
            break;
    }
    refreshPauseSwitches();
    return true;
}

void GiboScene::OnClick_ExitYes() { leaveToMenu(); }
void GiboScene::OnClick_ExitNo() { m_list->setTouchEnabled(true); }

void GiboScene::leaveToMenu() {
    // A second call ends here, whether it comes from the back key or a button. The flag is set
    // only after the move in flight has been finished.
    if (m_leaving) return;
    stopReview();
    move_kimulEnd();
    m_leaving = true;
    setInputEnabled(false);
    Json::Value v(Json::objectValue);
    v["action"] = "close";
    trace("gibo", v);
    const auto load = [this] {
        if (m_env.goToMenu) m_env.goToMenu(this);
    };
    // Without the review-clicked flag the menu loads at once; with it a full-screen ad is
    // requested and the menu follows 0.5 s later. The lambda captures only this, so the timer can
    // keep its own copy after the method returns.
    if (!m_env.app->getSaveData().getReviewClicked()) {
        load();
        return;
    }
    services().showFullAd();
    scheduleOnce([load](float) { load(); }, 0.5f, "leave");
}
