/*
 * Runs the engine's frame loop: each frame advances time, applies the queued scene change, then
 * draws the running scene through the view and the render device. Scene requests only edit stack_
 * and set next_; setNextScene() carries the change out inside step(). stack_ and running_ each
 * hold their own reference to a scene, while next_ holds none and relies on the stack. Teardown
 * goes through endNow(), whether end() or destroyInstance() asked for it.
 */
#include "engine2d/scene/Director.h"

// [SECTION] Instance and view  [SECTION] Scenes  [SECTION] Frames

#include <algorithm>
#include <chrono>

#include "engine2d/renderer/ShaderCache.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "engine2d/scene/Transition.h"

namespace e2d {
namespace {

Director*& instance() {
    static Director* director = nullptr;
    return director;
}

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;

}  // namespace

// [SECTION] Instance and view

Director& Director::getInstance() {
    if (instance() == nullptr) instance() = new Director();
    return *instance();
}

Director* Director::peekInstance() { return instance(); }

// Ends the scenes while instance() still returns this director, because exit and cleanup code may
// ask for it; clearing the pointer earlier would make getInstance() build a second one in the
// middle of teardown.
void Director::destroyInstance() {
    Director* director = instance();
    if (director == nullptr) return;
    director->endNow();
    AutoreleasePool::drain();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    ShaderCache::destroyInstance();
    AutoreleasePool::drain();
    instance() = nullptr;
    delete director;
}

Director::Director() {}

Director::~Director() {
    if (view_ != nullptr) view_->release();
}

void Director::setOpenGLView(GLView* view) {
    if (view == view_) return;
    if (view != nullptr) view->retain();
    if (view_ != nullptr) view_->release();
    view_ = view;
}

GLView* Director::getOpenGLView() {
    if (view_ == nullptr) {
        GLView* view = GLView::createHeadless(kDesignWidth, kDesignHeight);
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::ExactFit);
        setOpenGLView(view);
    }
    return view_;
}

void Director::setRenderDevice(RenderDevice* device) {
    device_ = device;
    RenderDevice::setCurrent(device_ != nullptr ? device_ : &headless_);
}

RenderDevice& Director::getRenderDevice() { return device_ != nullptr ? *device_ : headless_; }

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) animationInterval_ = seconds;
}

Size Director::getWinSize() { return getOpenGLView()->getDesignResolutionSize(); }
Size Director::getVisibleSize() { return getOpenGLView()->getVisibleSize(); }
Vec2 Director::getVisibleOrigin() { return getOpenGLView()->getVisibleOrigin(); }

// [SECTION] Scenes

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) return;
    assert(running_ == nullptr && stack_.empty() && "a scene runs already; use replaceScene");
    pushScene(scene);
    startAnimation();
}

// Swaps the top of the stack and leaves the scenes below alone. The scene on screen survives the
// release of its stack reference because running_ holds another, which setNextScene() needs to
// send the exit calls.
void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) return;
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == next_) return;
    scene->retain();
    if (next_ != nullptr) {
        // A scene that was waiting to run never will; forget it.
        if (next_->isRunning()) {
            next_->onExitTransitionDidStart();
            next_->onExit();
        }
        // next_ has no reference of its own, so cleanup has to come before the stack entry is
        // released below.
        next_->cleanup();
        next_ = nullptr;
    }
    stack_.back()->release();
    stack_.back() = scene;
    sendCleanupToScene_ = true;
    next_ = scene;
}

// The scene underneath keeps its stack reference and, as the flag is off, is not cleaned up when
// it exits, so popScene() can enter it again.
void Director::pushScene(Scene* scene) {
    if (scene == nullptr) return;
    scene->retain();
    sendCleanupToScene_ = false;
    stack_.push_back(scene);
    next_ = scene;
}

void Director::popScene() {
    if (stack_.empty()) return;
    stack_.back()->release();
    stack_.pop_back();
    if (stack_.empty()) {
        end();
        return;
    }
    sendCleanupToScene_ = true;
    next_ = stack_.back();
}

void Director::end() { endPending_ = true; }

void Director::pause() { paused_ = true; }

// Forgetting the timestamp makes the next mainLoop() step by animationInterval_ instead of the
// time measured since the last frame.
void Director::resume() {
    paused_ = false;
    lastTime_ = -1.0;
}

void Director::startAnimation() {
    animating_ = true;
    lastTime_ = -1.0;
}

