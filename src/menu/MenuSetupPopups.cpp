/*
 * Builds both boards once, hidden, and afterwards draws them from the two player records alone.
 * Opening a popup prepares the records, moves the cursors to match them and only then shows the
 * board. A tap arrives at its board's handler with its meaning packed into the button's tag; the
 * handler changes a record and places the cursors again, so the view keeps no choice of its own.
 * Each handler acts only while its own popup is the shown one. buildSetupPopups has to run before
 * either popup is opened, because placing the cursors uses the arrangement buttons it creates.
 */
#include "engine2d/label/Label.h"
#include "engine2d/scene/Sprite.h"
#include "menu/MatchSetup.h"
#include "menu/MenuLayout.h"
#include "menu/MenuScene.h"
#include "menu/MenuTrace.h"
#include "shell/AppManagerCore.h"
#include "ui/FrameSprite.h"
#include "ui/UiServices.h"

// The vs-computer and two-player set-up popups (5 and 6): every choice goes
// straight into the two players' records through MatchSetup, the cursors show
// the choices, and the start button loads the play screen through the
// loading screen.

namespace {

namespace L = menu::layout;

// Copies the position unconverted, so cursor and button must be children of the same panel. A
// missing sprite or button leaves the cursor where it was.
void moveCursor(e2d::Sprite* cursor, const TouchSprite* button) {
    if (cursor == nullptr || button == nullptr) return;
    cursor->setPosition(button->getPosition());
}

// Gives the trace a readable word for the group part of a button tag, that is tag / 10. The
// returned strings are literals, so the pointer stays valid after the call.
const char* choiceName(int group) {
    switch (group) {
        case 1:
            return "handicap";
        case 2:
            return "level";
        case 3:
            return "colour";
        case 4:
            return "arrangement";
        case 5:
            return "top_arrangement";
        default:
            return "unknown";
    }
}

}  // namespace

