/*
 * Fits a design space into a pixel frame and turns frame input into events for the dispatcher.
 * Setting the frame or design size recomputes the scale factors and the viewport, and both point
 * conversions read these. Touch input passes through handleTouches, which keeps one Touch per
 * finger id from press to release, so handlers see the same object in each phase. Sizes therefore
 * have to be set before input arrives for the coordinates to be meaningful.
 */
#include "engine2d/scene/GLView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine2d/scene/Director.h"
#include "engine2d/scene/EventDispatcher.h"

namespace e2d {

GLView* GLView::createHeadless(float frameWidth, float frameHeight) {
    auto* view = new GLView();
    view->setFrameSize(frameWidth, frameHeight);
    view->autorelease();
    return view;
}

GLView::~GLView() {
    // Gives back the references held for fingers still down; no cancel event is sent for them.
    for (auto& [id, touch] : touches_) touch->release();
}

void GLView::setFrameSize(float width, float height) {
    frame_ = Size(width, height);
    // Until a design size is set, the first usable frame size stands in for it. Later frame
    // changes keep the design and alter the scale.
    if (design_.width <= 0.0f || design_.height <= 0.0f) design_ = frame_;
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) return;
    design_ = Size(width, height);
    policy_ = policy == ResolutionPolicy::Unknown ? ResolutionPolicy::ExactFit : policy;
    updateScale();
}

// With a size that is zero or negative the earlier scale and viewport stay in force, which also
// avoids dividing by zero.
void GLView::updateScale() {
    if (design_.width <= 0.0f || design_.height <= 0.0f || frame_.width <= 0.0f ||
        frame_.height <= 0.0f) {
        return;
    }
    scaleX_ = frame_.width / design_.width;
    scaleY_ = frame_.height / design_.height;
    switch (policy_) {
        case ResolutionPolicy::NoBorder:
            // The larger factor fills the frame and lets the design overhang. For a 720 x 1280
            // design in a 1080 x 2400 frame the factors are 1.5 and 1.875; taking 1.875 makes the
            // width 1350 and puts the viewport's left edge at -135.
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::ShowAll:
            // The smaller factor keeps the whole design visible. In the same frame 1.5 gives a
            // height of 1920, leaving bars of 240 below and above.
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::FixedHeight:
            scaleX_ = scaleY_;
            // Replaces the design width by what the frame can show, here 1080 / 1.875 = 576.
            // Rounding up keeps the scaled width from falling short of the frame.
            design_.width = std::ceil(frame_.width / scaleX_);
            break;
        case ResolutionPolicy::FixedWidth:
            scaleY_ = scaleX_;
            design_.height = std::ceil(frame_.height / scaleY_);
            break;
        default:
            break;
    }
    const float w = design_.width * scaleX_;
    const float h = design_.height * scaleY_;
    viewport_ = Rect((frame_.width - w) / 2.0f, (frame_.height - h) / 2.0f, w, h);
}

void GLView::setFramePlacement(float surfaceWidth, float surfaceHeight, float left, float top) {
    surface_ = Size(surfaceWidth, surfaceHeight);
    frameOrigin_ = Vec2(left, top);
}

Size GLView::getSurfaceSize() const {
    return surface_.width > 0.0f && surface_.height > 0.0f ? surface_ : frame_;
}

Size GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NoBorder) {
        // Only part of the design fits in the frame: with the numbers above 576 x 1280, starting
        // at x = (720 - 576) / 2 = 72.
        return Size(frame_.width / scaleX_, frame_.height / scaleY_);
    }
    return design_;
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder) {
        const Size visible = getVisibleSize();
        return Vec2((design_.width - visible.width) / 2.0f,
                    (design_.height - visible.height) / 2.0f);
    }
    return Vec2();
}

Vec2 GLView::convertFrameToDesign(float x, float y) const {
    // Frame y runs down and design y runs up, so y is flipped before the viewport offset is
    // removed. With a 1080 x 1920 frame and a scale of 1.5, pixel (150, 1770) becomes (100, 100).
    // Points in the bars give coordinates outside the design.
    const float up = frame_.height - y;
    return Vec2((x - viewport_.origin.x) / scaleX_, (up - viewport_.origin.y) / scaleY_);
}

Vec2 GLView::designToFrame(const Vec2& design) const {
    const float x = design.x * scaleX_ + viewport_.origin.x;
    const float up = design.y * scaleY_ + viewport_.origin.y;
    return Vec2(x, frame_.height - up);
}

