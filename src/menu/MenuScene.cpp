/*
 * Builds the main menu layer and turns taps, the Back key, sign-in events and rewards into popups,
 * service commands and scene changes. The nodes are built during init(); listeners are attached as
 * the layer enters and detached when it starts to leave. Saved data reaches the screen by one
 * path: refresh_ui() reads the record, has a view made from it and applies that to the grade
 * panel. A shared set of open and moving flags, together with m_shownPop, decides which input is
 * accepted. The surroundings are reached through MenuEnv, whose callbacks are tested before use
 * because they may be empty.
 */
#include "menu/MenuScene.h"

#include <cstdio>
#include <utility>

#include "base/Log.h"
#include "engine2d/label/Label.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "menu/GradePanel.h"
#include "menu/MenuLayout.h"
#include "menu/MenuRecord.h"
#include "menu/MenuTrace.h"
#include "online/VkPlayGameDispatcher.h"
#include "shell/AppManagerCore.h"
#include "ui/FrameSprite.h"
#include "ui/UiServices.h"

namespace {

namespace L = menu::layout;
constexpr const char* kTag = "menu";

// Set once the first menu of the process was built (the daily log-in count).
bool s_menuBuiltOnce = false;

// Gives the popup's name for the trace; a value without a case of its own reads as "none".
const char* popName(int pop) {
    switch (pop) {
        case MenuScene::kPopStartGrade:
            return "start_grade";
        case MenuScene::kPopSkin:
            return "skin";
        case MenuScene::kPopMatching:
            return "matching";
        case MenuScene::kPopComputer:
            return "computer_setup";
        case MenuScene::kPopTwoPlayer:
            return "two_player_setup";
        case MenuScene::kPopRecordInfo:
            return "record_info";
        case MenuScene::kPopHelp:
            return "help";
        case MenuScene::kPopLanguage:
            return "language";
        default:
            return "none";
    }
}

}  // namespace

// [SECTION] Life cycle

e2d::Scene* MenuScene::scene(MenuEnv env) {
    // If the layer can't be created, the caller still gets a scene, but one without a menu in it.
    e2d::Scene* scene = e2d::Scene::create();
    if (MenuScene* layer = MenuScene::create(std::move(env))) scene->addChild(layer);
    return scene;
}

