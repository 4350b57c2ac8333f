// The concrete actions the screens use: move, scale, rotate, fade, delay and
// the instant ones (call-back, show, hide, remove from parent). Each is
// created autoreleased by its create() function; see Action.h.
#pragma once

#include <functional>

#include "engine2d/base/Geometry.h"
#include "engine2d/scene/Action.h"

namespace e2d {

// Heads for a fixed point from wherever the node is at the start. end_ is set once, start_ and
// delta_ on each start, so a plain repeat finds the node already there and leaves it in place.
class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveTo(float duration, const Vec2& position) : ActionInterval(duration), end_(position) {}
    Vec2 start_;
    Vec2 end_;
    Vec2 delta_;
};

// The offset is fixed and the start is read anew on each run, so repeats add up: (10, 0) run three
// times moves the node by 30.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}
    Vec2 start_;
    Vec2 delta_;
};

// The scale given is the final value and not a factor: a node at 2 scaled to 3 ends at 3. Each
// axis runs from its own start.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    // The start values of 1 hold only until startWithTarget() reads the node's scale.
    float startX_ = 1.0f, startY_ = 1.0f, endX_, endY_;
};

// The angle is relative to the rotation at the start, so repeats add up, and a delta of 720 makes
// two full turns.
class RotateBy : public ActionInterval {
  public:
    // Degrees, clockwise.
    static RotateBy* create(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    RotateBy(float duration, float delta) : ActionInterval(duration), delta_(delta) {}
    float start_ = 0.0f;
    float delta_;
};

// Starts from the node's present opacity, so a fade begun partway covers a smaller range in the
// same time.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

  private:
    std::uint8_t start_ = 255;
    std::uint8_t end_;
};

// Does not set the opacity to 0 first: on a node already at 255 it changes nothing yet still takes
// its full duration.
struct FadeIn {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 255); }
};
// Lowers the opacity only; the flag that Hide switches through setVisible() is left as it is.
struct FadeOut {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 0); }
};

// Needs no work per step, as ActionInterval counts the time and a Sequence holds its next part
// back until that is up.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    void update(float) override {}

  private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

// Runs the function once per start, so again on each repeat. fn_ and what it captured by value
// live until the action is destroyed; anything captured by reference must last as long as the call
// can still come.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> fn);
    void execute() override;

  private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

// Leaves the opacity alone, so a node that was faded out needs a fade in as well.
class Show : public ActionInstant {
  public:
    static Show* create();
    void execute() override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void execute() override;
};

// Removes the node from its parent with clean-up.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();
    void execute() override;
};

}  // namespace e2d
