/*
 * Stacks items in a column inside an inner container and slides that container behind a clipped
 * view. Changes to the items, gravity, margin or size run refreshLayout, which places the items
 * and gives the scroll physics its new range. Touches, the wheel and the jump calls change the
 * physics offset, update advances it over time, and placeContainer must follow to turn the offset
 * into the container's position. One touch is tracked at a time, and it selects an item only if it
 * never became a drag.
 */
#include "engine2d/widgets/ListView.h"

#include <algorithm>

#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/renderer/ShaderCache.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/EventDispatcher.h"
#include "engine2d/scene/EventListener.h"

namespace e2d {

ListViewItem* ListViewItem::create() { return create(Size()); }

ListViewItem* ListViewItem::create(const Size& size) {
    auto* item = new ListViewItem();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    item->setContentSize(size);
    return item;
}

ListView* ListView::create() {
    auto* view = new ListView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ListView::~ListView() {
    // Pairs with the retain calls in init. inner_ needs no release here, since it belongs to the
    // child list.
    if (listener_ != nullptr) listener_->release();
    if (wheel_ != nullptr) wheel_->release();
}

bool ListView::init() {
    if (!Node::init()) return false;
    inner_ = Node::create();
    addChild(inner_);
    listener_ = EventListenerTouchOneByOne::create();
    // The list keeps its own reference because the listeners leave the dispatcher in onExit and
    // are registered again at the next onEnter.
    listener_->retain();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e, false); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchEnded(t, e, true); };
    wheel_ = EventListenerMouseScroll::create();
    wheel_->retain();
    wheel_->onScroll = [this](EventMouseScroll* e) { onWheel(e); };
    return true;
}

// [SECTION] Items

void ListView::pushBackCustomItem(Node* item) { insertCustomItem(item, items_.size()); }

void ListView::insertCustomItem(Node* item, std::size_t index) {
    // An item that already has a parent is refused, as it cannot sit in two places in the tree.
    if (item == nullptr || item->getParent() != nullptr) return;
    // An index past the end appends.
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    inner_->addChild(item);
    refreshLayout();
}

void ListView::removeItem(std::size_t index) {
    if (index >= items_.size()) return;
    Node* item = items_[index];
    // The pointer leaves items_ before removeChild, which may drop the last reference to the item.
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    if (selected_ == static_cast<long>(index)) selected_ = -1;
    // Items after the removed one move up by one: with item 3 selected, removing item 1 makes the
    // selection 2.
    if (selected_ > static_cast<long>(index)) --selected_;
    // Forgets the press, so a touch still held down cannot select whichever item has moved into
    // its place.
    pressed_ = -1;
    inner_->removeChild(item);
    refreshLayout();
}

void ListView::removeAllItems() {
    items_.clear();
    inner_->removeAllChildren();
    selected_ = pressed_ = -1;
    refreshLayout();
}

Node* ListView::getItem(std::size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

long ListView::getIndex(const Node* item) const {
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    refreshLayout();
}

void ListView::setItemsMargin(float margin) {
    margin_ = std::max(0.0f, margin);
    refreshLayout();
}

void ListView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    refreshLayout();
}

void ListView::refreshLayout() {
    // setContentSize can arrive before init has created the container.
    if (inner_ == nullptr) return;
    const Size view = getContentSize();
    float total = 0.0f;
    for (const Node* item : items_) total += item->getContentSize().height * item->getScaleY();
    // Margins lie only between items: heights 30 and 30 with a margin of 10 make 70. Hidden items
    // count too.
    if (!items_.empty()) total += margin_ * static_cast<float>(items_.size() - 1);
    contentHeight_ = total;
    // The container is at least as tall as the view, so a short list starts at the top edge
    // instead of the bottom.
    const float containerHeight = std::max(total, view.height);
    inner_->setContentSize(Size(view.width, containerHeight));
    // The y axis points up, so the column is filled from the container's top edge downwards.
    float top = containerHeight;
    for (Node* item : items_) {
        const float w = item->getContentSize().width * item->getScaleX();
        const float h = item->getContentSize().height * item->getScaleY();
        float left = 0.0f;
        if (gravity_ == Gravity::CENTER_HORIZONTAL) left = (view.width - w) * 0.5f;
        if (gravity_ == Gravity::RIGHT) left = view.width - w;
        const Vec2 anchor = item->getAnchorPoint();
        // setPosition places the anchor point, so the anchor's share of the scaled size is added
        // to the item's lower left corner.
        item->setPosition(left + anchor.x * w, top - h + anchor.y * h);
        top -= h + margin_;
    }
    physics_.setRange(view.height, total);
    placeContainer();
}

