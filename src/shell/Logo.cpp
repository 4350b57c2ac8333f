/*
 * Shows the logo, asks the version check about this build and decides on a 0.5 s timer what
 * follows. init sends the question, the end of the enter transition starts the prefetch and the
 * timer, and onTimer picks the menu, the update popup or the error popup. m_continued lets the
 * menu or the error popup be chosen once; the update popup is held to one showing by a flag in
 * VersionCheckManager. The popup buttons lead back to onUpdate and onQuit.
 */
#include "shell/Logo.h"

#include "base/Log.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "host/Host.h"
#include "shell/AppManager.h"
#include "shell/LoadingLayer.h"
#include "ui/PopLayer.h"
#include "ui/UiServices.h"
#include "web/VersionCheckManager.h"

namespace {

constexpr const char* kTimerKey = "logoTimer";
constexpr const char* kLogoSheet = "logo.plist";
constexpr const char* kLogoFrame = "logo/logo_m.webp";
constexpr float kTimerInterval = 0.5f;
// Tested only on timer ticks: with exact 0.5 s ticks the hold ends on the seventh, at 3.5 s, while
// the 3.0 s limit for an answer is met on the sixth.
constexpr float kHoldSeconds = 3.1f;
constexpr float kNoAnswerSeconds = 3.0f;
// The popups' buttons, in panel coordinates.
constexpr const char* kYesFrame = "common/btn_yes.webp";
constexpr const char* kNoFrame = "common/btn_no.webp";
constexpr float kButtonY = 107.0f;

}  // namespace

e2d::Scene* Logo::scene() {
    e2d::Scene* scene = e2d::Scene::create();
    if (Logo* layer = Logo::create()) scene->addChild(layer);
    return scene;
}

Logo* Logo::create() {
    auto* layer = new Logo();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Logo::init() {
    if (!VkLayer::init()) return false;
    auto& frames = e2d::SpriteFrameCache::getInstance();
    // Entering the logo again reuses a sheet that is still loaded.
    if (!frames.isSpriteFramesWithFileLoaded(kLogoSheet))
        frames.addSpriteFramesWithFile(kLogoSheet);
    // Asked here rather than when the timer starts, so the enter transition already counts as
    // waiting time on top of the 3 s.
    VersionCheckManager::getInstance()->connect_cdn(kAppId, kBuildNumber);

    e2d::Director& director = e2d::Director::getInstance();
    const e2d::Vec2 origin = director.getVisibleOrigin();
    const e2d::Size visible = director.getVisibleSize();
    const e2d::Vec2 centre{origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f};

    e2d::LayerColor* white = e2d::LayerColor::create(e2d::Color4B{255, 255, 255, 255}, 720, 1280);
    // The position is meant as the layer's middle, so its anchor has to be honoured and set to the
    // centre.
    white->setIgnoreAnchorPointForPosition(false);
    white->setAnchorPoint(e2d::Vec2{0.5f, 0.5f});
    white->setPosition(centre);
    addChild(white);
    if (e2d::Sprite* logo = e2d::Sprite::createWithSpriteFrameName(kLogoFrame)) {
        logo->setPosition(centre);
        addChild(logo);
    }
    auto& host = janggi::host::Host::getInstance();
    host.sendTrackerScreenInfo("LOGO");
    host.sendScreenname("LOGO");
    return true;
}

void Logo::onEnterTransitionDidFinish() {
    VkLayer::onEnterTransitionDidFinish();
    // The logo stays at least 3.1 s: time to decode the menu's sheets.
    AppManager::sharedAppManager()->prefetchResource(1);
    schedule([this](float dt) { onTimer(dt); }, kTimerInterval, kTimerKey);
}

void Logo::onExitTransitionDidStart() {
    // Stops the decisions as soon as the scene starts to leave, so no popup can open during the
    // fade.
    unschedule(kTimerKey);
    VkLayer::onExitTransitionDidStart();
}

void Logo::onTimer(float dt) {
    m_elapsed += dt;
    VersionCheckManager* check = VersionCheckManager::getInstance();
    // A refused build returns from here on each tick, so it never reaches the branch that opens
    // the menu, however long the logo stays.
    if (check->isVersionCheckDone() && !check->isVersionCheckOk()) {
        if (!check->isVersionCheckEnd()) {
            check->setVersionCheckEnd(true);
            showUpdatePopup();
        }
        return;
    }
    // m_continued also shuts this branch after the error popup: an approval that arrives late does
    // not pull the player into the menu.
    if (check->isVersionCheckDone() && !m_continued && m_elapsed >= kHoldSeconds) {
        m_continued = true;
        setInputEnabled(false);
        // The related-apps page is not offered on the desktop; the menu follows.
        AppManager::sharedAppManager()->getLoadingLayer()->loadScene(this, LoadingLayer::kKindMenu);
        return;
    }
    // An answer that cannot be read counts as none: the check stays undone and this branch ends
    // the wait.
    if (!check->isVersionCheckDone() && !m_continued && m_elapsed >= kNoAnswerSeconds) {
        m_continued = true;
        showErrorPopup();
    }
}

void Logo::showUpdatePopup() {
    PopLayer* popup = PopLayer::create();
    popup->setMessageKey("versionerror_update");
    popup->setMessageColor(e2d::Color3B{255, 255, 255});
    popup->hide_Back_Btn();
    const float width = popup->getPopWidth();
    // The two buttons sit at three quarters and one quarter of the panel: on a width of 600, at
    // 450 and 150.
    popup->addYesBtnFrame(kYesFrame, width * 3.0f / 4.0f, kButtonY, this,
                          callfunc_selector(Logo::onUpdate));
    popup->addNoBtnFrame(kNoFrame, width / 4.0f, kButtonY, this, callfunc_selector(Logo::onQuit));
    addLayer(popup, true, 0);
    ui::playSound("POP_WARN");
}

void Logo::showErrorPopup() {
    PopLayer* popup = PopLayer::create();
    popup->setMessageKey("error");
    popup->setMessageColor(e2d::Color3B{255, 255, 255});
    popup->hide_Back_Btn();
    // A single button, so it takes the middle; it borrows the yes picture but quits.
    popup->addOkBtnFrame(kYesFrame, popup->getPopWidth() / 2.0f, kButtonY, this,
                         callfunc_selector(Logo::onQuit));
    addLayer(popup, true, 0);
    ui::playSound("POP_WARN");
}

void Logo::onUpdate() {
    janggi::host::Host::getInstance().goUpdate(4, VersionCheckManager::getInstance()->getAppId());
}

void Logo::onQuit() { e2d::Director::getInstance().end(); }
