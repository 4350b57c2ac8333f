#include <cstdint>
#include <cstdio>

#include "engine2d/label/Label.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/settings/SettingsStore.h"
#include "host/Host.h"
#include "menu/GradePanel.h"
#include "menu/MenuLayout.h"
#include "menu/MenuLinks.h"
#include "menu/MenuRecord.h"
#include "menu/MenuScene.h"
#include "menu/MenuTrace.h"
#include "play/FrameSprite.h"
#include "shell/AppManager.h"
#include "shell/Logo.h"
#include "shell/VarList.h"
#include "ui/PopLayer.h"
#include "ui/UiServices.h"

// The menu's other popups: help pages, record information, skin choice,
// starting grade (popups 2, 3, 7, 8, shown over the menu's backdrop), and the
// confirmations and notices pushed as modal popups: exit, record reset,
// review prompt, gift notice and consent.

namespace {

namespace L = menu::layout;

constexpr std::uint8_t kDimmedArrowOpacity = 90;

Json::Value named(const char* name) {
    Json::Value v(Json::objectValue);
    v["name"] = name;
    return v;
}

// A 584 x 413 popup whose message is a picture.
PopLayer* picturePopup(const char* text) {
    PopLayer* pop = PopLayer::create();
    if (pop == nullptr) return nullptr;
    if (e2d::Sprite* picture = e2d::Sprite::createWithSpriteFrameName(text)) {
        pop->setBackground(picture, L::kPopupText.x / L::kPopupWidth,
                           L::kPopupText.y / L::kPopupHeight);
    }
    return pop;
}

}  // namespace

// [Help]

void MenuScene::buildHelpPopup() {
    const SEL_ClickHandler help = click_selector(MenuScene::onClick_Help);
    e2d::Node* root = e2d::Node::create();
    root->setVisible(false);
    addChild(root, L::kPopupZ);
    m_pops[kPopHelp] = root;
    e2d::Sprite* board = play::addFrameSprite(root, "bg/setting_board.webp", L::kHelpBoard);
    m_helpImage = e2d::Sprite::create("help/help_img_page0.webp");
    if (m_helpImage == nullptr) m_helpImage = e2d::Sprite::create();
    m_helpImage->setPosition(L::kHelpPage);
    root->addChild(m_helpImage, 1);
    m_helpPrev = addButton(board, "menuui/help_btn_pagearrow.webp", L::kHelpPrevArrow, help,
                           kTagHelpPrev, 2);
    m_helpNext = addButton(board, "menuui/help_btn_pagearrow.webp", L::kHelpNextArrow, help,
                           kTagHelpNext, 2);
    if (m_helpNext != nullptr) m_helpNext->setRotation(180.0f);
    addButton(board, "common/btn_close.webp", L::kHelpClose, help, 0, 2);
}

void MenuScene::showHelpPage(int page) {
    m_helpPage = menu::stepHelpPage(page, 0);
    char file[48];
    std::snprintf(file, sizeof file, "help/help_img_page%d.webp", m_helpPage);
    if (e2d::Sprite* next = e2d::Sprite::create(file)) {
        m_helpImage->setTexture(next->getTexture());
        m_helpImage->setTextureRect(next->getTextureRect());
    }
    // An arrow that leads nowhere from this page is dimmed.
    const bool hasPrev = m_helpPage > 0;
    const bool hasNext = m_helpPage < menu::kHelpPages - 1;
    if (m_helpPrev != nullptr) m_helpPrev->setOpacity(hasPrev ? 255 : kDimmedArrowOpacity);
    if (m_helpNext != nullptr) m_helpNext->setOpacity(hasNext ? 255 : kDimmedArrowOpacity);
    Json::Value v(Json::objectValue);
    v["page"] = m_helpPage;
    v["prev"] = hasPrev;
    v["next"] = hasNext;
    menu::trace("help_page", v);
}

bool MenuScene::onClick_Help(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                             bool inside) {
    if (m_shownPop != kPopHelp) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    if (tag == kTagHelpPrev) {
        showHelpPage(menu::stepHelpPage(m_helpPage, -1));
    } else if (tag == kTagHelpNext) {
        showHelpPage(menu::stepHelpPage(m_helpPage, 1));
    } else {
        hidePop();
    }
    return true;
}

