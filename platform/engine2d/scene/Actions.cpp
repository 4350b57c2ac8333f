/*
 * Applies the concrete actions to their node. Most interval actions read the node's current value
 * in startWithTarget() and compute each later value from that start and t, so rounding does not
 * build up over frames and a restart begins from where the node then is. Methods that change the
 * node check target_ first, because stop() nulls it.
 */
#include "engine2d/scene/Actions.h"

#include <cmath>

#include "engine2d/scene/Node.h"

namespace e2d {
namespace {

// Leaves the object to the autorelease pool, so a caller that wants it beyond the pool's drain
// must retain it or pass it to an owner that does.
template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

}  // namespace

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    // At t = 1 the end point is set as given, since start_ + delta_ can miss it by rounding.
    if (target_ != nullptr) target_->setPosition(t >= 1.0f ? end_ : start_ + delta_ * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Writes the whole position, so two moves running on one node overwrite each other instead of
    // adding up, and the one stepped later wins.
    if (target_ != nullptr) target_->setPosition(start_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return autoreleased(new ScaleTo(duration, scale, scale));
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_ == nullptr) return;
    if (t >= 1.0f) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
    }
}

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return autoreleased(new RotateBy(duration, deltaAngle));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not wrapped here: a start of 350 turned by 90 is passed on as 440.
    if (target_ != nullptr) target_->setRotation(start_ + delta_ * t);
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_ == nullptr) return;
    // Worked out in float, as the difference is negative when fading out. From 255 to 0, t = 0.5
    // gives 127.5, which rounds to 128. With t between 0 and 1 the value stays between the two
    // ends and fits the byte.
    const float value = static_cast<float>(start_) + (static_cast<float>(end_) - start_) * t;
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
}

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }

CallFunc* CallFunc::create(std::function<void()> fn) {
    return autoreleased(new CallFunc(std::move(fn)));
}

void CallFunc::execute() {
    // An empty function is allowed and makes the action do nothing.
    if (fn_) fn_();
}

Show* Show::create() { return autoreleased(new Show()); }
void Show::execute() {
    if (target_ != nullptr) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::execute() {
    if (target_ != nullptr) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }
void RemoveSelf::execute() {
    // The node may lose its last owner here; the reference held by ActionManager::update() keeps
    // it alive for the rest of the step.
    if (target_ != nullptr) target_->removeFromParentAndCleanup(true);
}

}  // namespace e2d
