/*
 * Builds two kinds of popup. The help, record, skin and starting-grade popups are nodes made once,
 * hidden, and entered in m_pops; their click handlers act only while m_shownPop names their own
 * popup and guardClick lets the click through. The exit, reset, review, gift and consent popups
 * are new PopLayers for each opening, pushed at the modal z-order, whose buttons call back into
 * the scene. Several of those answers end in entryCheck, which carries on with the menu's entry
 * steps, so state has to be updated before it is called.
 */
#include <cstdint>
#include <cstdio>

#include "engine2d/label/Label.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/settings/SettingsStore.h"
#include "menu/GradePanel.h"
#include "menu/MenuLayout.h"
#include "menu/MenuLinks.h"
#include "menu/MenuRecord.h"
#include "menu/MenuScene.h"
#include "menu/MenuTrace.h"
#include "shell/AppManagerCore.h"
#include "ui/FrameSprite.h"
#include "ui/PopLayer.h"
#include "ui/UiServices.h"

// The menu's other popups: help pages, record information, skin choice,
// starting grade (popups 2, 3, 7, 8, shown over the menu's backdrop), and the
// confirmations and notices pushed as modal popups: exit, record reset,
// review prompt, gift notice and consent.

namespace {

namespace L = menu::layout;

// Out of 255, so about a third of full strength.
constexpr std::uint8_t kDimmedArrowOpacity = 90;

// The usual payload of a popup trace; showGiftNotice adds the amount to it.
Json::Value named(const char* name) {
    Json::Value v(Json::objectValue);
    v["name"] = name;
    return v;
}

// A 584 x 413 popup whose message is a picture.
PopLayer* picturePopup(const char* text) {
    PopLayer* pop = PopLayer::create();
    if (pop == nullptr) return nullptr;
    // setBackground takes the position as fractions of the panel: 292 / 584 = 0.5 across and 250 /
    // 413, about 0.61, up. If the frame is missing, the popup is still returned, just without its
    // picture.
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
    e2d::Sprite* board = ui::addFrameSprite(root, "bg/setting_board.webp", L::kHelpBoard);
    m_helpImage = e2d::Sprite::create("help/help_img_page0.webp");
    // An empty sprite stands in when the first page cannot be loaded, because showHelpPage uses
    // m_helpImage without a null check.
    if (m_helpImage == nullptr) m_helpImage = e2d::Sprite::create();
    m_helpImage->setPosition(L::kHelpPage);
    root->addChild(m_helpImage, 1);
    // The arrows and the close button are children of the board, so their positions count from the
    // board's corner and not from the screen's.
    m_helpPrev = ui::frameButton(board, "menuui/help_btn_pagearrow.webp", L::kHelpPrevArrow, this,
                                 help, kTagHelpPrev, 2);
    m_helpNext = ui::frameButton(board, "menuui/help_btn_pagearrow.webp", L::kHelpNextArrow, this,
                                 help, kTagHelpNext, 2);
    // Both arrows use the same picture; half a turn makes this one point the other way.
    if (m_helpNext != nullptr) m_helpNext->setRotation(180.0f);
    // onClick_Help closes the popup for any tag that is not an arrow's, so this tag has to stay
    // different from both.
    ui::frameButton(board, "common/btn_close.webp", L::kHelpClose, this, help, 0, 2);
}

void MenuScene::showHelpPage(int page) {
    // A step of 0 puts a page number given directly through the same rule as the arrows' steps.
    m_helpPage = menu::stepHelpPage(page, 0);
    char file[48];
    std::snprintf(file, sizeof file, "help/help_img_page%d.webp", m_helpPage);
    // The new sprite serves only to load the page. The shown sprite takes over its texture and
    // also its rectangle, since pages may differ in size; if loading fails, the picture before
    // stays.
    if (e2d::Sprite* next = e2d::Sprite::create(file)) {
        m_helpImage->setTexture(next->getTexture());
        m_helpImage->setTextureRect(next->getTextureRect());
    }
    // An arrow that leads nowhere from this page is dimmed.
    const bool hasPrev = m_helpPage > 0;
    const bool hasNext = m_helpPage < menu::kHelpPages - 1;
    // Only the look changes: nothing here disables the dimmed arrow, and its tap still goes
    // through stepHelpPage.
    if (m_helpPrev != nullptr) m_helpPrev->setOpacity(hasPrev ? 255 : kDimmedArrowOpacity);
    if (m_helpNext != nullptr) m_helpNext->setOpacity(hasNext ? 255 : kDimmedArrowOpacity);
    Json::Value v(Json::objectValue);
    v["page"] = m_helpPage;
    v["prev"] = hasPrev;
    v["next"] = hasNext;
    trace("help_page", v);
}

bool MenuScene::onClick_Help(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                             bool inside) {
    // A touch meant for another popup is left alone.
    if (m_shownPop != kPopHelp) return false;
    const ClickGuard g = guardClick(this, id, inside);
    // Only Perform acts on the click. Track returns true without doing anything yet, and any other
    // result returns false. The skin and grade handlers follow the same pattern.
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
        ui::addFrameSprite(this, "menu/gradepanel.webp", L::kRecordInfoPanel, L::kPopupZ);
    panel->setVisible(false);
    m_pops[kPopRecordInfo] = panel;
    m_gradeCursor = ui::addFrameSprite(panel, "menuui/gradepanel_img_cursor.webp", {102, 133}, 1);
    // The tag names the popup for the shared close handler, which the skin popup uses as well.
    ui::frameButton(panel, "common/btn_close.webp", L::kRecordInfoClose, this,
                    click_selector(MenuScene::onClick_PopClose), kPopRecordInfo, 2);
}

// [Skin]

void MenuScene::buildSkinPopup() {
    m_skinBuilt = true;
    e2d::Sprite* panel =
        ui::addFrameSprite(this, "menu/skinselect_panel.webp", L::kSkinPanel, L::kPopupZ);
    panel->setVisible(false);
    m_pops[kPopSkin] = panel;
    // k is the frame number, the button's slot and its tag at once, and the tag is what gets
    // stored as the skin. For k = 4 that is skinselect_btn_4.webp at (345, 180) with tag 4, so the
    // order of kSkinButtons must match the frames.
    for (int k = 0; k < 6; ++k) {
        char frame[48];
        std::snprintf(frame, sizeof frame, "menuui/skinselect_btn_%d.webp", k);
        m_skinButtons[static_cast<std::size_t>(k)] =
            ui::frameButton(panel, frame, L::kSkinButtons[k], this,
                            click_selector(MenuScene::onClick_SkinChoice), k, 1);
    }
    // Drawn at z 2, above the buttons at z 1, and placed on skin 0 until it is moved.
    m_skinCursor =
        ui::addFrameSprite(panel, "menuui/skinselect_btn_cursor.webp", L::kSkinButtons[0], 2);
    ui::frameButton(panel, "common/btn_close.webp", L::kSkinClose, this,
                    click_selector(MenuScene::onClick_PopClose), kPopSkin, 3);
}

bool MenuScene::onClick_SkinChoice(TouchSprite* sender, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                                   bool inside) {
    if (m_shownPop != kPopSkin) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    // Button and cursor are children of the same panel, so the position can be copied as it is.
    // The popup stays open after a choice, which lets the player try several skins.
    m_skinCursor->setPosition(sender->getPosition());
    menu::storeSkin(*m_env.app, tag);
    Json::Value v(Json::objectValue);
    v["name"] = "skin";
    v["value"] = tag;
    trace("option", v);
    return true;
}

// [Starting grade]

void MenuScene::buildStartGradePopup() {
    m_startGradeBuilt = true;
    e2d::Sprite* panel =
        ui::addFrameSprite(this, "nopolygon/popup_panel.webp", L::kStartGradePanel, L::kPopupZ);
    panel->setVisible(false);
    m_pops[kPopStartGrade] = panel;
    ui::addFrameSprite(panel, "common/popup_txt_startgrade.webp", L::kStartGradeText);
    const SEL_ClickHandler choose = click_selector(MenuScene::onClick_StartGrade);
    // The tag is the grade itself, not the button's index, so onClick_StartGrade can hand it
    // straight to chooseStartingGrade. There is no close button: the panel offers only the two
    // grades.
    ui::frameButton(panel, "common/grade_img_00.webp", L::kStartGradeButtons[0], this, choose,
                    menu::kStartingGrades[0], 1);
    ui::frameButton(panel, "common/grade_img_04.webp", L::kStartGradeButtons[1], this, choose,
                    menu::kStartingGrades[1], 1);
}

bool MenuScene::onClick_StartGrade(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID id, int tag,
                                   bool inside) {
    if (m_shownPop != kPopStartGrade) return false;
    const ClickGuard g = guardClick(this, id, inside);
    if (g != ClickGuard::Perform) return g == ClickGuard::Track;
    menu::chooseStartingGrade(*m_env.app, tag);
    Json::Value v(Json::objectValue);
    v["grade"] = tag;
    trace("start_grade", v);
    // The grade is already stored at this point, so refresh_ui below draws the menu with it.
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
    // OnClick_ExitNo is now registered three times: for the No button, for hiding and for the
    // no-click callback. One dismissal may therefore reach it more than once, which
    // m_exitPopupOpen catches.
    pop->setHideClickFunc(this, callfunc_selector(MenuScene::OnClick_ExitNo));
    pop->setNoClickFunc(this, callfunc_selector(MenuScene::OnClick_ExitNo));
    // Set before the popup is pushed, because OnClick_ExitNo ignores calls while it is false.
    m_exitPopupOpen = true;
    addLayer(pop, true, L::kModalZ);
    services().showMediumAd(0);
    services().hideBanner();
    ui::playSound("POP_WARN");
    services().reportSessionEnd();
    trace("popup_open", named("exit"));
}

void MenuScene::OnClick_ExitYes() {
    trace("popup_close", named("exit"));
    trace("menu", menu::menuAction("quit"));
    // Cleared so that a hide callback arriving later does not trace a second close.
    m_exitPopupOpen = false;
    if (m_env.quit) m_env.quit();
}

void MenuScene::OnClick_ExitNo() {
    // Lets only the first call through, so the ad is hidden and the close is traced once for each
    // opening.
    if (!m_exitPopupOpen) return;
    m_exitPopupOpen = false;
    services().hideMediumAd();
    trace("popup_close", named("exit"));
}

void MenuScene::OnClick_ExitMoreGames() {
    services().reportEvent("MENU", "MAINMENU", "SELECT", "END_CALLSHOP", 1);
    // Closing the exit popup's business first hides the ad and traces the close before the store
    // page opens.
    OnClick_ExitNo();
    openMoreGames();
}

void MenuScene::openMoreGames() {
    // No related-apps feed runs on this build: the maker's store page opens.
    trace("menu", menu::menuAction("more_games"));
    services().openMakerStore();
}

// [Record reset]

void MenuScene::openResetPopup() {
    // Opening this popup leaves the record as it is: Yes leads to the reset, No only writes the
    // trace.
    PopLayer* pop = picturePopup("common/popup_txt_reset.webp");
    if (pop == nullptr) return;
    pop->addYesBtnFrame("common/btn_yes.webp", L::kPopupYes.x, L::kPopupYes.y, this,
                        callfunc_selector(MenuScene::OnClick_ResetYes));
    pop->addNoBtnFrame("common/btn_no.webp", L::kPopupNo.x, L::kPopupNo.y, this,
                       callfunc_selector(MenuScene::OnClick_ResetNo));
    pop->hide_Back_Btn();
    addLayer(pop, true, L::kModalZ);
    ui::playSound("POP_WARN");
    trace("popup_open", named("reset"));
}

void MenuScene::OnClick_ResetNo() { trace("popup_close", named("reset")); }

void MenuScene::OnClick_ResetYes() {
    trace("popup_close", named("reset"));
    // Both ways end in doRecordReset: at once when this flag is false, otherwise half a second
    // later, behind the ad.
    if (!m_env.app->getSaveData().getReviewClicked()) {
        doRecordReset();
        return;
    }
    // A full-screen ad first; the reset follows under a cover that takes every
    // touch meanwhile.
    setInputEnabled(false);
    // Alpha 0 makes the cover invisible; it spans the whole 720 x 1280 design screen.
    auto* cover = e2d::LayerColor::create(e2d::Color4B{0, 0, 0, 0}, 720.0f, 1280.0f);
    VkLayer* swallow = VkLayer::create();
    swallow->addChild(cover);
    addLayer(swallow, true, L::kModalZ + 1);
    services().showFullAd();
    // The half second counts from the call to showFullAd, not from the moment the ad is closed.
    // swallow is captured as a plain pointer, so the layer has to stay on the stack until this
    // callback removes it.
    scheduleOnce(
        [this, swallow](float) {
            removeLayer(swallow);
            // Input comes back before the reset, so if entryCheck at the end of doRecordReset
            // changes the input state, that change is not overwritten.
            setInputEnabled(true);
            doRecordReset();
        },
        0.5f, "record_reset");
}

// The order matters: the record is reset first, then refresh_ui draws the new values, and
// entryCheck looks at the menu's state last.
void MenuScene::doRecordReset() {
    if (m_optionsOpen) closeOptions();
    menu::resetRecord(*m_env.app);
    trace("menu", menu::menuAction("record_reset"));
    refresh_ui();
    entryCheck();
}

// [Review prompt]

void MenuScene::runReviewCheck() {
    // When no prompt is due, this returns without a popup and without going on to entryCheck.
    if (!menu::takeReviewPrompt(*m_env.app)) return;
    PopLayer* pop = picturePopup("common/popup_txt_review.webp");
    if (pop == nullptr) return;
    pop->addYesBtnFrame("menuui/popup_btn_review0.webp", L::kPopupYes.x, L::kPopupYes.y, this,
                        callfunc_selector(MenuScene::OnClick_ReviewYes));
    pop->addNoBtnFrame("menuui/popup_btn_review1.webp", L::kPopupNo.x, L::kPopupNo.y, this,
                       callfunc_selector(MenuScene::OnClick_ReviewLater));
    pop->hide_Back_Btn();
    addLayer(pop, true, L::kModalZ);
    ui::playSound("POP_WARN");
    trace("popup_open", named("review"));
}

void MenuScene::OnClick_ReviewYes() {
    trace("popup_close", named("review"));
    // The acceptance is recorded before the store page opens, since that may take the player out
    // of the game.
    menu::acceptReview(*m_env.app);
    services().openStorePage();
}

void MenuScene::OnClick_ReviewLater() {
    trace("popup_close", named("review"));
    // Putting the review off continues the entry steps; accepting it does not.
    entryCheck();
}

// [Gift notice]

void MenuScene::showGiftNotice() {
    // Stays true until OnClick_GiftOk clears it.
    m_giftShown = true;
    const std::int64_t amount = menu::takeGift(*m_env.app);
    PopLayer* pop = PopLayer::create();
    if (pop == nullptr) return;
    // With an amount below 1 the popup still appears, only without a message.
    if (amount >= 1) {
        char text[160];
        // 500 gives "500 Gold!! ", a line break and then the translated text. The cast matches
        // %lld whatever type int64_t is on the platform, and snprintf cuts a long translation to
        // fit the buffer.
        std::snprintf(text, sizeof text, "%lld Gold!! \n %s", static_cast<long long>(amount),
                      ui::getString("giftreceived").c_str());
        pop->setMessage(text);
    }
    if (e2d::Sprite* plate = e2d::Sprite::createWithSpriteFrameName("common/blank.webp")) {
        auto* label = bitmapLabel("fonts/vkarial.fnt", "Gift ", 32);
        // Brings the size of 32 down to 26 (32 * 0.8125).
        label->setScale(0.8125f);
        // Half the plate's size is its centre, because the label is the plate's child.
        label->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
        plate->addChild(label);
        // As fractions of the panel: 292 / 584 = 0.5 across and 330 / 413, about 0.8, up.
        pop->setBackground(plate, L::kGiftPlate.x / L::kPopupWidth,
                           L::kGiftPlate.y / L::kPopupHeight);
    }
    pop->addYesBtnFrame("common/btn_yes.webp", L::kGiftYes.x, L::kGiftYes.y, this,
                        callfunc_selector(MenuScene::OnClick_GiftOk));
    pop->hide_Back_Btn();
    addLayer(pop, true, L::kModalZ);
    Json::Value v = named("gift");
    // The cast selects the 64-bit JSON integer, so a large amount is not narrowed.
    v["amount"] = static_cast<Json::Int64>(amount);
    trace("popup_open", v);
}

void MenuScene::OnClick_GiftOk() {
    // Cleared before entryCheck, so that the steps run from there do not find a gift still on
    // show.
    m_giftShown = false;
    trace("popup_close", named("gift"));
    refresh_ui();
    entryCheck();
}

// [Consent]

void MenuScene::openConsentPopup() {
    PopLayer* pop = PopLayer::create();
    if (pop == nullptr) return;
    // This popup is larger than the others, 640 x 640, and the kConsent positions are measured in
    // that size: x 320 is its middle.
    pop->setPopSize(L::kConsentWidth, L::kConsentHeight);
    e2d::Node* panel = pop->getPanel();
    // Title and text are two separate pictures, so they are put on the panel directly, at the
    // background's z-order, which keeps them behind the buttons.
    ui::addFrameSprite(panel, "gdpr/title_gdpr.webp", L::kConsentTitle, PopLayer::kBackgroundZ);
    ui::addFrameSprite(panel, "gdpr/content_gdpr.webp", L::kConsentText, PopLayer::kBackgroundZ);
    pop->addOkBtnFrame("gdpr/learnmore.webp", L::kConsentLearnMore.x, L::kConsentLearnMore.y, this,
                       callfunc_selector(MenuScene::OnClick_ConsentLearnMore));
    pop->addYesBtnFrame("gdpr/bt_agree_b.webp", L::kConsentAgree.x, L::kConsentAgree.y, this,
                        callfunc_selector(MenuScene::OnClick_ConsentAgree));
    pop->addNoBtnFrame("gdpr/bt_disagree.webp", L::kConsentDisagree.x, L::kConsentDisagree.y, this,
                       callfunc_selector(MenuScene::OnClick_ConsentDisagree));
    addLayer(pop, true, L::kModalZ);
    trace("popup_open", named("consent"));
}

void MenuScene::OnClick_ConsentAgree() {
    e2d::SettingsStore& store = e2d::SettingsStore::getInstance();
    store.setBool("GDPR_AGREE", true);
    // True for either answer: it records that the question was answered, while GDPR_AGREE holds
    // the answer. OnClick_ConsentDisagree must keep writing both keys too.
    store.setBool("GDPR_CHECK_ON", true);
    // Written out at once, so the answer is not lost if the game ends soon after.
    store.flush();
    Json::Value v(Json::objectValue);
    v["name"] = "consent";
    v["value"] = true;
    trace("option", v);
}

void MenuScene::OnClick_ConsentDisagree() {
    e2d::SettingsStore& store = e2d::SettingsStore::getInstance();
    store.setBool("GDPR_AGREE", false);
    store.setBool("GDPR_CHECK_ON", true);
    store.flush();
    Json::Value v(Json::objectValue);
    v["name"] = "consent";
    v["value"] = false;
    trace("option", v);
}

// Stores no answer, so both consent keys keep their values. The address is fetched once, which
// makes the traced one the same as the one opened.
void MenuScene::OnClick_ConsentLearnMore() {
    const std::string url = menu::supportUrl(language());
    Json::Value v(Json::objectValue);
    v["url"] = url;
    trace("menu", menu::menuAction("consent_learn_more", v));
    services().openConsentUrl(url);
}
