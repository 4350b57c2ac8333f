/*
 * Plays the change between two scenes as a scene of its own that holds a reference to both.
 * initWithDuration takes the Director's running scene as the outgoing one, onEnter starts the
 * clock and switches event dispatch off, update adds up frame time, and finish hands over to the
 * incoming scene. onExit then completes the notifications and switches events on again.
 * TransitionFade overrides only the drawing, with progress() as its clock.
 */
#include "engine2d/scene/Transition.h"

#include <algorithm>
#include <cmath>

#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/EventDispatcher.h"

namespace e2d {

TransitionScene::~TransitionScene() {
    if (in_ != nullptr) in_->release();
    if (out_ != nullptr) out_->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (scene == nullptr || !Scene::init()) return false;
    duration_ = std::max(0.0f, duration);
    in_ = scene;
    in_->retain();
    out_ = Director::getInstance().getRunningScene();
    // Replacing a scene by itself leaves no outgoing scene, so it is not sent exit calls as well
    // as enter calls.
    if (out_ == in_) out_ = nullptr;
    if (out_ != nullptr) out_->retain();
    return true;
}

float TransitionScene::progress() const {
    if (duration_ <= 0.0f) return 1.0f;
    return static_cast<float>(std::min(1.0, elapsed_ / double{duration_}));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance().getEventDispatcher().setEnabled(false);
    if (out_ != nullptr) out_->onExitTransitionDidStart();
    in_->onEnter();
    elapsed_ = 0.0;
    finished_ = false;
    scheduleUpdate();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance().getEventDispatcher().setEnabled(true);
    if (out_ != nullptr) out_->onExit();
    in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (out_ != nullptr && Director::getInstance().isSendCleanupToScene()) out_->cleanup();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += double{dt};
    // The small margin absorbs rounding in the summed frame times, so a total just short of the
    // duration does not cost another frame.
    if (elapsed_ + 1e-6 >= double{duration_}) finish();
}

void TransitionScene::finish() {
    finished_ = true;
    unscheduleUpdate();
    Director::getInstance().replaceScene(in_);
}

void TransitionScene::visit(RenderQueue& queue, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    drawTransition(queue, parentTransform * getNodeToParentTransform());
}

void TransitionScene::drawTransition(RenderQueue& queue, const AffineTransform& transform) {
    (void)transform;
    in_->visit(queue, AffineTransform::identity());
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::black());
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* fade = new TransitionFade();
    if (!fade->initWithDuration(duration, scene)) {
        fade->release();
        return nullptr;
    }
    fade->overlay_ = LayerColor::create(Color4B{color.r, color.g, color.b, 0});
    // The fade needs its own reference, since drawTransition uses the overlay in each frame and
    // the destructor gives it back.
    fade->overlay_->retain();
    fade->autorelease();
    return fade;
}

TransitionFade::~TransitionFade() {
    if (overlay_ != nullptr) overlay_->release();
}

void TransitionFade::drawTransition(RenderQueue& queue, const AffineTransform&) {
    const float t = progress();
    Scene* shown = t < 0.5f ? getOutScene() : getInScene();
    // Opaque at the midpoint, clear at both ends.
    const float cover = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
    // Without an outgoing scene the first half shows the overlay alone.
    if (shown != nullptr) shown->visit(queue, AffineTransform::identity());
    // At t = 0.25 and again at 0.75 cover is 0.5, which gives an opacity of 128.
    overlay_->setOpacity(
        static_cast<std::uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255.0f)));
    overlay_->visit(queue, AffineTransform::identity());
}

}  // namespace e2d
