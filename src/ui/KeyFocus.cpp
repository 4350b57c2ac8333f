#include "ui/KeyFocus.h"

#include <algorithm>
#include <cmath>

#include "engine2d/scene/Director.h"
#include "engine2d/scene/GLView.h"
#include "ui/TouchSprite.h"
#include "ui/VkLayer.h"

namespace ui {
namespace {

// A touch id of its own, so a key press never mixes with a finger.
constexpr std::intptr_t kKeyTouchId = 1000;
// Buttons whose centres differ by less than this in height share a row.
constexpr float kRowTolerance = 24.0f;
constexpr float kFocusScale = 1.15f;

e2d::Vec2 centreOf(const TouchSprite* button) {
    const e2d::Size size = button->getContentSize();
    return button->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
}

// Panels parked outside the design area (closed slides) keep their buttons
// visible; a keyboard only reaches what a finger could.
bool onScreen(const TouchSprite* button) {
    const e2d::GLView* view = e2d::Director::getInstance().getOpenGLView();
    if (view == nullptr) return true;
    const e2d::Size design = view->getDesignResolutionSize();
    const e2d::Vec2 at = centreOf(button);
    return at.x >= 0.0f && at.x <= design.width && at.y >= 0.0f && at.y <= design.height;
}

void collect(e2d::Node* node, const e2d::Node* layer, std::vector<TouchSprite*>& out) {
    for (e2d::Node* child : node->getChildren()) {
        // A layer pushed onto this one keeps its buttons to itself.
        if (child != layer && dynamic_cast<VkLayer*>(child) != nullptr) continue;
        if (!child->isVisible()) continue;
        if (auto* button = dynamic_cast<TouchSprite*>(child)) {
            if (button->getTouchEnable() && button->isEnabled() && button->isRunning() &&
                onScreen(button)) {
                out.push_back(button);
            }
            continue;
        }
        collect(child, layer, out);
    }
}

}  // namespace

KeyFocus::~KeyFocus() { clear(); }

std::vector<TouchSprite*> KeyFocus::buttons() const {
    std::vector<TouchSprite*> found;
    if (layer_ == nullptr || !TouchSprite::getIsParentVisible(layer_)) return found;
    collect(layer_, layer_, found);
    std::stable_sort(found.begin(), found.end(), [](const TouchSprite* a, const TouchSprite* b) {
        const e2d::Vec2 pa = centreOf(a);
        const e2d::Vec2 pb = centreOf(b);
        if (std::fabs(pa.y - pb.y) >= kRowTolerance) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return found;
}

void KeyFocus::clear() { focus(nullptr); }

void KeyFocus::focus(TouchSprite* button) {
    if (button == focused_) return;
    if (focused_ != nullptr) {
        focused_->setScaleX(scaleX_);
        focused_->setScaleY(scaleY_);
        if (focused_->isRunning()) focused_->unselected();
        focused_->release();
    }
    focused_ = button;
    if (focused_ != nullptr) {
        focused_->retain();
        focused_->selected();
        // Most buttons have no pressed image: the focused one also grows a little.
        scaleX_ = focused_->getScaleX();
        scaleY_ = focused_->getScaleY();
        focused_->setScaleX(scaleX_ * kFocusScale);
        focused_->setScaleY(scaleY_ * kFocusScale);
    }
}

bool KeyFocus::handleKey(e2d::KeyCode key) {
    using e2d::KeyCode;
    const bool next =
        key == KeyCode::Tab || key == KeyCode::RightArrow || key == KeyCode::DownArrow;
    const bool previous = key == KeyCode::LeftArrow || key == KeyCode::UpArrow;
    const bool press = key == KeyCode::Enter || key == KeyCode::Space;
    if (!next && !previous && !press) return false;
    const std::vector<TouchSprite*> list = buttons();
    const auto at = std::find(list.begin(), list.end(), focused_);
    if (press) {
        if (at == list.end()) {
            clear();
            return false;  // nothing focused: the layer's own Enter, if any
        }
        TouchSprite* button = focused_;
        e2d::RefGuard<TouchSprite> keep(button);
        clear();
        e2d::GLView* view = e2d::Director::getInstance().getOpenGLView();
        if (view == nullptr) return true;
        const e2d::Vec2 centre = centreOf(button);
        view->touchBeganAt(kKeyTouchId, centre);
        view->touchEndedAt(kKeyTouchId, centre);
        // Still on screen: the focus stays for the next press.
        if (button->isRunning() && TouchSprite::getIsParentVisible(button)) focus(button);
        return true;
    }
    if (list.empty()) {
        clear();
        return false;
    }
    const long count = static_cast<long>(list.size());
    long index = at == list.end() ? (next ? 0 : count - 1) : at - list.begin() + (next ? 1 : -1);
    index = ((index % count) + count) % count;
    focus(list[static_cast<std::size_t>(index)]);
    return true;
}

}  // namespace ui