// Each choice button carries group * 10 + value as its tag, and the click handlers split it again
// with / 10 and % 10. A value must therefore stay within 0 to 9: a 12 would be read as value 2 of
// the next group. The close and start buttons carry the popup's own number instead, which their
// handlers compare with m_shownPop.
void MenuScene::buildSetupPopups() {
    const SEL_ClickHandler choice = click_selector(MenuScene::onClick_ComputerChoice);
    const SEL_ClickHandler close = click_selector(MenuScene::onClick_PopClose);
    const SEL_ClickHandler start = click_selector(MenuScene::onClick_SetupStart);

    // Vs computer.
    e2d::Sprite* board =
        ui::addFrameSprite(this, "common/setting_board_mat.webp", L::kComputerBoard, L::kPopupZ);
    board->setVisible(false);
    m_pops[kPopComputer] = board;
    ui::addFrameSprite(board, "menuui/setting_txt_ai.webp", L::kComputerTitle);
    ui::frameButton(board, "common/btn_close.webp", L::kComputerClose, this, close, kPopComputer,
                    1);

    e2d::Sprite* handicap =
        ui::addFrameSprite(board, "menu/setting_panel_mat.webp", L::kHandicapPanel);
    TouchSprite* even = ui::frameButton(handicap, "menuui/setting_btn_mat.webp", L::kEvenButton,
                                        this, choice, kHandicapGroup * 10 + 0, 1);
    ui::frameButton(handicap, "menuui/setting_btn_jub.webp", L::kHandicapButton, this, choice,
                    kHandicapGroup * 10 + 1, 1);
    // The cursor is a child of the same panel as its two buttons, so button positions can be used
    // for it directly. This first place is only a default, as placeSetupCursors moves it before
    // the popup is shown.
    m_handicapCursor =
        ui::addFrameSprite(handicap, "menuui/select_btn_cursor.webp", even->getPosition(), 5);

    e2d::Sprite* levels = ui::addFrameSprite(board, "menu/setting_panel_ai.webp", L::kLevelPanel);
    for (int k = 0; k < menu::kComputerLevels; ++k) {
        char frame[48];
        // The loop index serves as picture number, column and stored value at once, so the
        // pictures, L::kLevelX and the levels must keep the same order.
        std::snprintf(frame, sizeof frame, "menuui/setting_btn_ai_%d.webp", k);
        ui::frameButton(levels, frame, {L::kLevelX[k], L::kLevelY}, this, choice,
                        kLevelGroup * 10 + k, 1);
    }
    m_levelCursor = ui::addFrameSprite(levels, "menuui/setting_img_ai_cursor.webp",
                                       {L::kLevelX[0], L::kLevelY}, 5);
    buildMasterButton(board, choice);

    e2d::Sprite* colours =
        ui::addFrameSprite(board, "menu/setting_panel_chohan.webp", L::kColourPanel);
    TouchSprite* cho = ui::frameButton(colours, "menuui/setting_btn_cho.webp", L::kChoButton, this,
                                       choice, kColourGroup * 10 + 0, 1);
    ui::frameButton(colours, "menuui/setting_btn_han.webp", L::kHanButton, this, choice,
                    kColourGroup * 10 + 1, 1);
    m_colourCursor =
        ui::addFrameSprite(colours, "menuui/select_btn_cursor.webp", cho->getPosition(), 5);

    e2d::Sprite* arrangements =
        ui::addFrameSprite(board, "menu/setting_panel_sangcharim.webp", L::kArrangementPanel);
    m_arrangementPanel = arrangements;
    for (int k = 0; k < 4; ++k) {
        char frame[48];
        std::snprintf(frame, sizeof frame, "menuui/select_btn_cho%d.webp", k);
        // The cho and han buttons of one index lie on the same spot and send the same tag, since
        // both mean arrangement k of the near player. placeSetupCursors shows only the set that
        // fits the player's colour; without that the two would overlap.
        m_choArrangement[static_cast<std::size_t>(k)] = ui::frameButton(
            arrangements, frame, L::kArrangementButtons[k], this, choice, kChoArrGroup * 10 + k, 1);
        std::snprintf(frame, sizeof frame, "menuui/select_btn_han%d.webp", k);
        m_hanArrangement[static_cast<std::size_t>(k)] = ui::frameButton(
            arrangements, frame, L::kArrangementButtons[k], this, choice, kChoArrGroup * 10 + k, 1);
    }
    m_arrangementCursor = ui::addFrameSprite(arrangements, "menuui/select_btn_cursor.webp",
                                             L::kArrangementButtons[0], 5);
    ui::frameButton(board, "menuui/setting_btn_start.webp", L::kStartButton, this, start,
                    kPopComputer, 1);

    // Two players: the top (han) player's arrangements, then the bottom (cho)
    // player's.
    const SEL_ClickHandler two = click_selector(MenuScene::onClick_TwoPlayerChoice);
    e2d::Sprite* board2 =
        ui::addFrameSprite(this, "bg/setting_board.webp", L::kTwoPlayerBoard, L::kPopupZ);
    board2->setVisible(false);
    m_pops[kPopTwoPlayer] = board2;
    ui::addFrameSprite(board2, "menuui/setting_txt_twoplay.webp", L::kTwoPlayerTitle);
    ui::frameButton(board2, "common/btn_close.webp", L::kTwoPlayerClose, this, close, kPopTwoPlayer,
                    1);
    e2d::Sprite* top =
        ui::addFrameSprite(board2, "menu/setting_panel_sangcharim.webp", L::kHanArrangementPanel);
    ui::addFrameSprite(top, "menuui/ingame_panel_title_han.webp", L::kPanelTitle, 3)
        ->setScale(L::kPanelTitleScale);
    e2d::Sprite* bottom =
        ui::addFrameSprite(board2, "menu/setting_panel_sangcharim.webp", L::kChoArrangementPanel);
    ui::addFrameSprite(bottom, "menuui/ingame_panel_title_cho.webp", L::kPanelTitle, 3)
        ->setScale(L::kPanelTitleScale);
    for (int k = 0; k < 4; ++k) {
        char frame[48];
        std::snprintf(frame, sizeof frame, "menuui/select_btn_han%d.webp", k);
        // The two panels reuse the same button positions, each relative to its own panel. Only the
        // group in the tag tells the handler which player the tap is for.
        m_topArrangement[static_cast<std::size_t>(k)] = ui::frameButton(
            top, frame, L::kArrangementButtons[k], this, two, kHanArrGroup * 10 + k, 1);
        std::snprintf(frame, sizeof frame, "menuui/select_btn_cho%d.webp", k);
        m_bottomArrangement[static_cast<std::size_t>(k)] = ui::frameButton(
            bottom, frame, L::kArrangementButtons[k], this, two, kChoArrGroup * 10 + k, 1);
    }
    m_topArrCursor =
        ui::addFrameSprite(top, "menuui/select_btn_cursor.webp", L::kArrangementButtons[0], 5);
    m_bottomArrCursor =
        ui::addFrameSprite(bottom, "menuui/select_btn_cursor.webp", L::kArrangementButtons[0], 5);
    ui::frameButton(board2, "menuui/setting_btn_start.webp", L::kStartButton, this, start,
                    kPopTwoPlayer, 1);
}

