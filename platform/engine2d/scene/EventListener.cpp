/*
 * Creates touches and the listener kinds, and hands each one back autoreleased, so a caller that
 * keeps one must retain it.
 */
#include "engine2d/scene/EventListener.h"

namespace e2d {

Touch* Touch::create(int id, const Vec2& location, const Vec2& locationInView) {
    auto* touch = new Touch();
    touch->id_ = id;
    // All three points start equal, so a touch that has not moved shows no distance.
    touch->location_ = touch->previous_ = touch->start_ = location;
    touch->inView_ = locationInView;
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& location, const Vec2& locationInView) {
    // Must come before location_ is overwritten. start_ is left alone, so it keeps the press
    // point.
    previous_ = location_;
    location_ = location;
    inView_ = locationInView;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* l = new EventListenerTouchAllAtOnce();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerMouseScroll* EventListenerMouseScroll::create() {
    auto* l = new EventListenerMouseScroll();
    l->autorelease();
    return l;
}

}  // namespace e2d
