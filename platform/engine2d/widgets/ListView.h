// A vertical list of items of fixed size: items stack from the top with a
// margin between them, placed left, centred or right (gravity), inside a
// clipped view that scrolls by drag with inertia and bounce (ScrollPhysics).
// A thin scroll bar on the right shows the position while the list moves and
// hides itself shortly after it stops. A tap that ends on the item it began
// on (without dragging) selects that item and raises the selection-ended
// event; the press raises selection-started. Items that are ListViewItems
// with touch disabled cannot be selected. The mouse wheel over the list moves
// it a row a turn, while it takes touches.
//
// Touch flags: with swallowing, a finger the list takes reaches no listener
// after it; with propagation off, the list stops each touch event it handles
// from reaching listeners after it. A list only takes fingers that begin
// inside its rectangle while it and its ancestors are visible.
//
// Reference counted; retains its items (children of its inner container) and
// its touch listener. Main thread only.
#pragma once

// [SECTION] Items  [SECTION] Scrolling  [SECTION] Touch

#include <functional>
#include <vector>

#include "engine2d/scene/Node.h"
#include "engine2d/widgets/ScrollPhysics.h"

namespace e2d {

class Event;
class EventListenerTouchOneByOne;
class EventListenerMouseScroll;
class EventMouseScroll;

// An item with a touch switch; any other node can be an item too.
class ListViewItem : public Node {
  public:
    static ListViewItem* create();
    static ListViewItem* create(const Size& size);
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }

  protected:
    ListViewItem() = default;

  private:
    bool touchEnabled_ = true;
};

class ListView : public Node {
  public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using Callback = std::function<void(Ref* sender, EventType type)>;

    static ListView* create();

    // [SECTION] Items
    void pushBackCustomItem(Node* item);
    void insertCustomItem(Node* item, std::size_t index);
    void removeItem(std::size_t index);
    void removeAllItems();
    Node* getItem(std::size_t index) const;
    const std::vector<Node*>& getItems() const { return items_; }
    // -1 when the node is not an item.
    long getIndex(const Node* item) const;
    void setGravity(Gravity gravity);
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    // The last item pressed or selected; -1 before any.
    long getCurSelectedIndex() const { return selected_; }
    void addEventListener(Callback callback) { callback_ = std::move(callback); }
    Node* getInnerContainer() const { return inner_; }
    void setContentSize(const Size& size) override;

    // [SECTION] Scrolling
    void setBounceEnabled(bool enabled) { physics_.setBounceEnabled(enabled); }
    bool isBounceEnabled() const { return physics_.isBounceEnabled(); }
    void setInertiaScrollEnabled(bool enabled) { physics_.setInertiaEnabled(enabled); }
    void jumpToTop();
    void jumpToBottom();
    // Scrolls so that the item's top edge is at the top of the view (as far
    // as the content allows).
    void jumpToItem(std::size_t index);
    float getScrollOffset() const { return physics_.offset(); }
    float getMaxScrollOffset() const { return physics_.maxOffset(); }
    bool isScrolling() const { return physics_.isMoving(); }
    // Turns of the wheel (positive: towards the top) move the list by a row
    // (the first item's height and the margin) each, within its range.
    void scrollByWheel(float lines);

    void setScrollBarEnabled(bool enabled) { barEnabled_ = enabled; }
    // Distance of the bar from the view's right edge (x) and from its top and
    // bottom ends (y).
    void setScrollBarPositionFromCorner(const Vec2& fromCorner) { barCorner_ = fromCorner; }
    void setScrollBarAutoHideEnabled(bool enabled) { barAutoHide_ = enabled; }
    void setScrollBarAutoHideTime(float seconds) { barHideTime_ = seconds; }
    void setScrollBarWidth(float width) { barWidth_ = width; }
    void setScrollBarColor(const Color3B& color) { barColor_ = color; }
    void setScrollBarOpacity(std::uint8_t opacity) { barOpacity_ = opacity; }
    // The bar's opacity this frame (0 hidden) and its rectangle in node space.
    std::uint8_t getScrollBarDisplayedOpacity() const;
    Rect getScrollBarRect() const;

    // [SECTION] Touch
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }
    bool isPropagateTouchEvents() const { return propagate_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(RenderQueue& queue, const AffineTransform& parentTransform) override;

  protected:
    ListView() = default;
    ~ListView() override;
    bool init() override;

  private:
    void refreshLayout();
    void placeContainer();
    long itemAt(const Vec2& worldPoint) const;
    bool takesTouches() const;
    bool onTouchBegan(class Touch* touch, Event* event);
    void onTouchMoved(class Touch* touch, Event* event);
    void onTouchEnded(class Touch* touch, Event* event, bool cancelled);
    void onWheel(EventMouseScroll* event);

    Node* inner_ = nullptr;
    std::vector<Node*> items_;  // not retained twice: the container holds them
    Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
    float margin_ = 0.0f;
    float contentHeight_ = 0.0f;
    ScrollPhysics physics_;

    bool barEnabled_ = true;
    Vec2 barCorner_{4.0f, 4.0f};
    bool barAutoHide_ = true;
    float barHideTime_ = 0.2f;
    float barWidth_ = 4.0f;
    Color3B barColor_{52, 65, 87};
    std::uint8_t barOpacity_ = 100;
    float barIdle_ = 1e9f;  // seconds since the list last moved

    EventListenerTouchOneByOne* listener_ = nullptr;
    EventListenerMouseScroll* wheel_ = nullptr;
    bool touchEnabled_ = true;
    bool swallow_ = true;
    bool propagate_ = true;
    class Touch* tracking_ = nullptr;
    long pressed_ = -1;
    bool dragged_ = false;
    long selected_ = -1;
    Callback callback_;
};

}  // namespace e2d