// The master level is an ordinary value of the level group, so its taps go through the same
// handler as the numbered levels. Its button hangs on the board rather than in the level panel and
// has a different size, which is why it needs a cursor of its own.
void MenuScene::buildMasterButton(e2d::Node* board, SEL_ClickHandler choice) {
    TouchSprite* button =
        ui::frameButton(board, "menu/setting_panel_ai.webp", L::kMasterButton, this, choice,
                        kLevelGroup * 10 + menu::kMasterStrength, 2);
    if (button == nullptr) return;
    button->setScale(L::kMasterScaleX, L::kMasterScaleY);
    e2d::Label* name = e2d::Label::createWithSystemFont(ui::getDisplayString("computer_master"), "",
                                                        L::kMasterFontSize);
    if (name != nullptr) {
        // The label is a child of the board, not of the button, so the uneven button scale does
        // not stretch the text. Its order 3 puts it above the button at 2, and the cursor at 4
        // goes above both.
        name->setPosition(L::kMasterButton);
        name->setColor({255, 236, 170});
        board->addChild(name, 3);
    }
    m_masterCursor =
        ui::addFrameSprite(board, "menuui/select_btn_cursor.webp", L::kMasterButton, 4);
    if (m_masterCursor != nullptr) {
        const e2d::Size cursor = m_masterCursor->getContentSize();
        const e2d::Size face = button->getContentSize();
        // The cursor picture is stretched to the drawn size of the button plus a margin of 6
        // percent in width and 25 percent in height. For example, a face 200 wide drawn at scale
        // 0.5 is 100 wide; a cursor 50 wide then gets 100 / 50 * 1.06 = 2.12. The test keeps an
        // empty cursor picture from causing a division by zero.
        if (cursor.width > 0 && cursor.height > 0) {
            m_masterCursor->setScale(face.width * L::kMasterScaleX / cursor.width * 1.06f,
                                     face.height * L::kMasterScaleY / cursor.height * 1.25f);
        }
        m_masterCursor->setVisible(false);
    }
}

// The order matters: the set-up call works on the records first, the cursors are then read from
// those records, and the popup appears last, already showing the right choices.
void MenuScene::openComputerPopup() {
    AppManagerCore* app = m_env.app;
    menu::openComputerSetup(app->getMyData(), app->getOppData());
    placeSetupCursors();
    showPop(kPopComputer);
}

// Follows the same order as openComputerPopup, with the two-player set-up call working on the same
// two records.
void MenuScene::openTwoPlayerPopup() {
    AppManagerCore* app = m_env.app;
    menu::openTwoPlayerSetup(app->getMyData(), app->getOppData());
    placeSetupCursors();
    showPop(kPopTwoPlayer);
}

// Redraws every cursor of both popups from the records, whichever popup is open. It may be called
// at any time after the build and changes no record.
void MenuScene::placeSetupCursors() {
    AppManagerCore* app = m_env.app;
    const PlayerDataInfo& me = app->getMyData();
    const PlayerDataInfo& opp = app->getOppData();
    const bool cho = me.team == 0;
    for (int k = 0; k < 4; ++k) {
        m_choArrangement[static_cast<std::size_t>(k)]->setVisible(cho);
        m_hanArrangement[static_cast<std::size_t>(k)]->setVisible(!cho);
    }
    // Turns a stored number into a usable array index: 3 with a size of 4 stays 3, while -1 or 4
    // becomes 0. An odd value in a record thus marks the first button instead of reading past the
    // array.
    const auto idx = [](int v, int n) { return static_cast<std::size_t>(v >= 0 && v < n ? v : 0); };
    if (m_handicapCursor != nullptr) {
        m_handicapCursor->setPosition(me.handicap != 0 ? L::kHandicapButton : L::kEvenButton);
    }
    // Exactly one of the two level cursors is visible. The numbered one still gets a position when
    // master is chosen, but it is hidden then, so that position does not matter.
    const bool master = opp.aiLevel == menu::kMasterStrength;
    if (m_levelCursor != nullptr) {
        m_levelCursor->setPositionX(L::kLevelX[idx(opp.aiLevel, menu::kComputerLevels)]);
        m_levelCursor->setVisible(!master);
    }
    if (m_masterCursor != nullptr) m_masterCursor->setVisible(master);
    if (m_colourCursor != nullptr) m_colourCursor->setPosition(cho ? L::kChoButton : L::kHanButton);
    moveCursor(m_arrangementCursor, m_choArrangement[idx(me.arrangement, 4)]);
    moveCursor(m_bottomArrCursor, m_bottomArrangement[idx(me.arrangement, 4)]);
    // The top player sees the board turned: its button is the mirror of the
    // arrangement stored for it.
    moveCursor(m_topArrCursor, m_topArrangement[idx(menu::mirrorArrangement(opp.arrangement), 4)]);
}

