// The play screen's set-up: a new board for the controller, the online
// arrangement screen with its 10 s countdown, the handicap editor of a
// vs-computer match and the online start countdown.
//
// [SECTION] Layout
// [SECTION] Building
// [SECTION] Board set-up
// [SECTION] Arrangement screen
// [SECTION] Handicap editor
// [SECTION] Start countdown
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine2d/label/Label.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "play/PlayScene.h"
#include "ui/FrameSprite.h"

namespace {

// [SECTION] Layout
struct Point {
    float x, y;
};
// Points on a layer count from the layer's origin, while those of a panel's or text box's children
// count from that parent's lower-left corner, with y growing upward.
constexpr Point kOppWaitPanel{353, 944};
constexpr Point kOppWaitText{338, 200};
constexpr Point kOppWaitSpinner{338, 100};
constexpr Point kButtonPanel{353, 478};
// The index is the arrangement number, which is also the button's tag: 0 and 1 form the upper row,
// 2 and 3 the lower. The cursor is placed from the same table, so the order must match
// kMaSangFrames.
constexpr Point kMaSangButton[4] = {{190, 550}, {520, 550}, {190, 400}, {520, 400}};
constexpr const char* kMaSangFrames[2][4] = {
    {"menuui/select_btn_cho0.webp", "menuui/select_btn_cho1.webp", "menuui/select_btn_cho2.webp",
     "menuui/select_btn_cho3.webp"},
    {"menuui/select_btn_han0.webp", "menuui/select_btn_han1.webp", "menuui/select_btn_han2.webp",
     "menuui/select_btn_han3.webp"}};
constexpr Point kTextBox{360, 704};
constexpr Point kTextBoxTitle{360, 68};
constexpr Point kTextBoxCount{360, 25};
constexpr Point kReadyButton{360, 70};
constexpr Point kJubText{230, 50};
constexpr Point kJubStart{583, 50};
constexpr float kJubStartScale = 0.65f;
constexpr float kCountScale = 0.6097561f;  // 25/41
constexpr float kReadySeconds = 10.0f;
constexpr float kStartSeconds = 3.0f;
constexpr float kPanelTitleY = 58.0f;

// Returns null when the font can't be loaded, so whoever updates a countdown label has to test it
// first.
e2d::Label* countLabel(e2d::Node* parent, const char* text) {
    e2d::Label* label = e2d::Label::createWithBMFont("fonts/num1.fnt", text);
    if (label == nullptr) return nullptr;
    label->setScale(kCountScale);
    label->setPosition(kTextBoxCount.x, kTextBoxCount.y);
    parent->addChild(label, 2);
    return label;
}

// Whole seconds left, cut towards zero and held at 0 once the time has passed. With a total of 10,
// t = 0 gives 10, t = 0.5 already gives 9, t = 9.5 gives 0 and t = 12 still gives 0.
int countdown(float total, float t) { return std::max(0, static_cast<int>(std::trunc(total - t))); }

}  // namespace

// [SECTION] Building

void PlayScene::buildSetup() {
    // The nodes are built here once; the show and hide methods only switch their visibility. The
    // layers in m_layers must already exist.
    e2d::Node* masang = m_layers[kMaSangLayer];
    makeBackdrop(masang, 0);
    m_oppWaitPanel =
        ui::addFrameSprite(masang, "menu/select_img_panel.webp", kOppWaitPanel.x, kOppWaitPanel.y);
    ui::addFrameSprite(m_oppWaitPanel, "gameui/select_txt_ready.webp", kOppWaitText.x,
                       kOppWaitText.y);
    e2d::Sprite* spinner = ui::addFrameSprite(m_oppWaitPanel, "gameui/img_lording.webp",
                                              kOppWaitSpinner.x, kOppWaitSpinner.y);
    // One full turn per second, repeated for as long as the sprite lives; hiding the panel doesn't
    // remove the action.
    spinner->runAction(e2d::RepeatForever::create(e2d::RotateBy::create(1.0f, 360.0f)));
    m_buttonPanel =
        ui::addFrameSprite(masang, "menu/select_img_panel.webp", kButtonPanel.x, kButtonPanel.y);
    // Each side gets its own parent node, so a single visibility flag shows or hides its four
    // buttons together with their cursor. Side 0 is cho, side 1 is han.
    for (int side = 0; side < 2; ++side) {
        e2d::Node* buttons = e2d::Layer::create();
        masang->addChild(buttons, 1);
        m_maSangButtons[side] = buttons;
        for (int k = 0; k < 4; ++k) {
            makeButton(buttons, kMaSangFrames[side][k], kMaSangButton[k].x, kMaSangButton[k].y,
                       click_selector(PlayScene::onClick_gameMaSangIndex), k);
        }
        m_maSangCursor[side] = ui::addFrameSprite(buttons, "menuui/select_btn_cursor.webp",
                                                  kMaSangButton[0].x, kMaSangButton[0].y, 5);
    }
    e2d::Sprite* box =
        ui::addFrameSprite(masang, "gameui/ingame_textbox.webp", kTextBox.x, kTextBox.y, 2);
    ui::addFrameSprite(box, "common/select_txt_select.webp", kTextBoxTitle.x, kTextBoxTitle.y);
    m_readyCountdown = countLabel(box, "10");
    m_readyButton = makeButton(masang, "gameui/select_btn_ready.webp", kReadyButton.x,
                               kReadyButton.y, click_selector(PlayScene::onClick_gameMaSangReady));

    e2d::Node* jub = m_layers[kJubLayer];
    e2d::Sprite* jubBox =
        ui::addFrameSprite(jub, "gameui/ingame_textbox.webp", kTextBox.x, kTextBox.y);
    ui::addFrameSprite(jubBox, "common/ingame_txt_mat.webp", kJubText.x, kJubText.y);
    TouchSprite* start = makeButton(jubBox, "menuui/setting_btn_start.webp", kJubStart.x,
                                    kJubStart.y, click_selector(PlayScene::onClick_gameJubStart));
    if (start != nullptr) start->setScale(kJubStartScale);

    e2d::Node* startLayer = m_layers[kStartLayer];
    makeBackdrop(startLayer, 0);
    e2d::Sprite* startBox =
        ui::addFrameSprite(startLayer, "gameui/ingame_textbox.webp", kTextBox.x, kTextBox.y);
    ui::addFrameSprite(startBox, "common/select_txt_start.webp", kTextBoxTitle.x, kTextBoxTitle.y);
    m_startCountdown = countLabel(startBox, "3");
}

