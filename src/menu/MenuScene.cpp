#include "menu/MenuScene.h"

#include <cstdio>

#include "base/Log.h"
#include "engine2d/label/Label.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "host/Host.h"
#include "menu/GradePanel.h"
#include "menu/MenuLayout.h"
#include "menu/MenuRecord.h"
#include "menu/MenuTrace.h"
#include "shell/AppManager.h"
#include "shell/Logo.h"
#include "ui/UiServices.h"

namespace {

namespace L = menu::layout;
constexpr const char* kTag = "menu";

// Set once the first menu of the process was built (the daily log-in count).
bool s_menuBuiltOnce = false;

e2d::Sprite* frameSprite(const char* name, const e2d::Vec2& at) {
    e2d::Sprite* s = e2d::Sprite::createWithSpriteFrameName(name);
    if (s == nullptr) s = e2d::Sprite::create();
    s->setPosition(at);
    return s;
}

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

e2d::Scene* MenuScene::scene() {
    e2d::Scene* scene = e2d::Scene::create();
    if (MenuScene* layer = MenuScene::create()) scene->addChild(layer);
    return scene;
}

MenuScene* MenuScene::create() {
    auto* layer = new MenuScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MenuScene::MenuScene()
    : m_optionsDrag(menu::SlideDrag::Side::Right, L::kOptionsShownX),
      m_servicesDrag(menu::SlideDrag::Side::Left, L::kServicesShownX) {}

MenuScene::~MenuScene() {
    if (AppManager* app = AppManager::peekSharedAppManager()) {
        app->removeVkPlayGameListener(this);
        if (app->getMainLayer() == this) app->setMainLayer(nullptr);
    }
    if (janggi::host::getRewardListener() == this) janggi::host::setRewardListener(nullptr);
}

bool MenuScene::init() {
    if (!VkLayer::init(true)) return false;
    AppManager* app = AppManager::sharedAppManager();
    m_pendingAction = -1;
    m_pendingFlag = false;
    m_randomJoinLimit = 3;
    if (!s_menuBuiltOnce) {
        s_menuBuiltOnce = true;
        if (app->checkLogIn()) menu::countLoginDay(*app);
    }
    applyMenuEntry();
    return true;
}

void MenuScene::applyMenuEntry() {
    AppManager* app = AppManager::sharedAppManager();
    app->onMenuBuilt();
    m_giftShown = m_servicesOpen = m_servicesMoving = m_optionsOpen = m_optionsMoving = false;
    m_exitPopupOpen = false;
    setInputEnabled(true);
    buildMainScreen();
    buildSetupPopups();
    buildHelpPopup();
    buildRecordInfoPopup();
    buildSlides();
    buildMatchingPanel();
    janggi::host::Host& host = janggi::host::Host::getInstance();
    host.sendTrackerScreenInfo("MENU");
    host.sendScreenname("MENU");
    menu::collectPendingRewards(*app);
    AppManagerCore::setYoutubeShowOn(!AppManagerCore::getYoutubeShowOn());
    refreshOptionImages();
    checkGoogleLogin();
    refresh_ui();
}

void MenuScene::onEnter() {
    VkLayer::onEnter();
    m_entranceFinished = false;
    AppManager::sharedAppManager()->addVkPlayGameListener(this);
    menu::trace("scene_enter", [] {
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
    AppManager* app = AppManager::sharedAppManager();
    app->playBackgroundTrack("snd1.wav");
    janggi::host::Host::getInstance().hideMidAd();
    checkGoogleLogin();
    janggi::host::setRewardListener(this);
    app->setMainLayer(this);
    onChangeState(janggi::host::Host::getInstance().getAdmobRewardState());
}

void MenuScene::onExitTransitionDidStart() {
    VkLayer::onExitTransitionDidStart();
    janggi::host::Host& host = janggi::host::Host::getInstance();
    host.hideAd();
    host.hideMidAd();
    AppManager* app = AppManager::sharedAppManager();
    app->removeVkPlayGameListener(this);
    if (app->getMainLayer() == this) app->setMainLayer(nullptr);
    if (janggi::host::getRewardListener() == this) janggi::host::setRewardListener(nullptr);
    if (!app->saveSaveData()) JLOG_WARN(kTag, "save data not written on leaving the menu");
    if (!app->saveSaveDataInfo()) JLOG_WARN(kTag, "slot directory not written on leaving");
}

void MenuScene::onPause() {
    AppManager* app = AppManager::sharedAppManager();
    app->saveSaveData();
    app->saveSaveDataInfo();
    if (m_shownPop == kPopMatching) hidePop();
}

void MenuScene::onResume() {
    entryCheck();
    refresh_ui();
}

void MenuScene::onLoginSuccess() {
    if (m_pendingFlag && AppManager::sharedAppManager()->getDispatcher().isSignedIn()) {
        if (m_pendingAction == 2) sendServicesCommand("googleleaderboard");
        if (m_pendingAction == 1) sendServicesCommand("googleachivement");
    }
    m_pendingAction = -1;
    m_pendingFlag = false;
    checkGoogleLogin();
}

void MenuScene::sendServicesCommand(const char* cmd) {
    Json::Value command(Json::objectValue);
    command["cmd"] = cmd;
    Json::Value fields(Json::objectValue);
    fields["cmd"] = cmd;
    menu::trace("services_command", fields);
    janggi::host::Host::getInstance().vkPlayGameMessage(Json::FastWriter().write(command));
}
void MenuScene::onLoginFail() {
    m_pendingAction = -1;
    m_pendingFlag = false;
    checkGoogleLogin();
}

void MenuScene::onLogoutSuccess() { checkGoogleLogin(); }

void MenuScene::onLogoutFail() { checkGoogleLogin(); }

void MenuScene::onLoginInvited() { answerInvitations(); }

void MenuScene::onInvited() { answerInvitations(); }

void MenuScene::answerInvitations() {
    AppManager* app = AppManager::sharedAppManager();
    if (app->isInvitedAtLogin()) {
        app->setInvitedAtLogin(false);
        sendServicesCommand("gcminviteedok");
    } else if (app->isInvited()) {
        app->setInvited(false);
        sendServicesCommand("googleinviteedok");
    }
}

void MenuScene::onChangeState(bool ready) {
    Json::Value v(Json::objectValue);
    v["ready"] = ready;
    menu::trace("reward_state", v);
}

void MenuScene::onReward(int amount) {
    AppManager* app = AppManager::sharedAppManager();
    SaveData& save = app->getSaveData();
    save.setGold(save.getGold() + amount);
    app->saveSaveData();
    refresh_ui();
}

void MenuScene::onKeyReleased(e2d::KeyCode key, e2d::Event*) {
    if (key != e2d::KeyCode::Back) return;
    if (!isKeyEnabled() || !m_entranceFinished || m_optionsMoving || m_servicesMoving ||
        m_exitPopupOpen) {
        return;
    }
    if (isUpLayerExistAndModal()) return;
    menu::traceAction("back_key");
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

// [SECTION] Main screen

TouchSprite* MenuScene::addButton(e2d::Node* parent, const char* frame, const e2d::Vec2& at,
                                  SEL_ClickHandler handler, int tag, int z) {
    TouchSprite* button =
        TouchSprite::createWithSpriteFrameName(frame, nullptr, nullptr, this, handler);
    if (button == nullptr) {
        JLOG_WARN(kTag, "button %s cannot be made", frame);
        button = TouchSprite::createWithSpriteFrameName(nullptr, nullptr, nullptr, this, handler);
        if (button == nullptr) return nullptr;
    }
    button->setSelectedImageAutoCreate();
    button->setPosition(at);
    button->setTag(tag);
    parent->addChild(button, z);
    return button;
}

bool MenuScene::mainButtonsBlocked() const {
    return !isInputEnabled() || m_giftShown || m_servicesOpen || m_servicesMoving ||
           m_optionsOpen || m_optionsMoving || m_exitPopupOpen || m_shownPop != kPopNone;
}

bool MenuScene::performMain(int eventId, bool inside, const char* sound) {
    if (mainButtonsBlocked()) return false;
    return guardClick(this, eventId, inside, sound) == ClickGuard::Perform;
}

bool MenuScene::performPopup(int eventId, bool inside, const char* sound) {
    if (m_optionsMoving || m_servicesMoving) return false;
    return guardClick(this, eventId, inside, sound) == ClickGuard::Perform;
}

void MenuScene::buildMainScreen() {
    AppManager* app = AppManager::sharedAppManager();
    e2d::Sprite* bg = frameSprite("bg/bg.webp", L::kCentre);
    bg->setScale(app->getFullScreenScaleFactorX(), app->getFullScreenScaleFactorY());
    addChild(bg, -10);

    buildGradePanel();

    addButton(this, "menuui/main_btn_online.webp", L::kOnlineButton,
              click_selector(MenuScene::onClick_MultiPlayer));
    addButton(this, "menuui/main_btn_ai.webp", L::kComputerButton,
              click_selector(MenuScene::onClick_Computer));
    addButton(this, "menuui/main_btn_2p.webp", L::kTwoPlayerButton,
              click_selector(MenuScene::onClick_TwoPlayer));
    m_recordsButton = addButton(this, "menuui/main_btn_gibo.webp", L::kRecordsButton,
                                click_selector(MenuScene::onClick_Gibo));
    addButton(this, "menuui/main_btn_info.webp", L::kInfoButton,
              click_selector(MenuScene::onClick_Info), 0, 2);
    addButton(this, "menuui/main_btn_exit.webp", L::kExitButton,
              click_selector(MenuScene::onClick_Exit));
    addButton(this, "menuui/main_btn_skinselect.webp", L::kSkinButton,
              click_selector(MenuScene::onClick_Skin));

    e2d::Node* top = e2d::Node::create();
    top->setPosition(0, L::kTopBarY);
    addChild(top, 5);
    const SEL_ClickHandler bar = click_selector(MenuScene::onClick_TopBar);
    addButton(top, "menuui/top_btn_google.webp", {L::kTopGoogleX, L::kTopButtonY},
              click_selector(MenuScene::onClick_Services));
    addButton(top, "menuui/top_btn_achieve.webp", {L::kTopAchieveX, L::kTopButtonY}, bar,
              kTagAchieve);
    addButton(top, "menuui/top_btn_leader.webp", {L::kTopLeaderX, L::kTopButtonY}, bar, kTagLeader);
    addButton(top, "menuui/top_btn_share.webp", {L::kTopShareX, L::kTopButtonY}, bar, kTagShare);
    m_reviewTopButton = addButton(top, "menuui/top_btn_review.webp",
                                  {L::kTopShareX, L::kTopButtonY}, bar, kTagReview);
    if (m_reviewTopButton != nullptr) m_reviewTopButton->setVisible(false);
    m_moreButton =
        addButton(top, "menuui/top_btn_more.webp", {L::kTopMoreX, L::kTopButtonY}, bar, kTagMore);
    addButton(top, "menuui/top_btn_option.webp", {L::kTopOptionX, L::kTopButtonY},
              click_selector(MenuScene::onClick_Options));

    // The dark backdrop behind every popup of the menu.
    auto* backdrop = e2d::LayerColor::create(e2d::Color4B{0, 0, 0, 196}, 720.0f, 1280.0f);
    backdrop->setIgnoreAnchorPointForPosition(false);
    backdrop->setAnchorPoint({0.5f, 0.5f});
    backdrop->setPosition(L::kCentre);
    backdrop->setScale(app->getFullScreenScaleFactorX(), app->getFullScreenScaleFactorY());
    backdrop->setVisible(false);
    addChild(backdrop, L::kBackdropZ);
    m_backdrop = backdrop;
}

void MenuScene::buildGradePanel() {
    m_gradePanel = e2d::Node::create();
    addChild(m_gradePanel, 1);
    m_previousFrame = frameSprite("menuui/main_img_gradepanel_down.webp", L::kGradePrevious);
    m_gradePanel->addChild(m_previousFrame);
    m_previousGrade = frameSprite("common/grade_img_00.webp", L::kGradePrevious);
    m_previousGrade->setScale(L::kSideGradeScale);
    m_gradePanel->addChild(m_previousGrade, 1);
    m_nextFrame = frameSprite("menuui/main_img_gradepanel_up.webp", L::kGradeNext);
    m_gradePanel->addChild(m_nextFrame);
    m_nextGrade = frameSprite("common/grade_img_01.webp", L::kGradeNext);
    m_nextGrade->setScale(L::kSideGradeScale);
    m_gradePanel->addChild(m_nextGrade, 1);
    m_currentFrame = frameSprite("menuui/main_img_gradepanel_normal.webp", L::kGradeCurrent);
    m_gradePanel->addChild(m_currentFrame);
    m_topFrame = frameSprite("common/main_img_gradepanel_max.webp", L::kGradeCurrent);
    m_gradePanel->addChild(m_topFrame);
    m_currentGrade = frameSprite("common/grade_img_00.webp", L::kGradeCurrent);
    m_gradePanel->addChild(m_currentGrade, 1);
    for (int i = 0; i < 3; ++i) {
        const e2d::Vec2 loss{L::kLossMarkX[i], L::kMarkY};
        const e2d::Vec2 win{L::kWinMarkX[i], L::kMarkY};
        m_gradePanel->addChild(frameSprite("menuui/main_img_empty.webp", loss));
        m_gradePanel->addChild(frameSprite("menuui/main_img_empty.webp", win));
        m_lossMarks[static_cast<std::size_t>(i)] =
            frameSprite("menuui/main_img_downarrow.webp", loss);
        m_winMarks[static_cast<std::size_t>(i)] = frameSprite("menuui/main_img_uparrow.webp", win);
        m_gradePanel->addChild(m_lossMarks[static_cast<std::size_t>(i)], 1);
        m_gradePanel->addChild(m_winMarks[static_cast<std::size_t>(i)], 1);
    }
    m_gauge = frameSprite("common/main_img_gradegauge_panel.webp", L::kGauge);
    m_gradePanel->addChild(m_gauge);
    m_gaugeFill = e2d::Sprite::createWithSpriteFrameName("nopolygon/main_img_gradegauge.webp");
    if (m_gaugeFill != nullptr) {
        m_gaugeFullWidth = m_gaugeFill->getContentSize().width;
        m_gaugeFullRect = m_gaugeFill->getTextureRect();
        m_gaugeFill->setAnchorPoint({0.0f, 0.5f});
        const e2d::Size panel = m_gauge->getContentSize();
        m_gaugeFill->setPosition((panel.width - m_gaugeFullWidth) / 2.0f, panel.height / 2.0f);
        m_gauge->addChild(m_gaugeFill);
    }

    static const char* const kCaptions[5] = {"menu_games", "menu_wins", "menu_losses", "menu_draws",
                                             "menu_winrate"};
    for (int i = 0; i < 5; ++i) {
        const e2d::Vec2 at{L::kStatX[i], L::kStatsY};
        auto* caption = e2d::Label::createWithSystemFont(ui::getString(kCaptions[i]), "", 22);
        caption->setTextColor({240, 220, 170, 255});
        caption->setPosition(at.x, at.y + 22);
        m_gradePanel->addChild(caption);
        auto* value = e2d::Label::createWithBMFont("fonts/num1.fnt", "0");
        value->setScale(28.0f / 41.0f);
        value->setPosition(at.x, at.y - 16);
        m_gradePanel->addChild(value);
        m_statValues[static_cast<std::size_t>(i)] = value;
    }
}

void MenuScene::refresh_ui() {
    AppManager* app = AppManager::sharedAppManager();
    const menu::GradeRecord record = menu::gradeRecordOf(*app);
    const menu::GradePanelView v = menu::makeGradePanelView(record);
    for (int i = 0; i < 3; ++i) {
        m_lossMarks[static_cast<std::size_t>(i)]->setVisible(i < v.lossMarks);
        m_winMarks[static_cast<std::size_t>(i)]->setVisible(i < v.winMarks);
    }
    const std::string texts[5] = {v.totalText, v.winsText, v.lossesText, v.drawsText,
                                  v.winRateText};
    for (int i = 0; i < 5; ++i) m_statValues[static_cast<std::size_t>(i)]->setString(texts[i]);
    m_currentGrade->setSpriteFrame(v.gradeImage);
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
        e2d::Rect rect = m_gaugeFullRect;
        const float scale = m_gaugeFullWidth > 0 ? rect.size.width / m_gaugeFullWidth : 1.0f;
        if (m_gaugeFill->isTextureRectRotated()) {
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
    menu::trace("grade_panel", fields);
}

void MenuScene::checkGoogleLogin() {
    AppManager* app = AppManager::sharedAppManager();
    const bool signedIn = app->getDispatcher().isSignedIn();
    if (m_signOut != nullptr) m_signOut->setVisible(signedIn);
    if (m_signIn != nullptr) m_signIn->setVisible(!signedIn);
    if (m_servicesAchieve != nullptr) m_servicesAchieve->setEnabled(signedIn);
    if (m_servicesLeader != nullptr) m_servicesLeader->setEnabled(signedIn);
    if (!isUpLayerExistAndModal()) setInputEnabled(true);
    refresh_ui();
}

void MenuScene::entryCheck() {
    AppManager* app = AppManager::sharedAppManager();
    if (menu::giftWaiting(*app)) {
        showGiftNotice();
    } else if (menu::startingGradeChosen(*app)) {
        if (!m_reviewDone) {
            m_reviewDone = true;
            runReviewCheck();
        }
    } else {
        showPop(kPopStartGrade);
    }
}

void MenuScene::showPop(int pop) {
    if (pop == kPopStartGrade && !m_startGradeBuilt) buildStartGradePopup();
    if (pop == kPopSkin && !m_skinBuilt) buildSkinPopup();
    m_backdrop->setVisible(true);
    for (e2d::Node* node : m_pops) {
        if (node != nullptr) node->setVisible(false);
    }
    e2d::Node* node = pop >= 0 && pop < static_cast<int>(m_pops.size())
                          ? m_pops[static_cast<std::size_t>(pop)]
                          : nullptr;
    if (node == nullptr) {
        m_backdrop->setVisible(false);
        m_shownPop = kPopNone;
        return;
    }
    node->setVisible(true);
    m_shownPop = pop;
    Json::Value fields(Json::objectValue);
    fields["name"] = popName(pop);
    menu::trace("popup_open", fields);
}

void MenuScene::hidePop() {
    const int was = m_shownPop;
    for (e2d::Node* node : m_pops) {
        if (node != nullptr) node->setVisible(false);
    }
    m_backdrop->setVisible(false);
    m_shownPop = kPopNone;
    if (was != kPopNone) {
        Json::Value fields(Json::objectValue);
        fields["name"] = popName(was);
        menu::trace("popup_close", fields);
    }
}

bool MenuScene::onClick_MultiPlayer(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int,
                                    bool inside) {
    if (mainButtonsBlocked()) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    Json::Value fields(Json::objectValue);
    fields["available"] = m_matching != nullptr;
    menu::traceAction("online", fields);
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
    menu::traceAction("records");
    sender->setVisible(false);
    setInputEnabled(false);
    if (!AppManager::replaceScene("GiboScene", 0.5f)) {
        sender->setVisible(true);
        setInputEnabled(true);
    }
    return true;
}

bool MenuScene::onClick_Info(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int, bool inside) {
    if (mainButtonsBlocked()) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    const menu::CursorPlace p =
        menu::gradeCursorPlace(AppManager::sharedAppManager()->getSaveData().getLevel());
    if (m_gradeCursor != nullptr) m_gradeCursor->setPosition(p.x, p.y);
    showPop(kPopRecordInfo);
    return true;
}

bool MenuScene::onClick_Exit(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int, bool inside) {
    if (mainButtonsBlocked()) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    openExitPopup();
    return true;
}

bool MenuScene::onClick_Skin(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int, bool inside) {
    if (mainButtonsBlocked()) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    if (!m_skinBuilt) buildSkinPopup();
    const int skin = menu::storedSkin(*AppManager::sharedAppManager());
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
    AppManager* app = AppManager::sharedAppManager();
    janggi::host::Host& host = janggi::host::Host::getInstance();
    switch (tag) {
        case kTagAchieve:
        case kTagLeader: {
            const bool achieve = tag == kTagAchieve;
            menu::traceAction(achieve ? "achievements" : "leaderboard");
            if (app->getDispatcher().isSignedIn()) {
                sendServicesCommand(achieve ? "googleachivement" : "googleleaderboard");
            } else {
                // Shown once the sign-in asked for here succeeds.
                m_pendingAction = achieve ? 1 : 2;
                m_pendingFlag = true;
                sendServicesCommand("googlelogin");
            }
            break;
        }
        case kTagShare:
            menu::traceAction("share");
            host.goshare(4);
            break;
        case kTagReview:
            menu::traceAction("store_page");
            host.goMarketApp(4, Logo::kAppId);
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