bool MenuScene::onClick_ComputerChoice(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                                       bool inside) {
    if (m_shownPop != kPopComputer) return false;
    const ClickGuard g = guardClick(this, id, inside);
    // Only Perform carries out the choice. Track returns true without changing anything, and every
    // other answer returns false.
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    AppManagerCore* app = m_env.app;
    PlayerDataInfo& me = app->getMyData();
    PlayerDataInfo& opp = app->getOppData();
    // Undoes the packing from buildSetupPopups: the second button of the colour group has the tag
    // kColourGroup * 10 + 1, which gives the group kColourGroup and the value 1.
    const int group = tag / 10;
    const int value = tag % 10;
    switch (group) {
        case kHandicapGroup:
            menu::chooseHandicap(me, opp, value);
            break;
        case kLevelGroup:
            menu::chooseComputerLevel(opp, value);
            break;
        case kColourGroup:
            menu::chooseColour(me, opp, value);
            break;
        case kChoArrGroup:
            menu::chooseArrangement(me, opp, value);
            break;
        default:
            // An unknown group still counts as handled, but leaves before the cursors and the
            // trace, since nothing has changed.
            return true;
    }
    // Reads everything back from the records instead of moving just the tapped cursor, because one
    // choice can alter more than its own row: a new colour also swaps the visible set of
    // arrangement buttons.
    placeSetupCursors();
    Json::Value fields(Json::objectValue);
    fields["popup"] = "computer";
    fields["choice"] = choiceName(group);
    fields["value"] = value;
    // This is opp.level, a different field from opp.aiLevel, which the level cursor follows.
    fields["oppLevel"] = opp.level;
    trace("setup", fields);
    return true;
}

bool MenuScene::onClick_TwoPlayerChoice(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                                        bool inside) {
    if (m_shownPop != kPopTwoPlayer) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    AppManagerCore* app = m_env.app;
    const int group = tag / 10;
    const int value = tag % 10;
    if (group == kHanArrGroup) {
        menu::chooseTopArrangement(app->getOppData(), value);
    } else {
        // Everything outside the top player's group lands here; the bottom buttons are built with
        // kChoArrGroup.
        menu::chooseBottomArrangement(app->getMyData(), value);
    }
    placeSetupCursors();
    Json::Value fields(Json::objectValue);
    fields["popup"] = "two_player";
    fields["choice"] = choiceName(group);
    fields["value"] = value;
    trace("setup", fields);
    return true;
}

// Serves the start buttons of both popups; the tag is the popup number, so a button of a popup
// that is not shown is refused.
bool MenuScene::onClick_SetupStart(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                                   bool inside) {
    if (m_shownPop != tag) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    AppManagerCore* app = m_env.app;
    hidePop();
    // The start call comes first because it yields the mode that both the trace and loadPlayScreen
    // need, and the trace then records the players as they stand after it.
    const int mode = tag == kPopComputer
                         ? menu::startComputerMatch(app->getMyData(), app->getOppData())
                         : menu::startTwoPlayerMatch(app->getMyData(), app->getOppData());
    trace("match_setup", menu::matchSetupFields(mode, app->getMyData(), app->getOppData()));
    loadPlayScreen(mode);
    return true;
}

// Shared by popups beyond the two built here, as the tag says which one to close. The skin popup
// also refreshes the menu afterwards.
bool MenuScene::onClick_PopClose(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                                 bool inside) {
    if (m_shownPop != tag) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    hidePop();
    if (tag == kPopSkin) refresh_ui();
    return true;
}
