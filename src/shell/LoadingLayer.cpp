/*
 * Runs a change of scene as a small state machine. loadScene hangs the layer on the caller's layer
 * and starts the load, a poll every 0.1 s looks for its end, and then either finish replaces the
 * scene or the time limit takes the layer down. Both ways out set m_kind back to kKindNone,
 * without which a later request for the same kind would be ignored. One layer object serves
 * repeated requests, so loadScene and startLoading reset its flags and clock.
 */
#include "shell/LoadingLayer.h"

#include "base/Log.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/EventListener.h"
#include "engine2d/scene/Sprite.h"
#include "shell/AppManager.h"

namespace {

constexpr const char* kPollKey = "loadingPoll";
constexpr const char* kSpinnerFrame = "common/loading.webp";
constexpr e2d::Vec2 kSpinnerPosition{360.0f, 640.0f};
// As the alpha of the black layer, 196 of 255 lets about 23 % of the screen below show through.
constexpr std::uint8_t kDimOpacity = 196;
constexpr float kPollInterval = 0.1f;
constexpr float kGiveUpSeconds = 60.0f;
constexpr float kFadeSeconds = 0.5f;

}  // namespace

LoadingLayer* LoadingLayer::create() {
    auto* layer = new LoadingLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LoadingLayer::init() {
    if (!VkLayer::init(e2d::Color4B{0, 0, 0, kDimOpacity})) return false;
    if (AppManager* app = AppManager::peekSharedAppManager()) {
        setScale(app->getFullScreenScaleFactorX(), app->getFullScreenScaleFactorY());
    }
    return true;
}

std::string LoadingLayer::sceneNameOf(int kind) {
    if (kind == kKindMenu) return "MenuScene";
    if (kind == kKindPlay) return "PlayScene";
    return {};
}

void LoadingLayer::loadScene(VkLayer* from, int kind) {
    // A different kind passes even in the middle of a load: the target, the flags and the clock
    // then start over.
    if (kind == m_kind || from == nullptr) return;
    // Created on first use and kept. If the frame is missing, loading goes on without a spinner
    // and the next request tries again.
    if (m_spinner == nullptr) {
        m_spinner = e2d::Sprite::createWithSpriteFrameName(kSpinnerFrame);
        if (m_spinner != nullptr) {
            m_spinner->setOpacity(kDimOpacity);
            m_spinner->setPosition(kSpinnerPosition);
            addChild(m_spinner);
        }
    }
    if (m_spinner != nullptr) {
        // Without this, a restarted load would add a second endless rotation to the first.
        m_spinner->stopAllActions();
        m_spinner->runAction(e2d::RepeatForever::create(e2d::RotateBy::create(1.0f, -360.0f)));
    }
    // A restart on the same owner skips this, so the layer is not stacked on it twice.
    if (m_owner != from) {
        removeFromOwner();
        m_owner = from;
        from->addLayer(this, true, 0);
    }
    m_finished = false;
    m_stopped = false;
    m_kind = kind;
    Json::Value fields(Json::objectValue);
    fields["target"] = sceneNameOf(kind);
    AppManager::trace("loading", fields);
    startLoading();
}

void LoadingLayer::startLoading() {
    m_elapsed = 0.0f;
    unschedule(kPollKey);
    m_sheetsLoaded = false;
    AppManager::sharedAppManager()->loadResource(m_kind == kKindPlay ? 2 : 1);
    schedule([this](float dt) { poll(dt); }, kPollInterval, kPollKey);
}

void LoadingLayer::poll(float dt) {
    if (m_stopped) return;
    if (AppManager::sharedAppManager()->checkLoadResourceEnd()) m_sheetsLoaded = true;
    if (m_sheetsLoaded) {
        unschedule(kPollKey);
        m_stopped = true;
        setInputEnabled(true);
        finish();
        return;
    }
    // Touches wait while loading; the back key still reaches the layer.
    if (getTouchListener() != nullptr) getTouchListener()->setEnabled(false);
    m_elapsed += dt;
    // The limit counts the time passed to the polls, and starts again from zero with each
    // startLoading.
    if (m_elapsed > kGiveUpSeconds) {
        unschedule(kPollKey);
        m_stopped = true;
        JLOG_WARN("loading", "the sprite sheets did not load in %.0f s", double{kGiveUpSeconds});
        m_kind = kKindNone;
        removeFromOwner();
    }
}

void LoadingLayer::finish() {
    if (m_finished) return;
    m_finished = true;
    // Copied because m_kind is reset before the scene name is looked up.
    const int kind = m_kind;
    // This layer is retained by the manager, so leaving its owner keeps it alive.
    removeFromOwner();
    m_kind = kKindNone;
    AppManager::replaceScene(sceneNameOf(kind), kFadeSeconds);
}

void LoadingLayer::removeFromOwner() {
    VkLayer* owner = m_owner;
    m_owner = nullptr;
    // An owner that went away has let go of this layer already.
    if (owner != nullptr && getParent() == owner) owner->removeLayer(this);
}
