// The list view in the headless engine with injected touches: layout with
// margin and gravity, drag scrolling with inertia and bounce, tap selection,
// items that take no touches, the touch flags and the self-hiding bar.
#include "engine2d/widgets/ListView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/scene/Event.h"
#include "engine2d/scene/EventDispatcher.h"
#include "engine2d/scene/EventListener.h"

namespace e2d {
namespace {

class ListViewTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        scene_ = runScene();
        list_ = ListView::create();
        list_->setContentSize(Size(300, 400));
        list_->setPosition(100, 100);
        list_->setItemsMargin(8);
        for (int i = 0; i < 10; ++i) {
            ListViewItem* item = ListViewItem::create(Size(200, 92));
            item->setTag(i);
            list_->pushBackCustomItem(item);
        }
        list_->addEventListener([this](Ref*, ListView::EventType type) {
            events_.push_back(type == ListView::EventType::ON_SELECTED_ITEM_END ? 'E' : 'S');
        });
        scene_->addChild(list_);
        steps(1);
    }
    GLView& view() { return *Director::getInstance().getOpenGLView(); }
    // A tap at a design point, with a frame between press and release.
    void tap(Vec2 at) {
        view().touchBeganAt(1, at);
        steps(1);
        view().touchEndedAt(1, at);
        steps(1);
    }
    // A drag by dy over `frames` frames.
    void drag(Vec2 from, float dy, int frames) {
        view().touchBeganAt(1, from);
        Vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            at.y += dy / static_cast<float>(frames);
            view().touchMovedAt(1, at);
            steps(1);
        }
        view().touchEndedAt(1, at);
    }
    Scene* scene_ = nullptr;
    ListView* list_ = nullptr;
    std::string events_;
};

TEST_F(ListViewTest, StacksItemsFromTheTopWithMarginAndGravity) {
    // 10 items of 92 with 8 between: 992 high, 592 to scroll.
    EXPECT_FLOAT_EQ(list_->getMaxScrollOffset(), 592);
    const Rect first = list_->getItem(0)->getBoundingBox();
    const Rect second = list_->getItem(1)->getBoundingBox();
    const float innerTop = list_->getInnerContainer()->getContentSize().height;
    EXPECT_FLOAT_EQ(first.getMaxY(), innerTop);
    EXPECT_FLOAT_EQ(first.getMinY() - second.getMaxY(), 8);
    EXPECT_FLOAT_EQ(first.getMinX(), 50);  // centred in 300
    list_->setGravity(ListView::Gravity::RIGHT);
    EXPECT_FLOAT_EQ(list_->getItem(0)->getBoundingBox().getMinX(), 100);
    list_->setGravity(ListView::Gravity::LEFT);
    EXPECT_FLOAT_EQ(list_->getItem(0)->getBoundingBox().getMinX(), 0);
}

TEST_F(ListViewTest, TapEndingOnAnItemSelectsIt) {
    // The view spans y 100..500; item 0 covers its top 92 units, item 1 the next.
    tap({250, 450});
    EXPECT_EQ(list_->getCurSelectedIndex(), 0);
    tap({250, 360});
    EXPECT_EQ(list_->getCurSelectedIndex(), 1);
    EXPECT_EQ(events_, "SESE");
    // The margin between items and the space beside them select nothing.
    tap({250, 404});
    tap({120, 450});
    EXPECT_EQ(list_->getCurSelectedIndex(), 1);
    // Outside the view the list takes no touch at all.
    tap({250, 520});
    EXPECT_EQ(events_, "SESE");
}

TEST_F(ListViewTest, ItemsWithoutTouchAndHiddenListsAreNotSelected) {
    static_cast<ListViewItem*>(list_->getItem(0))->setTouchEnabled(false);
    tap({250, 450});
    EXPECT_EQ(list_->getCurSelectedIndex(), -1);
    list_->setVisible(false);
    tap({250, 360});
    list_->setVisible(true);
    list_->setTouchEnabled(false);
    tap({250, 360});
    EXPECT_EQ(list_->getCurSelectedIndex(), -1);
    EXPECT_EQ(events_, "");
}