// Updates the Touch of each finger, then sends all accepted fingers as one event. Ids that do not
// fit the phase are skipped one by one, without dropping the rest.
void GLView::handleTouches(Phase phase, int count, const std::intptr_t ids[], const float xs[],
                           const float ys[]) {
    std::vector<Touch*> touches;
    std::vector<std::intptr_t> keys;
    for (int i = 0; i < count; ++i) {
        const Vec2 inView(xs[i], ys[i]);
        const Vec2 design = convertFrameToDesign(xs[i], ys[i]);
        auto it = touches_.find(ids[i]);
        if (phase == Phase::Began) {
            if (it != touches_.end()) continue;
            Touch* touch = Touch::create(static_cast<int>(ids[i]), design, inView);
            // The view's own reference, held until the finger ends or is cancelled; the
            // autoreleased one may go earlier.
            touch->retain();
            touches_[ids[i]] = touch;
            touches.push_back(touch);
            keys.push_back(ids[i]);
        } else {
            if (it == touches_.end()) continue;
            it->second->moveTo(design, inView);
            touches.push_back(it->second);
            keys.push_back(ids[i]);
        }
    }
    if (touches.empty()) return;
    // Fingers that end are forgotten by the view only after the dispatch.
    for (Touch* t : touches) t->retain();
    // The ids leave touches_ before the event goes out, so a handler that calls cancelAllTouches
    // does not cancel these fingers again. The extra retain keeps the objects alive until the
    // dispatch returns.
    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        for (std::intptr_t key : keys) {
            auto it = touches_.find(key);
            // An id listed twice in one call is found only the first time, so the view's reference
            // is released once.
            if (it != touches_.end()) {
                it->second->release();
                touches_.erase(it);
            }
        }
    }
    using Code = EventTouch::EventCode;
    const Code code = phase == Phase::Began   ? Code::Began
                      : phase == Phase::Moved ? Code::Moved
                      : phase == Phase::Ended ? Code::Ended
                                              : Code::Cancelled;
    EventTouch event(code, touches);
    Director::getInstance().getEventDispatcher().dispatchTouchEvent(event);
    for (Touch* t : touches) t->release();
}

void GLView::handleTouchesBegin(int count, const std::intptr_t ids[], const float xs[],
                                const float ys[]) {
    handleTouches(Phase::Began, count, ids, xs, ys);
}

void GLView::handleTouchesMove(int count, const std::intptr_t ids[], const float xs[],
                               const float ys[]) {
    handleTouches(Phase::Moved, count, ids, xs, ys);
}

void GLView::handleTouchesEnd(int count, const std::intptr_t ids[], const float xs[],
                              const float ys[]) {
    handleTouches(Phase::Ended, count, ids, xs, ys);
}

void GLView::handleTouchesCancel(int count, const std::intptr_t ids[], const float xs[],
                                 const float ys[]) {
    handleTouches(Phase::Cancelled, count, ids, xs, ys);
}

// Goes to frame pixels and back through handleTouches, so it takes the same path as backend input.
void GLView::touchBeganAt(std::intptr_t id, const Vec2& design) {
    const Vec2 f = designToFrame(design);
    handleTouchesBegin(1, &id, &f.x, &f.y);
}

void GLView::touchMovedAt(std::intptr_t id, const Vec2& design) {
    const Vec2 f = designToFrame(design);
    handleTouchesMove(1, &id, &f.x, &f.y);
}

void GLView::touchEndedAt(std::intptr_t id, const Vec2& design) {
    const Vec2 f = designToFrame(design);
    handleTouchesEnd(1, &id, &f.x, &f.y);
}

void GLView::cancelAllTouches() {
    // The ids are copied first because handling the cancel erases entries from touches_. Each
    // finger is sent again at its last frame position.
    std::vector<std::intptr_t> ids;
    std::vector<float> xs, ys;
    for (auto& [id, touch] : touches_) {
        ids.push_back(id);
        xs.push_back(touch->getLocationInView().x);
        ys.push_back(touch->getLocationInView().y);
    }
    if (!ids.empty()) {
        handleTouchesCancel(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
    }
}

void GLView::handleScroll(float x, float y, float lines) {
    EventMouseScroll event(convertFrameToDesign(x, y), lines);
    Director::getInstance().getEventDispatcher().dispatchMouseScrollEvent(event);
}

void GLView::handleKey(KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    Director::getInstance().getEventDispatcher().dispatchKeyboardEvent(event);
}

}  // namespace e2d
