#include "shell/Logo.h"

#include "Director.h"
#include "Sprite.h"
#include "SpriteFrameCache.h"
#include "host/Host.h"
#include "shell/AppManager.h"
#include "shell/LoadingLayer.h"
#include "util/Log.h"
#include "web/VersionCheckManager.h"

namespace {

constexpr const char* kTimerKey = "logoTimer";
constexpr const char* kLogoSheet = "logo.plist";
constexpr const char* kLogoFrame = "logo/logo_m.webp";
constexpr float kTimerInterval = 0.5f;
constexpr float kHoldSeconds = 3.1f;
constexpr float kNoAnswerSeconds = 3.0f;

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
    if (!e2d::Layer::init()) return false;
    auto& frames = e2d::SpriteFrameCache::getInstance();
    if (!frames.isSpriteFramesWithFileLoaded(kLogoSheet))
        frames.addSpriteFramesWithFile(kLogoSheet);
    VersionCheckManager::getInstance()->connect_cdn(kAppId, kBuildNumber);

    e2d::Director& director = e2d::Director::getInstance();
    const e2d::Vec2 origin = director.getVisibleOrigin();
    const e2d::Size visible = director.getVisibleSize();
    const e2d::Vec2 centre{origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f};

    e2d::LayerColor* white = e2d::LayerColor::create(e2d::Color4B{255, 255, 255, 255}, 720, 1280);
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
    e2d::Layer::onEnterTransitionDidFinish();
    schedule([this](float dt) { onTimer(dt); }, kTimerInterval, kTimerKey);
}

void Logo::onExitTransitionDidStart() {
    unschedule(kTimerKey);
    e2d::Layer::onExitTransitionDidStart();
}

void Logo::onTimer(float dt) {
    m_elapsed += dt;
    VersionCheckManager* check = VersionCheckManager::getInstance();
    if (check->isVersionCheckDone() && !check->isVersionCheckOk()) {
        if (!check->isVersionCheckEnd()) {
            check->setVersionCheckEnd(true);
            showUpdatePopup();
        }
        return;
    }
    if (check->isVersionCheckDone() && !m_continued && m_elapsed >= kHoldSeconds) {
        m_continued = true;
        AppManager::sharedAppManager()->getLoadingLayer()->loadScene(this, LoadingLayer::kKindMenu);
        return;
    }
    if (!check->isVersionCheckDone() && !m_continued && m_elapsed >= kNoAnswerSeconds) {
        m_continued = true;
        showErrorPopup();
    }
}

void Logo::showUpdatePopup() {
    Json::Value fields(Json::objectValue);
    fields["message"] = "versionerror_update";
    AppManager::trace("popup_open", fields);
}

void Logo::showErrorPopup() {
    Json::Value fields(Json::objectValue);
    fields["message"] = "error";
    AppManager::trace("popup_open", fields);
}
