/*
 * Keeps a tree of retained child nodes and passes enter, exit, clean-up, colour and draw calls
 * down it. Adding and removing funnel through insertChild and detachChild, which keep the child
 * list, the parent pointer and the reference count in step. The running flag links the tree to the
 * director's services: work registered while a node is not running starts paused, and onEnter
 * resumes it. A new z or arrival merely marks the list dirty, and sortChildren orders it when
 * onEnter, getChildren or visit needs it. Transforms are computed from the fields on demand, while
 * displayed opacity and colour are stored and pushed down on change.
 */
#include "engine2d/scene/Node.h"

// [SECTION] Tree  [SECTION] Transform  [SECTION] Colour  [SECTION] Drawing
// [SECTION] Scheduling and actions

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine2d/scene/Action.h"
#include "engine2d/scene/ActionManager.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Event.h"
#include "engine2d/scene/EventDispatcher.h"
#include "engine2d/scene/Scheduler.h"

namespace e2d {
namespace {

// One counter serves all parents, so no two insertions or reorders share a number. Siblings
// compare these numbers when their z is equal; gaps left by other parents do not matter.
unsigned long long nextArrival() {
    static unsigned long long counter = 0;
    return ++counter;
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // A node can outlive the director (held by the game past teardown); then
    // there is nothing left to unhook.
    if (Director* director = Director::peekInstance()) {
        director->getScheduler().unscheduleAllForTarget(this);
        director->getActionManager().removeAllActionsFromTarget(this);
        director->getEventDispatcher().removeEventListenersForTarget(this);
    }
    // A child that someone else still retains survives this loop, so its parent pointer is cleared
    // before the parent's reference is given up. No exit notification is sent from here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        // The node has not been handed to the autorelease pool yet, so nothing else holds it and
        // it can be deleted directly.
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool Node::init() { return true; }

// [SECTION] Tree

void Node::addChild(Node* child) { addChild(child, child != nullptr ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (child == nullptr) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child == nullptr) return;
    // The tag is set before insertion because insertChild may run the child's onEnter, which can
    // already look at it. The name overload keeps the same order.
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child == nullptr) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    assert(child->parent_ == nullptr && "remove the child from its old parent first");
    assert(child != this && "a node cannot be its own child");
    // Asserts vanish when NDEBUG is defined, so the same conditions are tested again. A rejected
    // child is neither retained nor moved.
    if (child->parent_ != nullptr || child == this) return;
    child->retain();
    children_.push_back(child);
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextArrival();
    reorderDirty_ = true;
    // The child's displayed values depend on its parent, so they are recomputed here. A parent
    // that does not cascade passes 255 or white, the neutral factors, which leave the child's own
    // values as they are.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    if (running_) {
        child->onEnter();
        // A node added after its scene's transition finished is told at once.
        if (transitionFinished_ && child->parent_ == this && child->running_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// The order matters: exit notifications and clean-up run while the child is still linked to its
// parent and retained by it. The release comes last because it may destroy the child. When either
// side is not running, the exit notifications are skipped.
void Node::detachChild(Node* child, bool cleanupChild) {
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanupChild) child->cleanup();
    // The exit notifications may have changed the list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A handler that already removed the child has also dropped the parent's reference, so a
    // second release here would be one too many.
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanupChild) {
    // The pointer is looked up before it is used, so null or a node that is not a child here is
    // ignored.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, cleanupChild);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanupChild);
}

void Node::removeChildByName(const std::string& name, bool cleanupChild) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanupChild);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanupChildren) {
    // If a notification removes a later sibling, that sibling is still alive through the copy's
    // reference, and removeChild then finds nothing to do for it.
    for (Node* child : retainedChildren()) {
        removeChild(child, cleanupChildren);
        child->release();
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanupThis) {
    if (parent_ != nullptr) parent_->removeChild(this, cleanupThis);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child == nullptr || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh arrival number is taken even when z stays the same, so the child moves behind its
    // equals in the order and is drawn after them.
    child->orderOfArrival_ = nextArrival();
    reorderDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    if (parent_ != nullptr) {
        // Going through the parent marks its list dirty. Writing the field directly would leave
        // the siblings in their old order.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// Sorting is put off until the order is needed, so adding many children costs one sort. Code that
// changes a child's z or arrival must set the dirty flag, or this returns early with a stale
// order.
void Node::sortChildren() {
    if (!reorderDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

// The reference is to the live list, so adding or removing children while iterating over it can
// invalidate the iterators.
const std::vector<Node*>& Node::getChildren() {
    sortChildren();
    return children_;
}

// Walks the list as it stands, without sorting. With duplicate tags the first match wins, and
// which one that is can change after a reorder has been sorted.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

// The caller takes over one reference per entry and must release each exactly once. Leaving such a
// loop early would leak the remaining children.
std::vector<Node*> Node::retainedChildren() const {
    std::vector<Node*> copy = children_;
    for (Node* child : copy) child->retain();
    return copy;
}

void Node::onEnter() {
    sortChildren();
    for (Node* child : retainedChildren()) {
        // An earlier sibling's onEnter may have detached this child or already started it, so both
        // are checked before entering it.
        if (child->parent_ == this && !child->running_) child->onEnter();
        child->release();
    }
    // The flag goes up after the children have entered, so a child removed during the walk gets no
    // exit calls from this parent.
    running_ = true;
    // Wakes callbacks and actions that were registered as paused while the node was not running.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk so that a child added by one of these notifications is told by
    // insertChild, as it is missing from the copy being walked.
    transitionFinished_ = true;
    for (Node* child : retainedChildren()) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
        child->release();
    }
}

void Node::onExitTransitionDidStart() {
    for (Node* child : retainedChildren()) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
        child->release();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added by one of their handlers is not entered
    // under a parent that is leaving.
    running_ = false;
    transitionFinished_ = false;
    for (Node* child : retainedChildren()) {
        if (child->parent_ == this && child->running_) child->onExit();
        child->release();
    }
}

// Event listeners are not touched here; the destructor removes them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : retainedChildren()) {
        child->cleanup();
        child->release();
    }
}

// [SECTION] Transform

void Node::setPosition(const Vec2& position) { position_ = position; }
// The transform setters only store values. No matrix is cached, so there is nothing to invalidate.
void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScale(float scale) { scaleX_ = scaleY_ = scale; }
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = position_;
    if (ignoreAnchor_) origin = origin + anchor;
    // Clockwise degrees are a negative angle in y-up space.
    const double radians = -double{rotation_} * std::numbers::pi / 180.0;
    // An unrotated node skips the trigonometry and gets exactly 1 and 0.
    const float c = rotation_ == 0.0f ? 1.0f : static_cast<float>(std::cos(radians));
    const float s = rotation_ == 0.0f ? 0.0f : static_cast<float>(std::sin(radians));
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Move the anchor to the origin first: T(origin) * R * S * T(-anchor).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    // With size 40 by 20, anchor (0.5, 0.5), position (10, 10), scale 1 and no rotation, the
    // anchor is (20, 10) in points, so tx is 10 - 20 = -10 and ty is 10 - 10 = 0.
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        // Each ancestor is multiplied on the left, because its transform applies after those of
        // the nodes below it. The chain is rebuilt on every call, so the cost grows with depth.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Subtracting the anchor in points makes the anchor itself come out as (0, 0). The reverse
    // conversion adds it before transforming.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// Maps the node's own content rectangle; children that stick out are not included.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(
        Rect(0, 0, contentSize_.width, contentSize_.height));
}

// [SECTION] Colour

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
    std::uint8_t parentOpacity = 255;
    if (parent_ != nullptr && parent_->cascadeOpacity_) parentOpacity = parent_->displayedOpacity_;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // The product is computed as int, so 255 * 255 fits, and the division truncates: 128 under a
    // parent showing 128 gives 16384 / 255 = 64.
    displayedOpacity_ = static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
    if (cascadeOpacity_) {
        // Passing the displayed value, not the own one, carries the factors of cascading ancestors
        // further down.
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    Color3B parentColor = Color3B::white();
    if (parent_ != nullptr && parent_->cascadeColor_) parentColor = parent_->displayedColor_;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parent) {
    displayedColor_.r = static_cast<std::uint8_t>(color_.r * parent.r / 255);
    displayedColor_.g = static_cast<std::uint8_t>(color_.g * parent.g / 255);
    displayedColor_.b = static_cast<std::uint8_t>(color_.b * parent.b / 255);
    if (cascadeColor_) {
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    // Turning the cascade off hands the children 255, which brings back their own opacity.
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    for (Node* child : children_) {
        child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::white());
    }
}

// [SECTION] Drawing

void Node::visit(RenderQueue& queue, const AffineTransform& parentTransform) {
    // Returning here hides the whole subtree, whatever the children's own flags say. Callbacks and
    // actions are not paused by it.
    if (!visible_) return;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    sortChildren();
    // Both loops share the index, so the second carries on where the first stopped. With children
    // at z -1, 0 and 2, the first is drawn, then this node, then the other two.
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(queue, transform);
    }
    draw(queue, transform);
    for (; i < children_.size(); ++i) children_[i]->visit(queue, transform);
}

