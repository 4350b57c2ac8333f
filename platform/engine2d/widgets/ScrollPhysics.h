// The vertical scrolling of a list, without any node: a drag moves the
// offset with the finger, the release keeps the finger's speed (inertia) and
// friction slows it, and past either end the content stretches with
// resistance and springs back (bounce); without bounce the offset stops at
// the ends. Time only advances through `update(dt)`, so tests step it.
//
// Offset 0 shows the top of the content; the largest offset shows its bottom.
// Plain value type; used by ListView on the main thread.
#pragma once

#include <deque>

namespace e2d {

class ScrollPhysics {
  public:
    // How far the finger must travel before a touch counts as a drag.
    static constexpr float kTapSlop = 10.0f;

    void setRange(float viewHeight, float contentHeight);
    float maxOffset() const { return maxOffset_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaEnabled(bool enabled) { inertia_ = enabled; }

    // Finger movement in design units, y up (moving up scrolls down the list).
    void touchBegan();
    void touchMoved(float dy);
    void touchEnded();
    void update(float dt);

    float offset() const { return offset_; }
    void jumpTo(float offset);
    float velocity() const { return velocity_; }
    bool isDragging() const { return dragging_; }
    // Dragging, gliding or springing back.
    bool isMoving() const;
    bool isOutOfBounds() const { return offset_ < 0.0f || offset_ > maxOffset_; }

  private:
    float overshoot() const;

    float maxOffset_ = 0.0f;
    float offset_ = 0.0f;
    float velocity_ = 0.0f;
    bool dragging_ = false;
    bool bounce_ = true;
    bool inertia_ = true;
    float clock_ = 0.0f;
    // Recent finger movements (time, distance) for the release speed.
    struct Sample {
        float time;
        float dy;
    };
    std::deque<Sample> samples_;
};

}  // namespace e2d