TEST_F(ListViewTest, DragScrollsWithInertiaAndSelectsNothing) {
    drag({250, 200}, 120, 6);
    EXPECT_EQ(events_, "S");  // pressed, never selected
    EXPECT_EQ(list_->getCurSelectedIndex(), -1);
    const float released = list_->getScrollOffset();
    EXPECT_NEAR(released, 120, 0.01);
    EXPECT_TRUE(list_->isScrolling());
    steps(30);
    EXPECT_GT(list_->getScrollOffset(), released + 50);
    steps(300);
    EXPECT_FALSE(list_->isScrolling());
    // After scrolling the item under the same point is a later one.
    const float offset = list_->getScrollOffset();
    tap({250, 450});
    const float fromTop = 50 + offset;
    const long expected = std::fmod(fromTop, 100.0f) < 92 ? static_cast<long>(fromTop / 100) : -1;
    EXPECT_EQ(list_->getCurSelectedIndex(), expected);
}

TEST_F(ListViewTest, BouncesBackAfterPullingPastTheTop) {
    drag({250, 400}, -100, 5);
    EXPECT_LT(list_->getScrollOffset(), 0);
    steps(120);
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), 0);
    list_->setBounceEnabled(false);
    drag({250, 400}, -100, 5);
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), 0);
}

TEST_F(ListViewTest, ScrollBarShowsWhileMovingAndHidesAfter) {
    list_->setScrollBarPositionFromCorner(Vec2(5, 10));
    EXPECT_EQ(list_->getScrollBarDisplayedOpacity(), 0);
    drag({250, 200}, 60, 3);
    EXPECT_GT(list_->getScrollBarDisplayedOpacity(), 0);
    const Rect bar = list_->getScrollBarRect();
    EXPECT_FLOAT_EQ(bar.getMaxX(), 295);
    EXPECT_LE(bar.getMaxY(), 390);
    EXPECT_GE(bar.getMinY(), 10);
    steps(400);
    EXPECT_EQ(list_->getScrollBarDisplayedOpacity(), 0);
    list_->setScrollBarAutoHideEnabled(false);
    EXPECT_GT(list_->getScrollBarDisplayedOpacity(), 0);
}

TEST_F(ListViewTest, SwallowAndPropagateDecideWhoElseSeesTheTouch) {
    int behind = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&behind](Touch*, Event*) {
        ++behind;
        return true;
    };
    // Fixed priority 1 runs after scene-graph listeners.
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    struct Case {
        bool swallow, propagate;
        int behindSees;
    };
    const Case cases[] = {{true, true, 0}, {false, true, 1}, {false, false, 0}, {true, false, 0}};
    for (const Case& c : cases) {
        behind = 0;
        list_->setSwallowTouches(c.swallow);
        list_->setPropagateTouchEvents(c.propagate);
        tap({250, 450});
        EXPECT_EQ(behind, c.behindSees) << c.swallow << c.propagate;
    }
}

TEST_F(ListViewTest, WheelOverTheListMovesItARowATurnWithinItsRange) {
    auto wheel = [](Vec2 at, float lines) {
        EventMouseScroll event(at, lines);
        Director::getInstance().getEventDispatcher().dispatchMouseScrollEvent(event);
        return event.isStopped();
    };
    const Vec2 inside(250, 300);
    EXPECT_TRUE(wheel(inside, -2.0f));  // towards the bottom: two rows of 92 + 8
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), 200.0f);
    EXPECT_TRUE(wheel(inside, 1.0f));
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), 100.0f);
    EXPECT_FALSE(wheel(Vec2(50, 300), -1.0f));  // beside the list: not its turn
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), 100.0f);
    wheel(inside, 5.0f);  // past the top stops at the top
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), 0.0f);
    wheel(inside, -50.0f);
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), list_->getMaxScrollOffset());
    steps(1);
    EXPECT_GT(list_->getScrollBarDisplayedOpacity(), 0);
    list_->setTouchEnabled(false);  // a popup over the list
    EXPECT_FALSE(wheel(inside, 3.0f));
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), list_->getMaxScrollOffset());
}

TEST_F(ListViewTest, JumpsAndRemovalKeepTheLayout) {
    list_->jumpToBottom();
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), 592);
    list_->jumpToItem(3);
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), 300);
    tap({250, 450});
    EXPECT_EQ(list_->getCurSelectedIndex(), 3);
    list_->removeItem(0);
    EXPECT_EQ(list_->getCurSelectedIndex(), 2);
    EXPECT_FLOAT_EQ(list_->getMaxScrollOffset(), 492);
    list_->removeAllItems();
    EXPECT_EQ(list_->getCurSelectedIndex(), -1);
    EXPECT_FLOAT_EQ(list_->getMaxScrollOffset(), 0);
}

}  // namespace
}  // namespace e2d