void Node::draw(RenderQueue&, const AffineTransform&) {}

// [SECTION] Scheduling and actions

void Node::scheduleUpdateWithPriority(int priority) {
    // The last argument starts the update paused while the node is off stage; resume() in onEnter
    // sets it going.
    Director::getInstance().getScheduler().scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() { Director::getInstance().getScheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(Callback callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(Callback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(Callback callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    Director::getInstance().getScheduler().schedule(std::move(callback), this, interval, repeat,
                                                    delay, !running_, key);
}

void Node::scheduleOnce(Callback callback, float delay, const std::string& key) {
    // A repeat count of 0 means no runs after the first, so the callback fires once, after the
    // delay.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance().getScheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

// Acts on this node alone: children keep going, and the running flag is unchanged.
void Node::pause() {
    Director& director = Director::getInstance();
    director.getScheduler().pauseTarget(this);
    director.getActionManager().pauseTarget(this);
    director.getEventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director& director = Director::getInstance();
    director.getScheduler().resumeTarget(this);
    director.getActionManager().resumeTarget(this);
    director.getEventDispatcher().resumeEventListenersForTarget(this);
}

Action* Node::runAction(Action* action) {
    if (action == nullptr) return nullptr;
    Director::getInstance().getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // The action is found by its pointer alone; this node is not passed along, unlike in
    // stopActionByTag.
    Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

}  // namespace e2d
