// The view the director draws into: the frame (window or offscreen surface)
// size in pixels, the design resolution and how it is fitted (the game uses
// exact fit: the 720 x 1280 design stretched over the whole frame), and the
// conversion of frame input (pixels, y down) into design-space touches and
// keys, which it hands to the event dispatcher.
//
// The base class is the headless view (no window, no GL); the SDL backends
// derive from it. Reference counted; the Director retains its view. Main
// thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine2d/base/Geometry.h"
#include "engine2d/base/Ref.h"
#include "engine2d/scene/Event.h"

namespace e2d {

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll, FixedHeight, FixedWidth, Unknown };

class GLView : public Ref {
  public:
    // A view without window or GL, of the given frame size.
    static GLView* createHeadless(float frameWidth, float frameHeight);

    virtual bool isOpenGLReady() const { return false; }
    virtual void swapBuffers() {}
    // Reads pending window events and dispatches them.
    virtual void pollEvents() {}
    virtual bool windowShouldClose() const { return false; }
    virtual void end() {}

    virtual void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Design-to-frame scale factors.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design space lands in the frame, in pixels, origin lower-left.
    Rect getViewPortRect() const { return viewport_; }

    // Frame pixels (y down) to design space (y up).
    Vec2 convertFrameToDesign(float x, float y) const;

    // Where the frame sits on the surface it is drawn on (a window larger
    // than the frame shows bars around it), in pixels: the surface size and
    // the frame's top-left corner on it. Without a call the surface is the
    // frame itself.
    void setFramePlacement(float surfaceWidth, float surfaceHeight, float left, float top);
    Size getSurfaceSize() const;
    Vec2 getFrameOrigin() const { return frameOrigin_; }

    // Frame-space input from the backend (or a test). Touch ids are the
    // platform's finger ids; a began id already down is ignored, moves and
    // ends of unknown ids too.
    void handleTouchesBegin(int count, const std::intptr_t ids[], const float xs[],
                            const float ys[]);
    void handleTouchesMove(int count, const std::intptr_t ids[], const float xs[],
                           const float ys[]);
    void handleTouchesEnd(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const std::intptr_t ids[], const float xs[],
                             const float ys[]);
    // One finger in design space, for tests and tools.
    void touchBeganAt(std::intptr_t id, const Vec2& design);
    void touchMovedAt(std::intptr_t id, const Vec2& design);
    void touchEndedAt(std::intptr_t id, const Vec2& design);
    void handleKey(KeyCode code, bool pressed);
    // The wheel turned `lines` (see EventMouseScroll) over a frame point (y down).
    void handleScroll(float x, float y, float lines);
    // Cancels every finger that is down (focus lost, app paused).
    void cancelAllTouches();

  protected:
    GLView() = default;
    ~GLView() override;

  private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void handleTouches(Phase phase, int count, const std::intptr_t ids[], const float xs[],
                       const float ys[]);
    void updateScale();
    Vec2 designToFrame(const Vec2& design) const;

    Size frame_;
    Size surface_;
    Vec2 frameOrigin_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::Unknown;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Rect viewport_;
    std::map<std::intptr_t, class Touch*> touches_;
};

}  // namespace e2d
