/*
 * Drives touches and keys through the view and checks which listeners the dispatcher calls, and in
 * what order. A test places nodes at chosen depths, and their handlers append to a log as they
 * run. It then feeds input in design space and compares the log with the exact sequence expected,
 * so a missing, repeated or misplaced call fails. The handlers' return values matter as much as
 * the log, because returning true from onTouchBegan is what claims a finger.
 */
#include "engine2d/scene/EventDispatcher.h"

#include <gtest/gtest.h>

#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/scene/GLView.h"

namespace e2d {
namespace {

// Starts each test with a running scene, an empty log and no named listeners. The pointers in
// listeners_ are borrowed: nothing here retains them, so they are good only while the dispatcher
// or the autorelease pool still holds the listener.
class EventTest : public testing::EngineTest {
  protected:
    void SetUp() override { scene_ = runScene(); }
    // A node at z in the scene with a one-by-one listener that logs its name.
    Node* addButton(const std::string& name, int z, bool swallow, bool accept = true) {
        Node* node = Node::create();
        scene_->addChild(node, z, name);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name is logged before the answer is given, so a listener that refuses the finger
        // still shows up in the log once.
        l->onTouchBegan = [this, name, accept](Touch*, Event*) {
            log_.push_back(name + ":began");
            return accept;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log_.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + ":ended"); };
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        listeners_[name] = l;
        return node;
    }
    static EventDispatcher& dispatcher() { return Director::getInstance().getEventDispatcher(); }
    static GLView& view() { return *Director::getInstance().getOpenGLView(); }
    // Sends one finger through press, a move of 10 units and release. The finger is up again
    // afterwards, so the same id can be pressed anew.
    void tap(std::intptr_t id = 1) {
        view().touchBeganAt(id, Vec2(100, 100));
        view().touchMovedAt(id, Vec2(110, 100));
        view().touchEndedAt(id, Vec2(110, 100));
    }

    Scene* scene_ = nullptr;
    std::vector<std::string> log_;
    std::map<std::string, EventListenerTouchOneByOne*> listeners_;
};

TEST_F(EventTest, TopMostDrawnNodeIsServedFirstAndSwallowingStopsTheRest) {
    addButton("low", 0, true);
    addButton("high", 1, true);
    tap();
    // "low" never sees the press, so it is not a claimer and gets no later phase either.
    EXPECT_EQ(log_, (std::vector<std::string>{"high:began", "high:moved", "high:ended"}));
}

TEST_F(EventTest, WithoutSwallowingEveryClaimerGetsTheFinger) {
    addButton("low", 0, false);
    addButton("high", 1, false);
    tap();
    // Both listeners claim the finger, and each phase runs through all claimers before the next
    // one starts. The higher z leads every time, although "low" was registered first.
    EXPECT_EQ(log_, (std::vector<std::string>{"high:began", "low:began", "high:moved", "low:moved",
                                              "high:ended", "low:ended"}));
}

TEST_F(EventTest, OnlyClaimersGetLaterPhases) {
    addButton("low", 0, true);
    // Swallowing counts only for a finger that was claimed, so this refusal lets the press through
    // to "low" even though swallow is true.
    addButton("high", 1, true, false);  // refuses the press
    tap();
    EXPECT_EQ(log_,
              (std::vector<std::string>{"high:began", "low:began", "low:moved", "low:ended"}));
}

// The listeners are registered in the order parent, above, below, but are expected as above,
// parent, below. That shows that draw order decides, not registration order.
TEST_F(EventTest, ChildDrawnAboveItsParentAndNegativeZBelow) {
    Node* parent = addButton("parent", 0, false);
    Node* above = Node::create();
    Node* below = Node::create();
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    for (auto [node, name] : {std::pair{above, "above"}, std::pair{below, "below"}}) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, n = std::string(name)](Touch*, Event*) {
            log_.push_back(n);
            // Refusing keeps the finger unclaimed, so the press travels on to the next listener.
            return false;
        };
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
    }
    view().touchBeganAt(1, Vec2(1, 1));
    EXPECT_EQ(log_, (std::vector<std::string>{"above", "parent:began", "below"}));
}

TEST_F(EventTest, DisabledListenersAndPausedNodesGetNothing) {
    addButton("a", 0, false);
    Node* b = addButton("b", 1, false);
    listeners_["a"]->setEnabled(false);
    // Keeps the node alive while it has no parent; the release after addChild balances it.
    b->retain();
    // Without cleanup the node keeps its listener registered. The last press below relies on this,
    // since nothing registers it again.
    b->removeFromParentAndCleanup(false);
    tap();
    EXPECT_TRUE(log_.empty());
    listeners_["a"]->setEnabled(true);
    scene_->addChild(b);
    b->release();
    view().touchBeganAt(1, Vec2(1, 1));
    EXPECT_EQ(log_, (std::vector<std::string>{"b:began", "a:began"}));
}

