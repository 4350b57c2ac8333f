// The director: the main loop and the scenes. It owns the scheduler (with the
// action manager), the event dispatcher and the frame's draw list, and drives
// the view and the render device.
//
// One frame (`step(dt)` in headless runs and tests, `mainLoop()` with the
// real elapsed time in the backends): scheduler and actions (unless paused),
// the pending scene change, at most one finished asynchronous texture load,
// the frame hooks (the HTTP client's response dispatch, for one), drawing,
// then the autorelease pool is drained. Stopping the animation skips whole
// frames; pausing skips only the scheduler.
//
// Scene changes happen at the next frame. Without a transition the old scene
// is told onExitTransitionDidStart then onExit (and is cleaned up), then the
// new one onEnter then onEnterTransitionDidFinish. A transition scene tells
// the outgoing scene onExitTransitionDidStart and the incoming one onEnter as
// it starts, and when it finishes, the outgoing one onExit and the incoming
// one onEnterTransitionDidFinish; input is off meanwhile.
//
// One process-wide instance (`getInstance()`); `destroyInstance()` ends the
// running scenes and frees the engine's caches. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine2d/renderer/RenderDevice.h"
#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/scene/ActionManager.h"
#include "engine2d/scene/EventDispatcher.h"
#include "engine2d/scene/GLView.h"
#include "engine2d/scene/Scheduler.h"

namespace e2d {

class Scene;

class Director {
  public:
    static Director& getInstance();
    // The instance if it exists; never creates one.
    static Director* peekInstance();
    static void destroyInstance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The view; without one the director uses a headless 720 x 1280 view.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView();
    // The render device (not owned); null returns to the headless device.
    void setRenderDevice(RenderDevice* device);
    RenderDevice& getRenderDevice();

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return scheduler_.actionManager(); }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }

    // The engine draws in 2D only; the setting is kept for callers that set it.
    enum class Projection { TwoD };
    void setProjection(Projection projection) { projection_ = projection; }
    Projection getProjection() const { return projection_; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // The design size.
    Size getWinSize();
    Size getVisibleSize();
    Vec2 getVisibleOrigin();
    void setContentScaleFactor(float factor) { contentScale_ = factor; }
    float getContentScaleFactor() const { return contentScale_; }
    void setClearColor(const Color4F& color) { clearColor_ = color; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return running_; }
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }
    // Ends the scenes at the next frame and closes the view.
    void end();

    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }

    // One frame with the given time step.
    void step(float dt);
    // One frame with the time elapsed since the last one (capped at 0.25 s).
    void mainLoop();
    float getDeltaTime() const { return deltaTime_; }
    unsigned long long getTotalFrames() const { return totalFrames_; }
    bool isEnded() const { return ended_; }

    // Functions run once per frame after the scheduler; returns an id for
    // removeFrameHook.
    int addFrameHook(std::function<void()> hook);
    void removeFrameHook(int id);

    // The draw list of the last frame (for tests and benchmarks).
    const RenderQueue& lastFrameQueue() const { return queue_; }
    // Visits the running scene into the draw list and renders it.
    void drawScene();
    // With false, frames still build their draw list but are not rasterised:
    // a run that nobody watches (offscreen tests at a fixed step) only pays
    // for the frames it reads back, since captureScreen draws the last list.
    void setRasteriseFrames(bool on) { rasterise_ = on; }
    // The draw calls of the last frame: the device's count when it was
    // rasterised, else the textured batches its list would have drawn.
    std::size_t lastFrameDrawCalls();
    // Reads the last frame back, rows top first; false without GL.
    bool captureScreen(Image& out);

  private:
    Director();
    ~Director();
    void setNextScene();
    void endNow();
    FrameSetup frameSetup();

    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    RenderQueue queue_;
    HeadlessDevice headless_;
    RenderDevice* device_ = nullptr;
    GLView* view_ = nullptr;

    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    std::vector<Scene*> stack_;
    bool sendCleanupToScene_ = false;
    bool endPending_ = false;
    bool ended_ = false;

    Projection projection_ = Projection::TwoD;
    double animationInterval_ = 1.0 / 60.0;
    float contentScale_ = 1.0f;
    Color4F clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
    bool paused_ = false;
    bool animating_ = true;
    bool rasterise_ = true;
    float deltaTime_ = 0.0f;
    unsigned long long totalFrames_ = 0;
    double lastTime_ = -1.0;

    std::vector<std::pair<int, std::function<void()>>> hooks_;
    int nextHookId_ = 1;
};

}  // namespace e2d
