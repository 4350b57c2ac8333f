/*
 * Exercises the actions through a running scene: the tests start actions on a node, advance time
 * by fixed or long steps, and compare the node's state and its number of running actions. They pin
 * down the exact step on which an action ends, the handing on of leftover time, and the removal of
 * actions and nodes in mid-run. Expected step counts follow from 60 steps per second, so 0.1 s is
 * 6 steps.
 */
#include "engine2d/scene/Actions.h"

#include <gtest/gtest.h>

#include "engine2d/scene/EngineTestSupport.h"

namespace e2d {
namespace {

constexpr float kStep = 1.0f / 60.0f;

class ActionTest : public testing::EngineTest {
  protected:
    // The tree keeps the node alive, so a test can hold the plain pointer for as long as the node
    // stays in the scene.
    Node* runningNode() {
        Scene* scene = runScene();
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
};

// 0.5 s is 30 steps: halfway after 15, still running after 29, gone after 30. The final position
// can be compared exactly because MoveTo sets its end point itself at t = 1.
TEST_F(ActionTest, MoveToFinishesExactlyOnTheStepThatReachesItsDuration) {
    Node* node = runningNode();
    node->runAction(MoveTo::create(0.5f, Vec2(300, 0)));
    steps(15);
    EXPECT_NEAR(node->getPositionX(), 150.0f, 1e-3f);
    steps(14);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    steps(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(300, 0));
}

TEST_F(ActionTest, SequenceHandsLeftoverTimeToTheNextAction) {
    Node* node = runningNode();
    int calls = 0;
    float xAtCall = -1.0f;
    node->runAction(Sequence::create({MoveBy::create(0.1f, Vec2(100, 0)), CallFunc::create([&] {
                                          ++calls;
                                          xAtCall = node->getPositionX();
                                      }),
                                      MoveBy::create(0.2f, Vec2(0, 200))}));
    // Outlasts the first move by 0.05 s. The call uses none of that, so the second move gets 0.05
    // of its 0.2 s, and y is a quarter of 200.
    Director::getInstance().step(0.15f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(xAtCall, 100.0f);
    // 0.05 s of the step went to the second move already.
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3f);
    // Brings the second move from 0.05 to its full 0.2 s; calls must stay at 1, as a finished part
    // is not run again.
    Director::getInstance().step(0.15f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 200));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 1);
}

// Counts the steps until the action leaves the node. The sequence takes 6 + 12 = 18, with the call
// running on the last of them, and the spawn takes as long as its longest part. A lone instant
// still needs one step, since addAction() starts it but only update() steps it.
TEST_F(ActionTest, TimingTableUnderFixedSteps) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        int stepsToFinish;
    };
    const Case cases[] = {
        {"delay 1s", [] { return DelayTime::create(1.0f); }, 60},
        {"move 0.25s", [] { return MoveBy::create(0.25f, Vec2(1, 1)); }, 15},
        {"sequence 0.1 + 0.2 + call",
         [] {
             return Sequence::create(
                 {DelayTime::create(0.1f), ScaleTo::create(0.2f, 2.0f), CallFunc::create(nullptr)});
         },
         18},
        {"spawn of 0.5 and 1.0",
         [] {
             return Spawn::create({RotateBy::create(0.5f, 90.0f), FadeTo::create(1.0f, 0)});
         },
         60},
        {"repeat 3 of 0.1", [] { return Repeat::create(DelayTime::create(0.1f), 3); }, 18},
        {"instant call", [] { return CallFunc::create(nullptr); }, 1},
    };
    Node* node = runningNode();
    for (const Case& c : cases) {
        node->runAction(c.make());
        int count = 0;
        // The cap turns an action that does not end into a failed count instead of a hang.
        while (node->getNumberOfRunningActions() > 0 && count < 1000) {
            Director::getInstance().step(kStep);
            ++count;
        }
        EXPECT_EQ(count, c.stepsToFinish) << c.name;
    }
}

// A cycle lasts 1 s, 90 degrees up and back. After 1.25 s the node is 0.25 s into the rising half,
// at 45. The long frame brings the total to 3.75 s, which is 0.25 s into the falling half, so 90 -
// 45 gives 45 again.
TEST_F(ActionTest, RepeatForeverKeepsExactPhase) {
    Node* node = runningNode();
    node->runAction(RepeatForever::create(
        Sequence::create({RotateBy::create(0.5f, 90.0f), RotateBy::create(0.5f, -90.0f)})));
    steps(75);  // 1.25 s: a quarter into the second swing
    EXPECT_NEAR(node->getRotation(), 45.0f, 1e-2f);
    Director::getInstance().step(2.5f);  // a long frame runs whole cycles through
    EXPECT_NEAR(node->getRotation(), 45.0f, 1e-2f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// The move ends after 15 of the 30 steps, so the position check also shows that an ended part
// stays put while the others go on.
TEST_F(ActionTest, SpawnAndFadesChangeEverythingTogether) {
    Node* node = runningNode();
    node->runAction(Spawn::create({ScaleTo::create(0.5f, 3.0f, 2.0f), FadeOut::create(0.5f),
                                   MoveTo::create(0.25f, Vec2(10, 10))}));
    steps(30);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The move covers 60 in 1 s, so 30 steps inside the scene give 30; if the 30 steps before
// addChild() had counted, x would be 60.
TEST_F(ActionTest, ActionsWaitWhileTheNodeIsNotRunningAndStopWithCleanup) {
    Scene* scene = runScene();
    Node* node = Node::create();
    node->retain();  // kept past the frame's pool drain while not in the tree
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    steps(30);
    EXPECT_EQ(node->getPositionX(), 0.0f);  // not in a running scene yet
    scene->addChild(node);
    steps(30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    node->removeFromParentAndCleanup(true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

// The delay ends on the third step, and RemoveSelf and the call run within that same step. The
// call is reached because the manager releases a removed action without calling stop(), so the
// sequence keeps its target_ and goes on to its next part.
TEST_F(ActionTest, ACallbackMayRemoveItsOwnNode) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    bool after = false;
    node->runAction(Sequence::create(
        {DelayTime::create(0.05f), RemoveSelf::create(), CallFunc::create([&] { after = true; })}));
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
    steps(4);
    // Asked of the scene, as the node pointer may be dangling by now.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(after);
    steps(2);  // the node is gone and so are its actions
}

// The tagged move is stopped before its first step, so x stays at 0 while the untagged one takes
// its 60 steps to y = 10.
TEST_F(ActionTest, StopByTagAndLookup) {
    Node* node = runningNode();
    Action* a = node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    a->setTag(7);
    node->runAction(MoveBy::create(1.0f, Vec2(0, 10)));
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    steps(60);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 10.0f, 1e-4f);
}

}  // namespace
}  // namespace e2d