TEST_F(EventTest, AllAtOnceGetsFingersNobodySwallowedAndStopPropagationEndsDispatch) {
    // The button refuses at first, so the finger is left over for the all-at-once layers.
    addButton("button", 5, true, false);
    std::vector<std::string> order;
    for (int i = 0; i < 2; ++i) {
        Node* layer = Node::create();
        scene_->addChild(layer, i);
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [&order, i](const std::vector<Touch*>& touches, Event* event) {
            // The entry holds the layer's index and the number of fingers it received, so
            // "layer1:1" means layer 1 got one finger.
            order.push_back("layer" + std::to_string(i) + ":" + std::to_string(touches.size()));
            // Layer 1 is drawn above layer 0 and runs first, so stopping here is the reason
            // "layer0" is missing from the order.
            if (i == 1) event->stopPropagation();
        };
        dispatcher().addEventListenerWithSceneGraphPriority(l, layer);
    }
    view().touchBeganAt(1, Vec2(1, 1));
    EXPECT_EQ(order, std::vector<std::string>{"layer1:1"});
    EXPECT_EQ(log_, std::vector<std::string>{"button:began"});

    // Once the button takes and swallows the finger, the layers see nothing.
    view().touchEndedAt(1, Vec2(1, 1));
    // Drops the entries of the first press, so that an empty order can only mean the second press
    // did not reach the layers.
    order.clear();
    log_.clear();
    listeners_["button"]->onTouchBegan = [](Touch*, Event*) { return true; };
    view().touchBeganAt(2, Vec2(1, 1));
    EXPECT_TRUE(order.empty());
}

TEST_F(EventTest, RemovingListenersInsideTheirHandlerIsDeferredAndFinal) {
    addButton("low", 0, false);
    Node* high = addButton("high", 1, false);
    // "high" is served first and, in the middle of that dispatch, removes the listener next in
    // line as well as its own node. "low" must stay silent although the finger is not swallowed,
    // and the release must reach nobody although "high" returned true.
    listeners_["high"]->onTouchBegan = [this, high](Touch*, Event*) {
        log_.push_back("high:began");
        dispatcher().removeEventListener(listeners_["low"]);
        high->removeFromParent();  // its listener dies with it
        return true;
    };
    view().touchBeganAt(1, Vec2(1, 1));
    view().touchEndedAt(1, Vec2(1, 1));
    EXPECT_EQ(log_, std::vector<std::string>{"high:began"});
    EXPECT_EQ(dispatcher().listenerCount(), 1u);  // the removed node is not freed yet
    // Draining the pool frees the node, and its listener leaves the dispatcher with it, taking the
    // count from 1 to 0.
    AutoreleasePool::drain();
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(EventTest, AListenerRemovedAndAddedAgainInOneDispatchIsServedOnce) {
    Node* node = addButton("button", 0, false);
    EventListenerTouchOneByOne* listener = listeners_["button"];
    // Removes and re-adds its own listener while being called. A lost listener would log one entry
    // over the two presses, and one registered twice would log more than two. The single entry per
    // press and the final count of 1 rule out both.
    listener->onTouchBegan = [this, node, listener](Touch*, Event*) {
        log_.push_back("began");
        dispatcher().removeEventListener(listener);
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        // The finger stays unclaimed, so the release below calls no handler.
        return false;
    };
    view().touchBeganAt(1, Vec2(1, 1));
    view().touchEndedAt(1, Vec2(1, 1));
    view().touchBeganAt(2, Vec2(1, 1));
    EXPECT_EQ(log_, (std::vector<std::string>{"began", "began"}));
    EXPECT_EQ(dispatcher().listenerCount(), 1u);
}

TEST_F(EventTest, KeysGoTopMostFirstAndBackIsSix) {
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
    std::vector<std::string> log;
    for (int i = 0; i < 2; ++i) {
        Node* node = Node::create();
        scene_->addChild(node, i);
        auto* l = EventListenerKeyboard::create();
        l->onKeyReleased = [&log, i](KeyCode code, Event*) {
            // Logs the node's index and the numeric key code, so "1:6" is the upper node receiving
            // Back.
            log.push_back(std::to_string(i) + ":" + std::to_string(static_cast<int>(code)));
        };
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
    }
    // No listener sets onKeyPressed, so the press leaves no entry and only the release is logged.
    view().handleKey(KeyCode::Back, true);
    view().handleKey(KeyCode::Back, false);
    EXPECT_EQ(log, (std::vector<std::string>{"1:6", "0:6"}));
}

TEST_F(EventTest, TouchLocationsFollowTheFinger) {
    Node* node = addButton("b", 0, true);
    Vec2 start, previous, now;
    // Runs on both moves and overwrites the three points, so the checks see the state after the
    // second move: the press point, the first move's point and the last one.
    listeners_["b"]->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
    };
    (void)node;
    view().touchBeganAt(3, Vec2(10, 20));
    view().touchMovedAt(3, Vec2(15, 25));
    view().touchMovedAt(3, Vec2(30, 40));
    EXPECT_EQ(start, Vec2(10, 20));
    EXPECT_EQ(previous, Vec2(15, 25));
    EXPECT_EQ(now, Vec2(30, 40));
    // Leaves no finger down in the view when the test ends.
    view().cancelAllTouches();
}

}  // namespace
}  // namespace e2d