// [Record information]

void MenuScene::buildRecordInfoPopup() {
    e2d::Sprite* panel =
        play::addFrameSprite(this, "menu/gradepanel.webp", L::kRecordInfoPanel, L::kPopupZ);
    panel->setVisible(false);
    m_pops[kPopRecordInfo] = panel;
    m_gradeCursor = play::addFrameSprite(panel, "menuui/gradepanel_img_cursor.webp", {102, 133}, 1);
    addButton(panel, "common/btn_close.webp", L::kRecordInfoClose,
              click_selector(MenuScene::onClick_PopClose), kPopRecordInfo, 2);
}

// [Skin]

void MenuScene::buildSkinPopup() {
    m_skinBuilt = true;
    e2d::Sprite* panel =
        play::addFrameSprite(this, "menu/skinselect_panel.webp", L::kSkinPanel, L::kPopupZ);
    panel->setVisible(false);
    m_pops[kPopSkin] = panel;
    for (int k = 0; k < 6; ++k) {
        char frame[48];
        std::snprintf(frame, sizeof frame, "menuui/skinselect_btn_%d.webp", k);
        m_skinButtons[static_cast<std::size_t>(k)] = addButton(
            panel, frame, L::kSkinButtons[k], click_selector(MenuScene::onClick_SkinChoice), k);
    }
    m_skinCursor =
        play::addFrameSprite(panel, "menuui/skinselect_btn_cursor.webp", L::kSkinButtons[0], 2);
    addButton(panel, "common/btn_close.webp", L::kSkinClose,
              click_selector(MenuScene::onClick_PopClose), kPopSkin, 3);
}

bool MenuScene::onClick_SkinChoice(TouchSprite* sender, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                                   bool inside) {
    if (m_shownPop != kPopSkin) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    m_skinCursor->setPosition(sender->getPosition());
    menu::storeSkin(*AppManager::sharedAppManager(), tag);
    Json::Value v(Json::objectValue);
    v["name"] = "skin";
    v["value"] = tag;
    menu::trace("option", v);
    return true;
}

// [Starting grade]

void MenuScene::buildStartGradePopup() {
    m_startGradeBuilt = true;
    e2d::Sprite* panel =
        play::addFrameSprite(this, "nopolygon/popup_panel.webp", L::kStartGradePanel, L::kPopupZ);
    panel->setVisible(false);
    m_pops[kPopStartGrade] = panel;
    play::addFrameSprite(panel, "common/popup_txt_startgrade.webp", L::kStartGradeText);
    const SEL_ClickHandler choose = click_selector(MenuScene::onClick_StartGrade);
    addButton(panel, "common/grade_img_00.webp", L::kStartGradeButtons[0], choose,
              menu::kStartingGrades[0]);
    addButton(panel, "common/grade_img_04.webp", L::kStartGradeButtons[1], choose,
              menu::kStartingGrades[1]);
}

bool MenuScene::onClick_StartGrade(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                                   bool inside) {
    if (m_shownPop != kPopStartGrade) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    menu::chooseStartingGrade(*AppManager::sharedAppManager(), tag);
    Json::Value v(Json::objectValue);
    v["grade"] = tag;
    menu::trace("start_grade", v);
    setInputEnabled(true);
    hidePop();
    refresh_ui();
    return true;
}

// [Exit]

void MenuScene::openExitPopup() {
    PopLayer* pop = picturePopup("common/popup_txt_exit.webp");
    if (pop == nullptr) return;
    pop->addYesBtnFrame("common/btn_yes.webp", L::kPopupYes.x, L::kPopupYes.y, this,
                        callfunc_selector(MenuScene::OnClick_ExitYes));
    pop->addNoBtnFrame("common/btn_no.webp", L::kPopupNo.x, L::kPopupNo.y, this,
                       callfunc_selector(MenuScene::OnClick_ExitNo));
    pop->addOkBtnFrame("common/popup_btn_moregame.webp", L::kPopupMoreGames.x, L::kPopupMoreGames.y,
                       this, callfunc_selector(MenuScene::OnClick_ExitMoreGames));
    pop->setHideClickFunc(this, callfunc_selector(MenuScene::OnClick_ExitNo));
    pop->setNoClickFunc(this, callfunc_selector(MenuScene::OnClick_ExitNo));
    m_exitPopupOpen = true;
    addLayer(pop, true, L::kModalZ);
    janggi::host::Host& host = janggi::host::Host::getInstance();
    host.showMidAd(0);
    host.hideAd();
    ui::playSound("POP_WARN");
    host.igaworksendsession();
    menu::trace("popup_open", named("exit"));
}

