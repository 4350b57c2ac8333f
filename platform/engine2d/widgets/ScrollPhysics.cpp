/*
 * Keeps a scroll offset between 0 and maxOffset_ and moves it by finger deltas during a drag, then
 * by a decaying velocity and a spring. The touch methods record samples stamped with clock_, which
 * only update advances, so update has to run during a drag as well for the release speed to be
 * right.
 */
#include "engine2d/widgets/ScrollPhysics.h"

#include <algorithm>
#include <cmath>

namespace e2d {
namespace {

constexpr float kSampleWindow = 0.1f;  // seconds of movement behind the release speed
constexpr float kFriction = 3.0f;      // velocity decays by e^-3 per second
constexpr float kOvershootBrake = 25.0f;
constexpr float kSpring = 12.0f;   // overshoot decays by e^-12 per second
constexpr float kMinSpeed = 8.0f;  // units per second below which gliding stops
constexpr float kMaxSpeed = 6000.0f;
constexpr float kDragResistance = 0.5f;

}  // namespace

void ScrollPhysics::setRange(float viewHeight, float contentHeight) {
    // Content shorter than the view gives a range of 0. With bounce on, an offset left beyond a
    // reduced range is not cut here but springs back in update.
    maxOffset_ = std::max(0.0f, contentHeight - viewHeight);
    if (!bounce_) offset_ = std::clamp(offset_, 0.0f, maxOffset_);
}

float ScrollPhysics::overshoot() const {
    if (offset_ < 0.0f) return offset_;
    if (offset_ > maxOffset_) return offset_ - maxOffset_;
    return 0.0f;
}

void ScrollPhysics::touchBegan() {
    dragging_ = true;
    velocity_ = 0.0f;
    samples_.clear();
}

void ScrollPhysics::touchMoved(float dy) {
    if (!dragging_) return;
    samples_.push_back({clock_, dy});
    if (bounce_) {
        // Past an end the content follows the finger only half way.
        if (!isOutOfBounds()) {
            // Splits a move that crosses an end: from offset 10, a dy of -30 aims at -20, and the
            // 20 beyond the end count half, giving -10.
            const float to = offset_ + dy;
            const float inside = std::clamp(to, 0.0f, maxOffset_);
            offset_ = inside + (to - inside) * kDragResistance;
        } else {
            // Pulling further out is halved, but moving back follows the finger fully: from -10, a
            // dy of -10 gives -15 and a dy of 10 gives 0.
            const bool outward = (overshoot() < 0.0f) == (dy < 0.0f);
            offset_ += outward ? dy * kDragResistance : dy;
        }
    } else {
        offset_ = std::clamp(offset_ + dy, 0.0f, maxOffset_);
    }
}

void ScrollPhysics::touchEnded() {
    if (!dragging_) return;
    dragging_ = false;
    float distance = 0.0f;
    float first = clock_;
    for (const Sample& s : samples_) {
        // Old samples are checked again because update may not have run since they expired. A
        // finger held still for longer than the window leaves none, so the release speed is 0.
        if (clock_ - s.time <= kSampleWindow) {
            distance += s.dy;
            first = std::min(first, s.time);
        }
    }
    // The window is at least one frame long so one fast move is not infinite.
    const float span = std::max(clock_ - first, 1.0f / 60.0f);
    velocity_ = inertia_ ? std::clamp(distance / span, -kMaxSpeed, kMaxSpeed) : 0.0f;
    samples_.clear();
}

void ScrollPhysics::jumpTo(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxOffset_);
    velocity_ = 0.0f;
}

bool ScrollPhysics::isMoving() const { return dragging_ || velocity_ != 0.0f || isOutOfBounds(); }

void ScrollPhysics::update(float dt) {
    if (dt <= 0.0f) return;
    clock_ += dt;
    if (dragging_) {
        while (!samples_.empty() && clock_ - samples_.front().time > kSampleWindow) {
            samples_.pop_front();
        }
        // The finger alone sets the offset while it is down, so neither gliding nor the spring
        // works against it.
        return;
    }
    if (velocity_ != 0.0f) {
        offset_ += velocity_ * dt;
        const bool out = isOutOfBounds();
        if (out && !bounce_) {
            offset_ = std::clamp(offset_, 0.0f, maxOffset_);
            velocity_ = 0.0f;
        } else {
            // The exponential of dt makes the decay over a given time the same at any frame rate.
            velocity_ *= std::exp(-(out ? kOvershootBrake : kFriction) * dt);
            if (std::fabs(velocity_) < kMinSpeed) velocity_ = 0.0f;
        }
    }
    if (isOutOfBounds() && bounce_) {
        // Spring back once the overshoot no longer grows.
        const float over = overshoot();
        const bool growing = velocity_ != 0.0f && (velocity_ > 0.0f) == (over > 0.0f);
        if (!growing) {
            velocity_ = 0.0f;
            const float target = over < 0.0f ? 0.0f : maxOffset_;
            const float next = over * std::exp(-kSpring * dt);
            // An overshoot of -20 shrinks to about -16.4 in a frame of 1/60 s. The last half unit
            // snaps to the end, as pure decay would keep isMoving true for long after.
            offset_ = std::fabs(next) < 0.5f ? target : target + next;
        }
    }
}

}  // namespace e2d