void ListView::placeContainer() {
    const float viewHeight = getContentSize().height;
    // At offset 0 the top edges of container and view meet, and a growing offset lifts the
    // container. With a view of 100 and a container of 250, offset 0 gives y -150 and offset 150
    // gives y 0, which shows the end of the list.
    inner_->setPosition(0.0f, viewHeight - inner_->getContentSize().height + physics_.offset());
}

// Returns the first visible item under the point, or -1. A ListViewItem with touch turned off also
// gives -1 and ends the search, while other kinds of node can always be hit.
long ListView::itemAt(const Vec2& worldPoint) const {
    const Vec2 p = inner_->convertToNodeSpace(worldPoint);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i]->isVisible() || !items_[i]->getBoundingBox().containsPoint(p)) continue;
        const auto* item = dynamic_cast<const ListViewItem*>(items_[i]);
        if (item != nullptr && !item->isTouchEnabled()) return -1;
        return static_cast<long>(i);
    }
    return -1;
}

// [SECTION] Scrolling

void ListView::jumpToTop() {
    physics_.jumpTo(0.0f);
    placeContainer();
}

void ListView::jumpToBottom() {
    physics_.jumpTo(physics_.maxOffset());
    placeContainer();
}

void ListView::jumpToItem(std::size_t index) {
    const Node* item = getItem(index);
    if (item == nullptr) return;
    const Rect box = item->getBoundingBox();
    // The distance from the container's top to the item's top is the offset that brings the item
    // to the top of the view. In a container of 250, an item whose top is at 170 needs offset 80.
    physics_.jumpTo(inner_->getContentSize().height - box.getMaxY());
    placeContainer();
}

void ListView::scrollByWheel(float lines) {
    constexpr float kDefaultRow = 80.0f;
    // One wheel line moves by the height of the first item plus the margin, whatever the heights
    // of the others.
    const float row =
        items_.empty() ? kDefaultRow : items_.front()->getBoundingBox().size.height + margin_;
    // Positive lines lower the offset and so move towards the top of the list.
    physics_.jumpTo(physics_.offset() - lines * row);
    placeContainer();
    barIdle_ = 0.0f;
}

void ListView::update(float dt) {
    physics_.update(dt);
    // Counts the time since the list last moved, which the scroll bar's fade is measured against.
    barIdle_ = physics_.isMoving() ? 0.0f : barIdle_ + dt;
    placeContainer();
}

std::uint8_t ListView::getScrollBarDisplayedOpacity() const {
    if (!barEnabled_ || physics_.maxOffset() <= 0.0f) return 0;
    if (!barAutoHide_ || barIdle_ <= barHideTime_) return barOpacity_;
    // Fades out over a fifth of a second once the hide time has passed.
    const float t = std::clamp((barIdle_ - barHideTime_) / 0.2f, 0.0f, 1.0f);
    // With a hide time of 1 s and an opacity of 255, an idle time of 1.1 s gives t 0.5 and a
    // result of 127.
    return static_cast<std::uint8_t>(static_cast<float>(barOpacity_) * (1.0f - t));
}

Rect ListView::getScrollBarRect() const {
    const Size view = getContentSize();
    const float bottom = barCorner_.y;
    const float track = std::max(0.0f, view.height - 2.0f * barCorner_.y);
    if (contentHeight_ <= 0.0f || track <= 0.0f) return {};
    // The bar takes the same share of the track as the view takes of the content: a track and view
    // of 400 with content of 1600 give 100. The lower limit keeps a long list's bar visible, and
    // its std::min keeps it from exceeding the upper limit, as std::clamp requires.
    const float length =
        std::clamp(track * view.height / contentHeight_, std::min(track, barWidth_ * 2.0f), track);
    const float max = physics_.maxOffset();
    const float f = max > 0.0f ? std::clamp(physics_.offset() / max, 0.0f, 1.0f) : 0.0f;
    // Only the part of the track not filled by the bar is travelled. With a track of 400, a bar of
    // 100 and f at 0.5, the top is 150 below the track's upper end.
    const float top = bottom + track - f * (track - length);
    return Rect(view.width - barCorner_.x - barWidth_, top - length, barWidth_, length);
}