MenuScene* MenuScene::create(MenuEnv env) {
    // A layer whose init() fails is deleted here, before autorelease(). That runs the destructor
    // on a half-built menu, possibly with no application set, so the destructor must not use
    // m_env.app or the child nodes.
    auto* layer = new MenuScene(std::move(env));
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MenuScene::MenuScene(MenuEnv env)
    : m_env(std::move(env)),
      m_optionsDrag(menu::SlideDrag::Side::Right, L::kOptionsShownX),
      m_servicesDrag(menu::SlideDrag::Side::Left, L::kServicesShownX) {}

MenuScene::~MenuScene() {
    // Repeats the removals made in onExitTransitionDidStart(), so a menu destroyed without an exit
    // transition leaves no pointer to itself behind.
    if (janggi::online::VkPlayGameDispatcher* d = dispatcher()) d->removeVkPlayGameListener(this);
    if (m_env.clearMainLayer) m_env.clearMainLayer(this);
    services().clearRewardListener(this);
}

janggi::shell::AppServices& MenuScene::services() const {
    // A default object takes the place of missing services, so callers can use the returned
    // reference without a null test.
    static janggi::shell::AppServices s_none;
    return m_env.services != nullptr ? *m_env.services : s_none;
}

janggi::online::VkPlayGameDispatcher* MenuScene::dispatcher() const {
    // Asked for anew on each call and not kept, since the callback may be empty or return null.
    // Each caller has to test the result.
    return m_env.dispatcher ? m_env.dispatcher() : nullptr;
}

bool MenuScene::signedIn() const {
    const janggi::online::VkPlayGameDispatcher* d = dispatcher();
    return d != nullptr && d->isSignedIn();
}

void MenuScene::trace(const char* kind, const Json::Value& fields) const {
    if (m_env.trace) m_env.trace(kind, fields);
}

bool MenuScene::init() {
    // Tested once here because the build steps and handlers that follow use the application
    // without a test of their own.
    if (m_env.app == nullptr) return false;
    if (!VkLayer::init(true)) return false;
    AppManagerCore* app = m_env.app;
    // -1 means that no page waits for a sign-in; onClick_TopBar() stores 1 for achievements or 2
    // for the leaderboard.
    m_pendingAction = -1;
    m_pendingFlag = false;
    m_randomJoinLimit = 3;
    if (!s_menuBuiltOnce) {
        // Set before the log-in check, so a later menu in the same process doesn't count a day
        // even when checkLogIn() returned false this time.
        s_menuBuiltOnce = true;
        if (app->checkLogIn()) menu::countLoginDay(*app);
    }
    applyMenuEntry();
    return true;
}

void MenuScene::applyMenuEntry() {
    AppManagerCore* app = m_env.app;
    app->onMenuBuilt();
    // The flags are cleared before anything is built, because one left set would keep the main
    // buttons blocked.
    m_giftShown = m_servicesOpen = m_servicesMoving = m_optionsOpen = m_optionsMoving = false;
    m_exitPopupOpen = false;
    setInputEnabled(true);
    // The build steps must come before the refresh calls at the end: refresh_ui() uses the marks,
    // frames and value labels of the grade panel without null tests.
    buildMainScreen();
    buildSetupPopups();
    buildHelpPopup();
    buildRecordInfoPopup();
    buildSlides();
    buildMatchingPanel();
    services().reportScreen("MENU");
    menu::collectPendingRewards(*app, services().takePendingReward());
    // The setting flips each time a menu is built, so two menus in a row see opposite values.
    AppManagerCore::setYoutubeShowOn(!AppManagerCore::getYoutubeShowOn());
    refreshOptionImages();
    checkGoogleLogin();
    refresh_ui();
}

void MenuScene::onEnter() {
    VkLayer::onEnter();
    // Cleared again on each entry; until the transition has finished, onKeyReleased() ignores the
    // Back key.
    m_entranceFinished = false;
    // Events are received from here until the exit starts. An invitation that came in earlier is
    // picked up by the answerInvitations() call below.
    if (janggi::online::VkPlayGameDispatcher* d = dispatcher()) d->addVkPlayGameListener(this);
    trace("scene_enter", [] {
        Json::Value v(Json::objectValue);
        v["name"] = "MenuScene";
        return v;
    }());
    answerInvitations();
    entryCheck();
}

void MenuScene::onEnterTransitionDidFinish() {
    VkLayer::onEnterTransitionDidFinish();
    m_entranceFinished = true;
    if (m_env.setMusic) m_env.setMusic(true);
    services().hideMediumAd();
    checkGoogleLogin();
    // From here a reward goes straight to onReward(). One that came before the menu was built is
    // collected in applyMenuEntry() instead.
    services().setRewardListener(this);
    if (m_env.setMainLayer) m_env.setMainLayer(this);
    // A change of readiness from before the listener was set would be missed, so the current state
    // is passed on once by hand.
    onChangeState(services().rewardedVideoReady());
}

void MenuScene::onExitTransitionDidStart() {
    VkLayer::onExitTransitionDidStart();
    services().hideBanner();
    services().hideMediumAd();
    AppManagerCore* app = m_env.app;
    // The listeners go before the early return below, so they are removed at teardown too. Up to
    // that return the application pointer is only copied, not followed.
    if (janggi::online::VkPlayGameDispatcher* d = dispatcher()) d->removeVkPlayGameListener(this);
    if (m_env.clearMainLayer) m_env.clearMainLayer(this);
    services().clearRewardListener(this);
    // At teardown the manager and its save data are already gone.
    if (m_env.appAlive && !m_env.appAlive()) return;
    // Reached when appAlive is empty or returns true; without the callback the application counts
    // as alive.
    if (!app->saveSaveData()) JLOG_WARN(kTag, "save data not written on leaving the menu");
    if (!app->saveSaveDataInfo()) JLOG_WARN(kTag, "slot directory not written on leaving");
}

void MenuScene::onPause() {
    AppManagerCore* app = m_env.app;
    // Both stores are written here because a paused app can be ended by the system without another
    // call.
    app->saveSaveData();
    app->saveSaveDataInfo();
    // Of the popups only the matching panel is closed on a pause; another one stays open and is
    // still there on return.
    if (m_shownPop == kPopMatching) hidePop();
}

void MenuScene::onResume() {
    // Run again so that a gift waiting by now is shown, or the starting grade asked for if it is
    // still open. m_reviewDone keeps the review check from running a second time.
    entryCheck();
    refresh_ui();
}

void MenuScene::onLoginSuccess() {
    // A page is opened only if the player asked for it while signed out. The sign-in state is
    // tested as well, so the event alone isn't enough.
    if (m_pendingFlag && signedIn()) {
        if (m_pendingAction == 2) sendServicesCommand("googleleaderboard");
        if (m_pendingAction == 1) sendServicesCommand("googleachivement");
    }
    // Cleared whether or not a command was sent, so a later sign-in doesn't open a page nobody
    // asked for then.
    m_pendingAction = -1;
    m_pendingFlag = false;
    checkGoogleLogin();
}

void MenuScene::sendServicesCommand(const char* cmd) {
    Json::Value fields(Json::objectValue);
    fields["cmd"] = cmd;
    trace("services_command", fields);
    services().sendServicesCommand(cmd);
}
void MenuScene::onLoginFail() {
    // The requested page is dropped with the failed sign-in and has to be tapped again.
    m_pendingAction = -1;
    m_pendingFlag = false;
    checkGoogleLogin();
}

void MenuScene::onLogoutSuccess() { checkGoogleLogin(); }

void MenuScene::onLogoutFail() { checkGoogleLogin(); }

void MenuScene::onLoginInvited() { answerInvitations(); }

void MenuScene::onInvited() { answerInvitations(); }

void MenuScene::answerInvitations() {
    // The invitation found at log-in goes first, and one call sends at most one command. When the
    // first test succeeds, takeInvitation() isn't called, so an invitation it would return is left
    // for a later call.
    if (m_env.takeInvitationAtLogin && m_env.takeInvitationAtLogin()) {
        sendServicesCommand("gcminviteedok");
    } else if (m_env.takeInvitation && m_env.takeInvitation()) {
        sendServicesCommand("googleinviteedok");
    }
}

// Readiness is only written to the trace here; no node of the menu changes with it.
void MenuScene::onChangeState(bool ready) {
    Json::Value v(Json::objectValue);
    v["ready"] = ready;
    trace("reward_state", v);
}

// Adds the reward while the menu is listening. The gold is written before the refresh, so the
// reward is already handed to the save call when the screen is updated.
void MenuScene::onReward(int amount) {
    AppManagerCore* app = m_env.app;
    SaveData& save = app->getSaveData();
    save.setGold(save.getGold() + amount);
    app->saveSaveData();
    refresh_ui();
}

void MenuScene::onKeyReleased(e2d::KeyCode key, e2d::Event*) {
    if (key != e2d::KeyCode::Back) return;
    // Back is dropped while a panel slides or the exit popup is open, so a press can't act on a
    // half-changed screen.
    if (!isKeyEnabled() || !m_entranceFinished || m_optionsMoving || m_servicesMoving ||
        m_exitPopupOpen) {
        return;
    }
    if (isUpLayerExistAndModal()) return;
    trace("menu", menu::menuAction("back_key"));
    // One press undoes one layer, in the order services, options, popup. With the options open and
    // no popup, the first press closes them and a second, once nothing moves, opens the exit
    // popup.
    if (m_servicesOpen) {
        closeServices();
        return;
    }
    if (m_optionsOpen) {
        closeOptions();
        return;
    }
    switch (m_shownPop) {
        case kPopNone:
            openExitPopup();
            return;
        // The starting grade must be chosen; the matching panel belongs to the
        // matching flow, which leaves the match before hiding it.
        case kPopStartGrade:
            return;
        case kPopMatching:
            matchingBackKey();
            return;
        case kPopSkin:
            hidePop();
            refresh_ui();
            return;
        default:
            hidePop();
            return;
    }
}

// Starting a match: the application sets the play screen's game mode and
// brings it up through the loading screen (a modal layer on the menu, so no
// second tap gets through).
void MenuScene::loadPlayScreen(int gamemode) {
    if (m_env.startMatch) m_env.startMatch(this, gamemode);
}

// [SECTION] Main screen

bool MenuScene::mainButtonsBlocked() const {
    // The main buttons stay in place beneath popups and slides, so their handlers have to ask here
    // first. An open panel, a moving one, a shown notice or any popup is enough to block them.
    return !isInputEnabled() || m_giftShown || m_servicesOpen || m_servicesMoving ||
           m_optionsOpen || m_optionsMoving || m_exitPopupOpen || m_shownPop != kPopNone;
}

bool MenuScene::performMain(int eventId, bool inside, const char* sound) {
    if (mainButtonsBlocked()) return false;
    // Tells only whether to act. A Track result reads as false here, so handlers that must pass
    // Track on call guardClick() themselves.
    return guardClick(this, eventId, inside, sound) == ClickGuard::Perform;
}

bool MenuScene::performPopup(int eventId, bool inside, const char* sound) {
    // Tests only the moving slides: an open popup makes mainButtonsBlocked() true, so using that
    // test would block the popup's own buttons.
    if (m_optionsMoving || m_servicesMoving) return false;
    return guardClick(this, eventId, inside, sound) == ClickGuard::Perform;
}

e2d::Label* MenuScene::bitmapLabel(const char* font, const std::string& text, float systemSize) {
    // If the bitmap font gives no label, a system font one of systemSize takes its place; that
    // size has no effect on the bitmap label.
    if (e2d::Label* label = e2d::Label::createWithBMFont(font, text)) return label;
    return e2d::Label::createWithSystemFont(text, "", systemSize);
}

void MenuScene::buildMainScreen() {
    e2d::Sprite* bg = ui::addFrameSprite(this, "bg/bg.webp", L::kCentre, -10);
    // Each axis has its own factor, so the picture can fill a screen whose proportions differ from
    // the layout's.
    bg->setScale(m_env.fullScreenScaleX, m_env.fullScreenScaleY);

    buildGradePanel();

    ui::frameButton(this, "menuui/main_btn_online.webp", L::kOnlineButton, this,
                    click_selector(MenuScene::onClick_MultiPlayer), 0, 1);
    ui::frameButton(this, "menuui/main_btn_ai.webp", L::kComputerButton, this,
                    click_selector(MenuScene::onClick_Computer), 0, 1);
    ui::frameButton(this, "menuui/main_btn_2p.webp", L::kTwoPlayerButton, this,
                    click_selector(MenuScene::onClick_TwoPlayer), 0, 1);
    m_recordsButton = ui::frameButton(this, "menuui/main_btn_gibo.webp", L::kRecordsButton, this,
                                      click_selector(MenuScene::onClick_Gibo), 0, 1);
    ui::frameButton(this, "menuui/main_btn_info.webp", L::kInfoButton, this,
                    click_selector(MenuScene::onClick_Info), 0, 2);
    ui::frameButton(this, "menuui/main_btn_exit.webp", L::kExitButton, this,
                    click_selector(MenuScene::onClick_Exit), 0, 1);
    ui::frameButton(this, "menuui/main_btn_skinselect.webp", L::kSkinButton, this,
                    click_selector(MenuScene::onClick_Skin), 0, 1);

    // The top bar's buttons hang on a node of their own, so their positions are relative to it and
    // moving the node moves them together.
    e2d::Node* top = e2d::Node::create();
    top->setPosition(0, L::kTopBarY);
    addChild(top, 5);
    // The tagged buttons share one handler, which tells them apart by tag. The services and
    // options buttons open slides and have their own handlers, so their tag stays 0.
    const SEL_ClickHandler bar = click_selector(MenuScene::onClick_TopBar);
    ui::frameButton(top, "menuui/top_btn_google.webp", {L::kTopGoogleX, L::kTopButtonY}, this,
                    click_selector(MenuScene::onClick_Services), 0, 1);
    ui::frameButton(top, "menuui/top_btn_achieve.webp", {L::kTopAchieveX, L::kTopButtonY}, this,
                    bar, kTagAchieve, 1);
    ui::frameButton(top, "menuui/top_btn_leader.webp", {L::kTopLeaderX, L::kTopButtonY}, this, bar,
                    kTagLeader, 1);
    ui::frameButton(top, "menuui/top_btn_share.webp", {L::kTopShareX, L::kTopButtonY}, this, bar,
                    kTagShare, 1);
    m_reviewTopButton = ui::frameButton(top, "menuui/top_btn_review.webp",
                                        {L::kTopShareX, L::kTopButtonY}, this, bar, kTagReview, 1);
    // The review button lies at the same place as the share button. It starts hidden, and showing
    // it calls for hiding the other.
    if (m_reviewTopButton != nullptr) m_reviewTopButton->setVisible(false);
    m_moreButton = ui::frameButton(top, "menuui/top_btn_more.webp", {L::kTopMoreX, L::kTopButtonY},
                                   this, bar, kTagMore, 1);
    ui::frameButton(top, "menuui/top_btn_option.webp", {L::kTopOptionX, L::kTopButtonY}, this,
                    click_selector(MenuScene::onClick_Options), 0, 1);

    // The dark backdrop behind every popup of the menu.
    auto* backdrop = e2d::LayerColor::create(e2d::Color4B{0, 0, 0, 196}, 720.0f, 1280.0f);
    // With the anchor in use and set to the middle, the backdrop is placed by its centre and the
    // scale spreads it evenly to both sides.
    backdrop->setIgnoreAnchorPointForPosition(false);
    backdrop->setAnchorPoint({0.5f, 0.5f});
    backdrop->setPosition(L::kCentre);
    backdrop->setScale(m_env.fullScreenScaleX, m_env.fullScreenScaleY);
    backdrop->setVisible(false);
    // A popup has to be added above this z value, or the backdrop would darken it as well.
    addChild(backdrop, L::kBackdropZ);
    m_backdrop = backdrop;
}

void MenuScene::buildGradePanel() {
    // Builds the parts for every form of the panel at once. The grade pictures named here are just
    // a start; refresh_ui() later swaps the pictures and chooses what is visible.
    m_gradePanel = e2d::Node::create();
    addChild(m_gradePanel, 1);
    m_previousFrame =
        ui::addFrameSprite(m_gradePanel, "menuui/main_img_gradepanel_down.webp", L::kGradePrevious);
    m_previousGrade =
        ui::addFrameSprite(m_gradePanel, "common/grade_img_00.webp", L::kGradePrevious, 1);
    m_previousGrade->setScale(L::kSideGradeScale);
    m_nextFrame =
        ui::addFrameSprite(m_gradePanel, "menuui/main_img_gradepanel_up.webp", L::kGradeNext);
    m_nextGrade = ui::addFrameSprite(m_gradePanel, "common/grade_img_01.webp", L::kGradeNext, 1);
    m_nextGrade->setScale(L::kSideGradeScale);
    m_currentFrame = ui::addFrameSprite(m_gradePanel, "menuui/main_img_gradepanel_normal.webp",
                                        L::kGradeCurrent);
    // Lies at the same point as the normal frame; refresh_ui() shows exactly one of the two.
    m_topFrame =
        ui::addFrameSprite(m_gradePanel, "common/main_img_gradepanel_max.webp", L::kGradeCurrent);
    m_currentGrade =
        ui::addFrameSprite(m_gradePanel, "common/grade_img_00.webp", L::kGradeCurrent, 1);
    for (int i = 0; i < 3; ++i) {
        const e2d::Vec2 loss{L::kLossMarkX[i], L::kMarkY};
        const e2d::Vec2 win{L::kWinMarkX[i], L::kMarkY};
        // The empty marks stay visible at all times, and the arrows above them at z 1 are switched
        // on as results come in.
        ui::addFrameSprite(m_gradePanel, "menuui/main_img_empty.webp", loss);
        ui::addFrameSprite(m_gradePanel, "menuui/main_img_empty.webp", win);
        m_lossMarks[static_cast<std::size_t>(i)] =
            ui::addFrameSprite(m_gradePanel, "menuui/main_img_downarrow.webp", loss, 1);
        m_winMarks[static_cast<std::size_t>(i)] =
            ui::addFrameSprite(m_gradePanel, "menuui/main_img_uparrow.webp", win, 1);
    }
    m_gauge = ui::addFrameSprite(m_gradePanel, "common/main_img_gradegauge_panel.webp", L::kGauge);
    m_gaugeFill = e2d::Sprite::createWithSpriteFrameName("nopolygon/main_img_gradegauge.webp");
    if (m_gaugeFill != nullptr) {
        // The full width and texture area are kept because refresh_ui() works out each new bar
        // from them and not from the bar's current size.
        m_gaugeFullWidth = m_gaugeFill->getContentSize().width;
        m_gaugeFullRect = m_gaugeFill->getTextureRect();
        // Anchored at its left edge, the bar keeps its start in place and changes length at the
        // right end.
        m_gaugeFill->setAnchorPoint({0.0f, 0.5f});
        const e2d::Size panel = m_gauge->getContentSize();
        // Centres the full bar in its panel: with a panel 300 wide and a bar of 280, the bar
        // starts at x = 10.
        m_gaugeFill->setPosition((panel.width - m_gaugeFullWidth) / 2.0f, panel.height / 2.0f);
        m_gauge->addChild(m_gaugeFill);
    }

    // The order has to match kStatX and the texts array in refresh_ui(), since the three are
    // joined by index alone.
    static const char* const kCaptions[5] = {"menu_games", "menu_wins", "menu_losses", "menu_draws",
                                             "menu_winrate"};
    for (int i = 0; i < 5; ++i) {
        const e2d::Vec2 at{L::kStatX[i], L::kStatsY};
        auto* caption = e2d::Label::createWithSystemFont(ui::getString(kCaptions[i]), "", 22);
        caption->setTextColor({240, 220, 170, 255});
        caption->setPosition(at.x, at.y + 22);
        m_gradePanel->addChild(caption);
        auto* value = bitmapLabel("fonts/num1.fnt", "0", 41);
        // The digits are made at size 41 and scaled by 28/41, which brings them to about 28 units.
        value->setScale(28.0f / 41.0f);
        value->setPosition(at.x, at.y - 16);
        m_gradePanel->addChild(value);
        // Only the value labels are kept. The captions get their text once, here, and refresh_ui()
        // doesn't touch them.
        m_statValues[static_cast<std::size_t>(i)] = value;
    }
}

void MenuScene::refresh_ui() {
    // The record is read afresh on each call and makeGradePanelView() makes the choices; the lines
    // below only apply them. The method can therefore be called after any change, as often as
    // needed.
    const menu::GradeRecord record = menu::gradeRecordOf(*m_env.app);
    const menu::GradePanelView v = menu::makeGradePanelView(record);
    for (int i = 0; i < 3; ++i) {
        // The marks fill from index 0: with lossMarks at 2, marks 0 and 1 are shown and mark 2 is
        // hidden.
        m_lossMarks[static_cast<std::size_t>(i)]->setVisible(i < v.lossMarks);
        m_winMarks[static_cast<std::size_t>(i)]->setVisible(i < v.winMarks);
    }
    const std::string texts[5] = {v.totalText, v.winsText, v.lossesText, v.drawsText,
                                  v.winRateText};
    for (int i = 0; i < 5; ++i) m_statValues[static_cast<std::size_t>(i)]->setString(texts[i]);
    m_currentGrade->setSpriteFrame(v.gradeImage);
    // An empty image name means there is no grade to show on that side. Frame and picture are
    // hidden together, and the picture isn't changed, as there is no frame to look up.
    m_previousFrame->setVisible(!v.previousImage.empty());
    m_previousGrade->setVisible(!v.previousImage.empty());
    if (!v.previousImage.empty()) m_previousGrade->setSpriteFrame(v.previousImage);
    m_nextFrame->setVisible(!v.nextImage.empty());
    m_nextGrade->setVisible(!v.nextImage.empty());
    if (!v.nextImage.empty()) m_nextGrade->setSpriteFrame(v.nextImage);
    const bool top = v.variant == menu::GradePanelVariant::Top;
    m_topFrame->setVisible(top);
    m_currentFrame->setVisible(!top);
    m_gauge->setVisible(top);
    if (top && m_gaugeFill != nullptr) {
        // Starts from the full area each time; cutting the current one would shorten the bar
        // further with every refresh.
        e2d::Rect rect = m_gaugeFullRect;
        // Converts drawn units into those of the texture area. With an area 200 wide drawn at 100
        // the factor is 2, so a gauge width of 30 cuts an area of 60.
        const float scale = m_gaugeFullWidth > 0 ? rect.size.width / m_gaugeFullWidth : 1.0f;
        if (m_gaugeFill->isTextureRectRotated()) {
            // For a frame stored rotated, the area's width doesn't run along the bar, so the bar
            // is squeezed instead of cut: 50 out of a full width of 200 gives a scale of 0.25.
            m_gaugeFill->setScaleX(v.gaugeWidth / m_gaugeFullWidth);
        } else {
            rect.size.width = v.gaugeWidth * scale;
            m_gaugeFill->setTextureRect(rect);
        }
    }
    Json::Value fields(Json::objectValue);
    fields["level"] = record.level;
    fields["wins"] = record.wins;
    fields["losses"] = record.losses;
    fields["draws"] = record.draws;
    fields["rate"] = v.winRateText;
    fields["winMarks"] = v.winMarks;
    fields["lossMarks"] = v.lossMarks;
    fields["grade"] = v.gradeImage;
    if (top && m_gaugeFill != nullptr) {
        // The width the bar is drawn at, as the player sees it.
        fields["gauge"] = m_gaugeFill->getContentSize().width * m_gaugeFill->getScaleX();
    }
    trace("grade_panel", fields);
}

void MenuScene::checkGoogleLogin() {
    // The sign-in state is asked for here and not passed in, so success, failure and sign-out can
    // share this method.
    const bool signedIn = this->signedIn();
    if (m_signOut != nullptr) m_signOut->setVisible(signedIn);
    if (m_signIn != nullptr) m_signIn->setVisible(!signedIn);
    if (m_servicesAchieve != nullptr) m_servicesAchieve->setEnabled(signedIn);
    if (m_servicesLeader != nullptr) m_servicesLeader->setEnabled(signedIn);
    // Input is left as it is while a modal layer is up, so the menu isn't switched on beneath it.
    if (!isUpLayerExistAndModal()) setInputEnabled(true);
    refresh_ui();
}

void MenuScene::entryCheck() {
    AppManagerCore* app = m_env.app;
    // At most one of the three steps runs per call. A waiting gift puts off the starting grade and
    // the review check until this method is called again.
    if (menu::giftWaiting(*app)) {
        showGiftNotice();
    } else if (menu::startingGradeChosen(*app)) {
        if (!m_reviewDone) {
            // Set before the check runs, so a further call through onResume() can't start it twice
            // for this menu.
            m_reviewDone = true;
            runReviewCheck();
        }
    } else {
        showPop(kPopStartGrade);
    }
}

void MenuScene::showPop(int pop) {
    // These two popups are built on first use; they must exist before the lookup in m_pops below,
    // which would otherwise find no node.
    if (pop == kPopStartGrade && !m_startGradeBuilt) buildStartGradePopup();
    if (pop == kPopSkin && !m_skinBuilt) buildSkinPopup();
    m_backdrop->setVisible(true);
    // Everything is hidden first, so opening one popup over another leaves only the new one
    // visible.
    for (e2d::Node* node : m_pops) {
        if (node != nullptr) node->setVisible(false);
    }
    e2d::Node* node = pop >= 0 && pop < static_cast<int>(m_pops.size())
                          ? m_pops[static_cast<std::size_t>(pop)]
                          : nullptr;
    // A number out of range or a popup that wasn't built ends in the closed state. Otherwise the
    // backdrop would stay up and m_shownPop would keep the main buttons blocked.
    if (node == nullptr) {
        m_backdrop->setVisible(false);
        m_shownPop = kPopNone;
        return;
    }
    node->setVisible(true);
    m_shownPop = pop;
    Json::Value fields(Json::objectValue);
    fields["name"] = popName(pop);
    trace("popup_open", fields);
}

void MenuScene::hidePop() {
    // Remembered before it is cleared, so the trace can name the closed popup. With none open, the
    // call hides what is already hidden and traces nothing.
    const int was = m_shownPop;
    for (e2d::Node* node : m_pops) {
        if (node != nullptr) node->setVisible(false);
    }
    m_backdrop->setVisible(false);
    m_shownPop = kPopNone;
    if (was != kPopNone) {
        Json::Value fields(Json::objectValue);
        fields["name"] = popName(was);
        trace("popup_close", fields);
    }
}

bool MenuScene::onClick_MultiPlayer(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                    bool inside) {
    // Tested on each event of a touch, so a tap that began on a free menu is dropped if something
    // has opened before it ends.
    if (mainButtonsBlocked()) return false;
    const ClickGuard g = guardClick(this, id, inside);
    // The other main button handlers follow the same pattern: Track is passed back as true without
    // acting, and any other result short of Perform as false.
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    Json::Value fields(Json::objectValue);
    // Records whether the matching object exists; the search is started in either case.
    fields["available"] = m_matching != nullptr;
    trace("menu", menu::menuAction("online", fields));
    startOnlineSearch();
    return true;
}

bool MenuScene::onClick_Computer(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                 bool inside) {
    if (mainButtonsBlocked()) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    openComputerPopup();
    return true;
}

bool MenuScene::onClick_TwoPlayer(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                  bool inside) {
    if (mainButtonsBlocked()) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    openTwoPlayerPopup();
    return true;
}

bool MenuScene::onClick_Gibo(TouchSprite* sender, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                             bool inside) {
    if (mainButtonsBlocked()) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    trace("menu", menu::menuAction("records"));
    // The button is hidden and input switched off before the scene change, so a second tap can't
    // ask for it again. If the callback is empty or refuses, both are put back and the menu stays
    // usable.
    sender->setVisible(false);
    setInputEnabled(false);
    if (!m_env.changeScene || !m_env.changeScene("GiboScene", 0.5f)) {
        sender->setVisible(true);
        setInputEnabled(true);
    }
    return true;
}

bool MenuScene::onClick_Info(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int, bool inside) {
    if (mainButtonsBlocked()) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    // The cursor is placed from the saved grade each time, before the popup is shown, so it
    // doesn't appear at the place of an earlier grade.
    const menu::CursorPlace p = menu::gradeCursorPlace(m_env.app->getSaveData().getLevel());
    if (m_gradeCursor != nullptr) m_gradeCursor->setPosition(p.x, p.y);
    showPop(kPopRecordInfo);
    return true;
}

bool MenuScene::onClick_Exit(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int, bool inside) {
    if (mainButtonsBlocked()) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    // Opens the same popup as the Back key does when nothing else is open.
    openExitPopup();
    return true;
}

bool MenuScene::onClick_Skin(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int, bool inside) {
    if (mainButtonsBlocked()) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    // Built here and not left to showPop(), because the cursor is placed from the skin buttons'
    // positions before showPop() is called.
    if (!m_skinBuilt) buildSkinPopup();
    const int skin = menu::storedSkin(*m_env.app);
    // storedSkin() returns 0..5, so the index needs no range test, but the button at that index
    // may still be null.
    if (m_skinCursor != nullptr && m_skinButtons[static_cast<std::size_t>(skin)] != nullptr) {
        m_skinCursor->setPosition(m_skinButtons[static_cast<std::size_t>(skin)]->getPosition());
    }
    showPop(kPopSkin);
    return true;
}

bool MenuScene::onClick_TopBar(TouchSprite* sender, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                               bool inside) {
    if (mainButtonsBlocked()) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    switch (tag) {
        case kTagAchieve:
        case kTagLeader: {
            const bool achieve = tag == kTagAchieve;
            trace("menu", menu::menuAction(achieve ? "achievements" : "leaderboard"));
            if (signedIn()) {
                sendServicesCommand(achieve ? "googleachivement" : "googleleaderboard");
            } else {
                // Shown once the sign-in asked for here succeeds.
                m_pendingAction = achieve ? 1 : 2;
                // Both values are set before the command goes out, because onLoginSuccess() reads
                // them and must find them ready even if the answer comes during the call.
                m_pendingFlag = true;
                sendServicesCommand("googlelogin");
            }
            break;
        }
        case kTagShare:
            trace("menu", menu::menuAction("share"));
            services().share(4);
            break;
        case kTagReview:
            trace("menu", menu::menuAction("store_page"));
            services().openStorePage();
            break;
        case kTagMore:
            (void)sender;
            openMoreGames();
            break;
        default:
            break;
    }
    return true;
}