void MenuScene::OnClick_ExitYes() {
    menu::trace("popup_close", named("exit"));
    menu::traceAction("quit");
    m_exitPopupOpen = false;
    AppManager::sharedAppManager()->endEngine();
}

void MenuScene::OnClick_ExitNo() {
    if (!m_exitPopupOpen) return;
    m_exitPopupOpen = false;
    janggi::host::Host::getInstance().hideMidAd();
    menu::trace("popup_close", named("exit"));
}

void MenuScene::OnClick_ExitMoreGames() {
    janggi::host::Host::getInstance().sendTrackerInfo("MENU", "MAINMENU", "SELECT", "END_CALLSHOP",
                                                      1);
    OnClick_ExitNo();
    openMoreGames();
}

void MenuScene::openMoreGames() {
    // No related-apps feed runs on this build: the maker's store page opens.
    menu::traceAction("more_games");
    janggi::host::Host::getInstance().goGoogleVelkor();
}

// [Record reset]

void MenuScene::openResetPopup() {
    PopLayer* pop = picturePopup("common/popup_txt_reset.webp");
    if (pop == nullptr) return;
    pop->addYesBtnFrame("common/btn_yes.webp", L::kPopupYes.x, L::kPopupYes.y, this,
                        callfunc_selector(MenuScene::OnClick_ResetYes));
    pop->addNoBtnFrame("common/btn_no.webp", L::kPopupNo.x, L::kPopupNo.y, this,
                       callfunc_selector(MenuScene::OnClick_ResetNo));
    pop->hide_Back_Btn();
    addLayer(pop, true, L::kModalZ);
    ui::playSound("POP_WARN");
    menu::trace("popup_open", named("reset"));
}

void MenuScene::OnClick_ResetNo() { menu::trace("popup_close", named("reset")); }

void MenuScene::OnClick_ResetYes() {
    menu::trace("popup_close", named("reset"));
    AppManager* app = AppManager::sharedAppManager();
    if (!app->getSaveData().getReviewClicked()) {
        doRecordReset();
        return;
    }
    // A full-screen ad first; the reset follows under a cover that takes every
    // touch meanwhile.
    setInputEnabled(false);
    auto* cover = e2d::LayerColor::create(e2d::Color4B{0, 0, 0, 0}, 720.0f, 1280.0f);
    VkLayer* swallow = VkLayer::create();
    swallow->addChild(cover);
    addLayer(swallow, true, L::kModalZ + 1);
    janggi::host::Host::getInstance().showFullAd();
    scheduleOnce(
        [this, swallow](float) {
            removeLayer(swallow);
            setInputEnabled(true);
            doRecordReset();
        },
        0.5f, "record_reset");
}

void MenuScene::doRecordReset() {
    if (m_optionsOpen) closeOptions();
    menu::resetRecord(*AppManager::sharedAppManager());
    menu::traceAction("record_reset");
    refresh_ui();
    entryCheck();
}

// [Review prompt]

void MenuScene::runReviewCheck() {
    if (!menu::takeReviewPrompt(*AppManager::sharedAppManager())) return;
    PopLayer* pop = picturePopup("common/popup_txt_review.webp");
    if (pop == nullptr) return;
    pop->addYesBtnFrame("menuui/popup_btn_review0.webp", L::kPopupYes.x, L::kPopupYes.y, this,
                        callfunc_selector(MenuScene::OnClick_ReviewYes));
    pop->addNoBtnFrame("menuui/popup_btn_review1.webp", L::kPopupNo.x, L::kPopupNo.y, this,
                       callfunc_selector(MenuScene::OnClick_ReviewLater));
    pop->hide_Back_Btn();
    addLayer(pop, true, L::kModalZ);
    ui::playSound("POP_WARN");
    menu::trace("popup_open", named("review"));
}

void MenuScene::OnClick_ReviewYes() {
    menu::trace("popup_close", named("review"));
    menu::acceptReview(*AppManager::sharedAppManager());
    janggi::host::Host::getInstance().goMarketApp(4, Logo::kAppId);
}