// [SECTION] Board set-up

void PlayScene::janggi_init() {
    // A new board can arrive while a piece is still sliding, so the view's selection and move
    // state are dropped before the solver sets up its board.
    m_marks.clearSelection();
    if (m_movingSprite != nullptr) {
        m_movingSprite->stopAllActions();
        // The moving piece goes back to its stored z-order and to normal scale; otherwise the
        // sprite would carry the look of the interrupted move into the next match.
        m_board.pieceLayer()->reorderChild(m_movingSprite, m_savedZ);
        m_movingSprite->setScale(1.0f);
        m_movingSprite = nullptr;
    }
    m_moving = m_computerMove = false;
    m_elapsed = m_duration = 0.0f;
    if (!m_solver) return;
    m_solver->initBoard();
    // With a seed set, every new board restarts the drand48 family at the same point, so its
    // random sequence repeats from match to match.
    if (m_env.tieBreakSeed) srand48(*m_env.tieBreakSeed);
    // Each capture panel sits at the lower-left corner of its owner's panel.
    // With the layers moved down, the bottom panel's corner lies under the
    // screen's edge, which would cut the lettering at the foot of the panel's
    // title: only the title is lifted clear of the edge.
    const bool iAmCho = m_solver->player1().team == 0;
    // The HUD layer's offset turned into layer coordinates: a layer moved down by 130 has y =
    // -130, so the screen's lower edge lies at y = 130 inside it.
    const float screenBottom = -m_layers[kHudLayer]->getPositionY();
    constexpr float kTitleMargin = 6.0f;
    // Panel positions are sprite centres, so half the size is taken off each way to reach the
    // lower-left corner.
    const auto corner = [](const e2d::Sprite* panel) {
        const e2d::Size size = panel->getContentSize();
        return e2d::Vec2(panel->getPositionX() - size.width / 2,
                         panel->getPositionY() - size.height / 2);
    };
    // The local player's panel is at the bottom whichever colour is played; sides are indexed 0
    // for cho and 1 for han.
    const int bottomSide = iAmCho ? 0 : 1;
    m_capturePanels[bottomSide]->setPosition(corner(m_bottomPanel));
    m_capturePanels[1 - bottomSide]->setPosition(corner(m_topPanel));
    for (int side = 0; side < 2; ++side) {
        e2d::Sprite* title = m_board.panelTitle(side);
        if (title == nullptr) continue;
        const float foot = m_capturePanels[side]->getPositionY() + kPanelTitleY -
                           title->getContentSize().height / 2;
        // The lift is just what the title's foot lacks to stand 6 above the edge. With the edge at
        // 130 and a foot at 120 it is 16, giving y = 74; a foot at 136 or higher leaves the title
        // at 58. The position is set from the constant, so repeated calls don't add up.
        title->setPositionY(kPanelTitleY + std::max(0.0f, screenBottom + kTitleMargin - foot));
    }
    m_board.setBottomColour(m_solver->player1().engineColor());
}

void PlayScene::draw_ready_gimul() {
    if (!m_solver) return;
    const PlayerInfo& a = m_solver->player1();
    const PlayerInfo& b = m_solver->player2();
    // A colour's pieces appear only once the player holding it is ready. If player 1 is cho and
    // ready while player 2 is not, cho is drawn without han.
    const bool cho = (a.ready && a.team == 0) || (b.ready && b.team == 0);
    const bool han = (a.ready && a.team != 0) || (b.ready && b.team != 0);
    m_board.drawPiecesOnly(cho, han);
}