void ListView::visit(RenderQueue& queue, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    Texture2D* white = TextureCache::getInstance().getWhiteTexture();
    GLProgram* program = ShaderCache::getInstance().getDefaultProgram();
    // Corners are transformed here because the queue receives finished positions. Colours are
    // multiplied by alpha to suit the premultiplied blend: 200 at alpha 128 becomes 100.
    auto addRect = [&](const Rect& r, Color3B c, std::uint8_t a) {
        const Vec2 p[4] = {transform.apply({r.getMinX(), r.getMinY()}),
                           transform.apply({r.getMaxX(), r.getMinY()}),
                           transform.apply({r.getMinX(), r.getMaxY()}),
                           transform.apply({r.getMaxX(), r.getMaxY()})};
        const auto r8 = static_cast<std::uint8_t>(c.r * a / 255);
        const auto g8 = static_cast<std::uint8_t>(c.g * a / 255);
        const auto b8 = static_cast<std::uint8_t>(c.b * a / 255);
        Vertex quad[4];
        for (int i = 0; i < 4; ++i) quad[i] = Vertex{p[i].x, p[i].y, r8, g8, b8, a, 0.5f, 0.5f};
        queue.addQuad(white, program, BlendFunc::alphaPremultiplied(), quad);
    };
    // Items draw only inside the view's rectangle.
    const Size size = getContentSize();
    queue.beginStencilMask();
    addRect(Rect(0, 0, size.width, size.height), Color3B::white(), 255);
    queue.beginStencilContent();
    Node::visit(queue, parentTransform);
    queue.endStencil();
    const std::uint8_t barAlpha =
        static_cast<std::uint8_t>(getScrollBarDisplayedOpacity() * getDisplayedOpacity() / 255);
    // Drawn after endStencil, so the bar lies over the items and outside their mask. Its opacity
    // is also scaled by the node's own.
    if (barAlpha > 0) addRect(getScrollBarRect(), barColor_, barAlpha);
}

// [SECTION] Touch

void ListView::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    // Before init there is no listener yet; init then applies the stored value.
    if (listener_ != nullptr) listener_->setSwallowTouches(swallow);
}

void ListView::onEnter() {
    Node::onEnter();
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher.addEventListenerWithSceneGraphPriority(listener_, this);
    dispatcher.addEventListenerWithSceneGraphPriority(wheel_, this);
    scheduleUpdate();
}

void ListView::onExit() {
    Director::getInstance().getEventDispatcher().removeEventListener(listener_);
    Director::getInstance().getEventDispatcher().removeEventListener(wheel_);
    unscheduleUpdate();
    // Drops the touch, as its end will not reach a removed listener and a stale pointer would make
    // onTouchBegan refuse later touches.
    tracking_ = nullptr;
    Node::onExit();
}

bool ListView::takesTouches() const {
    if (!touchEnabled_ || !isRunning()) return false;
    // A node can be running while an ancestor is hidden, so the whole chain up to the root is
    // checked.
    for (const Node* n = this; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void ListView::onWheel(EventMouseScroll* event) {
    // The wheel is ignored while a finger holds the list, so that the two do not both move it.
    if (tracking_ != nullptr || !takesTouches()) return;
    const Vec2 local = convertToNodeSpace(event->getLocation());
    const Size size = getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(local)) return;
    scrollByWheel(event->getLines());
    event->stopPropagation();
}

bool ListView::onTouchBegan(Touch* touch, Event* event) {
    if (tracking_ != nullptr || !takesTouches()) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const Size size = getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
    tracking_ = touch;
    dragged_ = false;
    physics_.touchBegan();
    pressed_ = itemAt(touch->getLocation());
    // Sent on the press, before it is known whether a drag follows; selected_ still holds the
    // earlier selection at this point.
    if (pressed_ >= 0 && callback_) callback_(this, EventType::ON_SELECTED_ITEM_START);
    if (!propagate_) event->stopPropagation();
    return true;
}

void ListView::onTouchMoved(Touch* touch, Event* event) {
    if (touch != tracking_) return;
    // Once set, the flag stays for the rest of the touch, so dragging away and back does not count
    // as a tap. The list follows the finger even below this distance.
    if (!dragged_ &&
        touch->getLocation().distance(touch->getStartLocation()) > ScrollPhysics::kTapSlop) {
        dragged_ = true;
    }
    physics_.touchMoved(touch->getDelta().y);
    barIdle_ = 0.0f;
    placeContainer();
    if (!propagate_) event->stopPropagation();
}

void ListView::onTouchEnded(Touch* touch, Event* event, bool cancelled) {
    if (touch != tracking_) return;
    // The touch state is cleared before the callback runs, so a handler finds the list ready for a
    // new touch.
    tracking_ = nullptr;
    physics_.touchEnded();
    const long pressed = pressed_;
    pressed_ = -1;
    if (!propagate_) event->stopPropagation();
    // A selection needs the finger to lift over the item it went down on. A cancelled touch has
    // still ended the physics' touch above, but selects nothing.
    if (cancelled || dragged_ || pressed < 0 || itemAt(touch->getLocation()) != pressed) return;
    selected_ = pressed;
    // The handler may change the list; keep it alive meanwhile.
    retain();
    if (callback_) callback_(this, EventType::ON_SELECTED_ITEM_END);
    release();
}

}  // namespace e2d
