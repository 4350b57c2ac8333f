/*
 * Checks timing, ordering, pausing and cross-thread posting by stepping frames and reading
 * counters or logs. Most tests schedule through a node in a running scene, while two use the
 * Director's scheduler directly. The expected counts rely on a default step of 1/60 s, so 30 steps
 * make half a second.
 */
#include "engine2d/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine2d/scene/EngineTestSupport.h"

namespace e2d {
namespace {

class SchedulerTest : public testing::EngineTest {
  protected:
    // The node goes under a running scene because one that has left the scene is paused and would
    // not fire.
    Node* runningNode() {
        Scene* scene = runScene();
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
};

TEST_F(SchedulerTest, IntervalsKeepExactTimeUnderFixedSteps) {
    struct Case {
        float interval;
        float dt;
        int frames;
        int expected;
    };
    // Sixty steps of 1/60 s make one second: 10 runs at 0.1 and 50 at 0.02. Steps of 0.25 against
    // 0.1 fire 2, 3, 2 and 3 times, 10 in all, and a zero interval fires once a frame.
    const Case cases[] = {
        {0.1f, 1.0f / 60.0f, 60, 10},
        {0.02f, 1.0f / 60.0f, 60, 50},
        {1.0f / 60.0f, 1.0f / 60.0f, 120, 120},
        {0.1f, 0.25f, 4, 10},
        {0.0f, 1.0f / 60.0f, 7, 7},
    };
    for (const Case& c : cases) {
        Node* node = runningNode();
        int fired = 0;
        node->schedule([&](float) { ++fired; }, c.interval, "timer");
        steps(c.frames, c.dt);
        EXPECT_EQ(fired, c.expected) << "interval " << c.interval << " dt " << c.dt;
        // Drops the scheduler with its timer, whose callback refers to this pass's `fired`, before
        // that counter goes out of scope.
        Director::destroyInstance();
    }
}

TEST_F(SchedulerTest, OnceDelayAndRepeatCounts) {
    Node* node = runningNode();
    int once = 0;
    int repeated = 0;
    node->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    node->schedule([&](float) { ++repeated; }, 0.1f, 2, 0.2f, "three times");
    // 29 steps reach about 0.483 s, just short of the 0.5 s delay; the next step reaches it.
    steps(29);
    EXPECT_EQ(once, 0);
    steps(1);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(node->isScheduled("once"));
    EXPECT_EQ(repeated, 3);  // at 0.2, 0.3 and 0.4 s
    steps(120);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);
}

// The timer is set to run every frame, so a count of 1 after five frames shows that the removal
// made inside the callback held.
TEST_F(SchedulerTest, UnscheduleFromInsideACallback) {
    Node* node = runningNode();
    int fired = 0;
    node->schedule(
        [&](float) {
            ++fired;
            node->unschedule("self");
        },
        0.0f, "self");
    steps(5);
    EXPECT_EQ(fired, 1);
}

// Logs its id on each update, so the log shows the order of the calls. The vector must outlive the
// node's updates.
class Updater : public Node {
  public:
    static Updater* create(std::vector<int>* log, int id) {
        auto* node = new Updater();
        node->log_ = log;
        node->id_ = id;
        node->init();
        node->autorelease();
        return node;
    }
    void update(float) override { log_->push_back(id_); }

  private:
    std::vector<int>* log_ = nullptr;
    int id_ = 0;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityAndPauseWithTheirNode) {
    Scene* scene = runScene();
    std::vector<int> log;
    Updater* a = Updater::create(&log, 1);
    Updater* b = Updater::create(&log, 2);
    Updater* c = Updater::create(&log, 3);
    for (Updater* u : {a, b, c}) scene->addChild(u);
    a->scheduleUpdateWithPriority(5);
    b->scheduleUpdateWithPriority(-1);
    c->scheduleUpdateWithPriority(5);
    steps(1);
    // Priority -1 runs first; the two nodes at 5 tie and run in the order they were scheduled, 1
    // before 3.
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));

    log.clear();
    // Keeps `b` alive while it has no parent; the matching release follows once the scene holds it
    // again.
    b->retain();
    b->removeFromParentAndCleanup(false);  // exits: paused, not unscheduled
    steps(1);
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    log.clear();
    scene->addChild(b);
    b->release();
    steps(1);
    // `b` is back in first place without being scheduled again, so its entry and priority survived
    // the removal.
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));
    log.clear();
    a->unscheduleUpdate();
    steps(1);
    EXPECT_EQ(log, (std::vector<int>{2, 3}));
}

TEST_F(SchedulerTest, APausedTargetThatIsUnscheduledStartsAfreshWhenScheduledAgain) {
    runScene();
    Scheduler& scheduler = Director::getInstance().getScheduler();
    int owner = 0;  // any object can own timers
    int fired = 0;
    scheduler.pauseTarget(&owner);
    // This must also take the address off the paused list; otherwise the new timer would start
    // paused and `fired` would stay 0.
    scheduler.unscheduleAllForTarget(&owner);
    scheduler.schedule([&](float) { ++fired; }, &owner, 0.0f, kRepeatForever, 0.0f, false, "t");
    steps(2);
    EXPECT_EQ(fired, 2);
}

TEST_F(SchedulerTest, FunctionsPostedFromOtherThreadsRunOnTheMainThread) {
    runScene();
    const std::thread::id mainThread = std::this_thread::get_id();
    int ran = 0;
    std::thread worker([&] {
        Director::getInstance().getScheduler().performFunctionInMainThread([&] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            ++ran;
        });
    });
    // Joining first means the function is surely queued, so a count of 0 here shows that posting
    // alone does not run it.
    worker.join();
    EXPECT_EQ(ran, 0);
    steps(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(SchedulerTest, PausedDirectorSkipsTheSchedulerButStoppedAnimationSkipsFrames) {
    Node* node = runningNode();
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "frame");
    Director& director = Director::getInstance();
    director.pause();
    steps(3);
    EXPECT_EQ(fired, 0);
    const auto frames = director.getTotalFrames();
    director.resume();
    director.stopAnimation();
    steps(3);
    EXPECT_EQ(director.getTotalFrames(), frames);
    director.startAnimation();
    steps(2);
    // Only the two steps after the restart count; the three paused and three stopped ones added
    // nothing.
    EXPECT_EQ(fired, 2);
}

}  // namespace
}  // namespace e2d