// [SECTION] Arrangement screen

void PlayScene::placeMaSangCursors(int arrangement) {
    // An arrangement outside 0 to 3 puts the cursor on the first button; the stored value is left
    // as it is.
    const int k = arrangement >= 0 && arrangement < 4 ? arrangement : 0;
    // Both sides' cursors move, though just one set of buttons is shown, so neither is out of date
    // when the sets are switched.
    for (e2d::Sprite* cursor : m_maSangCursor) {
        if (cursor != nullptr) cursor->setPosition(kMaSangButton[k].x, kMaSangButton[k].y);
    }
}

void PlayScene::showMaSang() {
    hideMaSang();
    // The panels and buttons are switched on one by one because hideOppWait and hideMaSangButtons
    // clear their own flags, which showing the layer alone wouldn't restore.
    m_layers[kMaSangLayer]->setVisible(true);
    m_oppWaitPanel->setVisible(true);
    m_buttonPanel->setVisible(true);
    const int team = m_solver ? m_solver->player1().team : 0;
    m_maSangButtons[0]->setVisible(team == 0);
    m_maSangButtons[1]->setVisible(team != 0);
    placeMaSangCursors(m_solver ? m_solver->player1().arrangement : 0);
    if (m_readyButton != nullptr) m_readyButton->setVisible(true);
    Json::Value ev(Json::objectValue);
    trace("arrangement_screen", ev);
}

// Hides through the parent layer and leaves the children's own flags untouched.
void PlayScene::hideMaSang() { m_layers[kMaSangLayer]->setVisible(false); }

// The opponent's waiting panel and the countdown box stay visible, so the player can still follow
// the wait.
void PlayScene::hideMaSangButtons() {
    if (m_readyButton != nullptr) m_readyButton->setVisible(false);
    m_maSangButtons[0]->setVisible(false);
    m_maSangButtons[1]->setVisible(false);
    m_buttonPanel->setVisible(false);
}

void PlayScene::hideOppWait() { m_oppWaitPanel->setVisible(false); }

void PlayScene::drawReadyUI() {
    if (m_readyCountdown == nullptr || !m_solver) return;
    // Display only: the time comes from the solver's state clock, and reaching 0 here triggers
    // nothing.
    m_readyCountdown->setString(std::to_string(countdown(kReadySeconds, m_solver->stateTime())));
}

bool PlayScene::onClick_gameMaSangIndex(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                                        bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (!m_solver || tag < 0 || tag > 3) return true;
    // The choice is written straight into the player's record, from which showMaSang places the
    // cursor when the screen opens again.
    m_solver->player1().arrangement = tag;
    placeMaSangCursors(tag);
    return true;
}

bool PlayScene::onClick_gameMaSangReady(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                        bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (!m_solver || m_solver->state() != GST_MASANG || m_solver->player1().ready) return true;
    // Reached only in the arrangement state and while the player isn't ready yet, so a late or
    // second press can't confirm again.
    m_solver->confirmArrangement();
    return true;
}

// [SECTION] Handicap editor

void PlayScene::showJubLayer() {
    m_layers[kJubLayer]->setVisible(true);
    Json::Value ev(Json::objectValue);
    trace("handicap_editor", ev);
}

void PlayScene::hideJubLayer() { m_layers[kJubLayer]->setVisible(false); }

void PlayScene::jubinit() {
    if (m_solver) m_solver->applyRemovals();
}

bool PlayScene::onClick_gameJubStart(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                     bool inside) {
    CLICK_GUARD("BTN_CLICK")
    if (!m_solver || !m_solver->handicapOpen()) return true;
    Json::Value ev(Json::objectValue);
    // The removal count is taken before the solver leaves the editor and the scores after it, so
    // the trace pairs the chosen removals with the scores at the start of play.
    ev["removed"] = static_cast<int>(m_solver->removals().size());
    m_solver->startAfterHandicap();
    ev["score_me"] = m_solver->player1().getGameScore();
    ev["score_opp"] = m_solver->player2().getGameScore();
    trace("handicap_start", ev);
    return true;
}

// [SECTION] Start countdown

void PlayScene::showStartWait() { m_layers[kStartLayer]->setVisible(true); }

void PlayScene::hideStartWait() { m_layers[kStartLayer]->setVisible(false); }

void PlayScene::drawStartWaitUI() {
    if (m_startCountdown == nullptr || !m_solver) return;
    // Follows the same rule as the arrangement countdown: 3 shows only at time 0, then 2 up to and
    // including one second, 1 up to two, and 0 after that.
    m_startCountdown->setString(std::to_string(countdown(kStartSeconds, m_solver->stateTime())));
}