void MenuScene::OnClick_ReviewLater() {
    menu::trace("popup_close", named("review"));
    entryCheck();
}

// [Gift notice]

void MenuScene::showGiftNotice() {
    m_giftShown = true;
    AppManager* app = AppManager::sharedAppManager();
    const std::int64_t amount = menu::takeGift(*app);
    PopLayer* pop = PopLayer::create();
    if (pop == nullptr) return;
    if (amount >= 1) {
        char text[160];
        std::snprintf(text, sizeof text, "%lld Gold!! \n %s", static_cast<long long>(amount),
                      ui::getString("giftreceived").c_str());
        pop->setMessage(text);
    }
    if (e2d::Sprite* plate = e2d::Sprite::createWithSpriteFrameName("common/blank.webp")) {
        auto* label = e2d::Label::createWithBMFont("fonts/vkarial.fnt", "Gift ");
        label->setScale(0.8125f);
        label->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
        plate->addChild(label);
        pop->setBackground(plate, L::kGiftPlate.x / L::kPopupWidth,
                           L::kGiftPlate.y / L::kPopupHeight);
    }
    pop->addYesBtnFrame("common/btn_yes.webp", L::kGiftYes.x, L::kGiftYes.y, this,
                        callfunc_selector(MenuScene::OnClick_GiftOk));
    pop->hide_Back_Btn();
    addLayer(pop, true, L::kModalZ);
    Json::Value v = named("gift");
    v["amount"] = static_cast<Json::Int64>(amount);
    menu::trace("popup_open", v);
}

void MenuScene::OnClick_GiftOk() {
    m_giftShown = false;
    menu::trace("popup_close", named("gift"));
    refresh_ui();
    entryCheck();
}

// [Consent]

void MenuScene::openConsentPopup() {
    PopLayer* pop = PopLayer::create();
    if (pop == nullptr) return;
    pop->setPopSize(L::kConsentWidth, L::kConsentHeight);
    e2d::Node* panel = pop->getPanel();
    play::addFrameSprite(panel, "gdpr/title_gdpr.webp", L::kConsentTitle, PopLayer::kBackgroundZ);
    play::addFrameSprite(panel, "gdpr/content_gdpr.webp", L::kConsentText, PopLayer::kBackgroundZ);
    pop->addOkBtnFrame("gdpr/learnmore.webp", L::kConsentLearnMore.x, L::kConsentLearnMore.y, this,
                       callfunc_selector(MenuScene::OnClick_ConsentLearnMore));
    pop->addYesBtnFrame("gdpr/bt_agree_b.webp", L::kConsentAgree.x, L::kConsentAgree.y, this,
                        callfunc_selector(MenuScene::OnClick_ConsentAgree));
    pop->addNoBtnFrame("gdpr/bt_disagree.webp", L::kConsentDisagree.x, L::kConsentDisagree.y, this,
                       callfunc_selector(MenuScene::OnClick_ConsentDisagree));
    addLayer(pop, true, L::kModalZ);
    menu::trace("popup_open", named("consent"));
}

void MenuScene::OnClick_ConsentAgree() {
    e2d::SettingsStore& store = e2d::SettingsStore::getInstance();
    store.setBool("GDPR_AGREE", true);
    store.setBool("GDPR_CHECK_ON", true);
    store.flush();
    Json::Value v(Json::objectValue);
    v["name"] = "consent";
    v["value"] = true;
    menu::trace("option", v);
}

void MenuScene::OnClick_ConsentDisagree() {
    e2d::SettingsStore& store = e2d::SettingsStore::getInstance();
    store.setBool("GDPR_AGREE", false);
    store.setBool("GDPR_CHECK_ON", true);
    store.flush();
    Json::Value v(Json::objectValue);
    v["name"] = "consent";
    v["value"] = false;
    menu::trace("option", v);
}

void MenuScene::OnClick_ConsentLearnMore() {
    const std::string url = menu::supportUrl(VarList::get("SVR_LANGUAGE"));
    Json::Value v(Json::objectValue);
    v["url"] = url;
    menu::traceAction("consent_learn_more", v);
    janggi::host::Host::getInstance().gdpr_openUrl(url);
}