// Carries out the queued change. Plain to plain: the old scene exits, the new one enters. Plain to
// transition: only the transition is entered here, and the old scene gets no exit call. Transition
// to plain: the transition exits, and the incoming scene is entered only if it is not running
// already.
void Director::setNextScene() {
    Scene* next = next_;
    // Cleared before any callback runs, so a change requested from onExit() or onEnter() stays
    // queued for the next frame.
    next_ = nullptr;
    const bool runningIsTransition = dynamic_cast<TransitionScene*>(running_) != nullptr;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;

    // A transition that starts tells the outgoing scene itself.
    if (running_ != nullptr && !nextIsTransition) {
        running_->onExitTransitionDidStart();
        running_->onExit();
        if (sendCleanupToScene_) running_->cleanup();
    }
    Scene* old = running_;
    running_ = next;
    // Retained before the old scene is released, so it survives even if both are the same object.
    if (running_ != nullptr) running_->retain();
    // The outgoing scene of a starting transition stays alive through it.
    if (old != nullptr) old->release();
    if (running_ != nullptr && !runningIsTransition) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    } else if (running_ != nullptr && runningIsTransition && !running_->isRunning()) {
        // The transition already entered the incoming scene; only mark it running.
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

// Scenes go first, so their exit code still finds the scheduler, dispatcher and view. stack_ is
// released only after next_ has been cleaned up, since that pointer leans on the stack's
// reference. With animating_ off, later steps only drain the pool.
void Director::endNow() {
    endPending_ = false;
    if (running_ != nullptr) {
        if (running_->isRunning()) {
            running_->onExitTransitionDidStart();
            running_->onExit();
        }
        running_->cleanup();
        running_->release();
        running_ = nullptr;
    }
    if (next_ != nullptr) {
        if (next_->isRunning()) next_->onExit();
        next_->cleanup();
        next_ = nullptr;
    }
    for (Scene* scene : stack_) scene->release();
    stack_.clear();
    scheduler_.unscheduleAll();
    scheduler_.actionManager().removeAllActions();
    dispatcher_.removeAllEventListeners();
    if (view_ != nullptr) {
        view_->end();
        view_->release();
        view_ = nullptr;
    }
    animating_ = false;
    ended_ = true;
}

// [SECTION] Frames

void Director::step(float dt) {
    if (!animating_) {
        AutoreleasePool::drain();
        return;
    }
    deltaTime_ = dt;
    if (!paused_) scheduler_.update(dt);
    // Comes after the scheduler, so a change requested by an action or a timer takes effect in the
    // same frame.
    if (next_ != nullptr) setNextScene();
    // Returning here keeps drawScene() from running after the view is gone, where getOpenGLView()
    // would create a headless one.
    if (endPending_) {
        endNow();
        AutoreleasePool::drain();
        return;
    }
    TextureCache::getInstance().processAsyncCompletions(1);
    // Hooks may remove themselves; walk a copy.
    const auto hooks = hooks_;
    // The copy fixes this frame's set: a hook removed by an earlier one still runs once more, and
    // one added now first runs in the next frame.
    for (const auto& [id, hook] : hooks) {
        if (hook) hook();
    }
    drawScene();
    ++totalFrames_;
    AutoreleasePool::drain();
}

void Director::mainLoop() {
    const double now = nowSeconds();
    double dt = lastTime_ < 0.0 ? animationInterval_ : now - lastTime_;
    lastTime_ = now;
    // A stall of 3 s becomes a step of 0.25 s, so actions do not leap ahead.
    dt = std::clamp(dt, 0.0, 0.25);
    step(static_cast<float>(dt));
}

// The vertical offset is flipped: with a surface 1000 high, a frame 896 high and 4 rows above it,
// frameY is 1000 - 896 - 4 = 100 rows from the bottom.
FrameSetup Director::frameSetup() {
    GLView* view = getOpenGLView();
    FrameSetup frame;
    frame.frameWidth = static_cast<int>(view->getFrameSize().width);
    frame.frameHeight = static_cast<int>(view->getFrameSize().height);
    frame.viewport = view->getViewPortRect();
    const Size surface = view->getSurfaceSize();
    frame.surfaceWidth = static_cast<int>(surface.width);
    frame.surfaceHeight = static_cast<int>(surface.height);
    frame.frameX = static_cast<int>(view->getFrameOrigin().x);
    // The surface's rows count from the bottom; the placement's from the top.
    frame.frameY =
        frame.surfaceHeight - frame.frameHeight - static_cast<int>(view->getFrameOrigin().y);
    frame.designSize = view->getDesignResolutionSize();
    frame.clearColor = clearColor_;
    return frame;
}

void Director::drawScene() {
    queue_.clear();
    if (running_ != nullptr) running_->visit(queue_, AffineTransform::identity());
    if (!rasterise_) return;
    RenderDevice& device = getRenderDevice();
    RenderDevice::setCurrent(&device);
    device.render(queue_, frameSetup());
    getOpenGLView()->swapBuffers();
}

std::size_t Director::lastFrameDrawCalls() {
    if (rasterise_) return getRenderDevice().lastDrawCalls();
    std::size_t calls = 0;
    for (const RenderBatch& batch : queue_.batches()) {
        if (batch.kind == RenderBatch::Kind::Quads && batch.texture != nullptr &&
            batch.quadCount > 0) {
            ++calls;
        }
    }
    return calls;
}

bool Director::captureScreen(Image& out) {
    // The back buffer is undefined after a swap: draw the last frame again and
    // read it before anything is swapped.
    RenderDevice& device = getRenderDevice();
    if (!device.hasGL()) return false;
    // Uses the stored list rather than visiting the scene again, so changes made since the last
    // frame do not show.
    device.render(queue_, frameSetup());
    return device.readPixels(out);
}

int Director::addFrameHook(std::function<void()> hook) {
    const int id = nextHookId_++;
    hooks_.emplace_back(id, std::move(hook));
    return id;
}

void Director::removeFrameHook(int id) {
    std::erase_if(hooks_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace e2d
