// Poses at given times: bone keys (linear, stepped, shortest rotation), slot
// colour and attachment keys, looping and held endings, queued animations
// with delays, and the return to the set-up pose.
#include "engine2d/spine/AnimationState.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/spine/Skeleton.h"
#include "engine2d/spine/SpineTestData.h"

namespace e2d {
namespace {

// Poses the shared test skeleton without a node or scene graph, calling update and apply directly
// as the node would. In the set-up pose the arm's origin is at x 100 and the hand lies 50 further
// along it, which the expected positions below build on.
class AnimationStateTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        data_ = SkeletonData::createWithJson(testing::kSkeletonJson, 1.0f, "test");
        ASSERT_NE(data_, nullptr);
        // Held for the whole test, because the state stores only a bare pointer to the data.
        data_->retain();
        skeleton_ = std::make_unique<Skeleton>(data_);
        state_ = std::make_unique<AnimationState>(data_);
    }
    void TearDown() override {
        // The state and skeleton go first, as both refer to the data released after them.
        state_.reset();
        skeleton_.reset();
        data_->release();
        testing::EngineTest::TearDown();
    }
    // Plays `name` from the start and poses it at time t.
    void poseAt(const char* name, bool loop, float t) {
        // Setting an animation resets its time and drops the queue, so successive calls in a loop
        // do not affect each other. A time of 0 makes update return early, but apply still poses
        // the first frame.
        ASSERT_TRUE(state_->setAnimation(0, name, loop));
        advance(t);
    }
    void advance(float t) {
        state_->update(t);
        state_->apply(*skeleton_);
    }
    // The translation of the world transform is the bone's origin in skeleton space, so it shows
    // the arm's rotation and offset together.
    Vec2 handAt() const {
        const AffineTransform& w = skeleton_->findBone("hand")->world;
        return {w.tx, w.ty};
    }
    SkeletonData* data_ = nullptr;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

TEST_F(AnimationStateTest, BonePosesAtGivenTimes) {
    struct Case {
        float time;
        float armRotation, armY;
        float handX, handY;
        float handScaleY;
    };
    // Each of the hand's offsets from the arm at 45 degrees: 50 / sqrt(2), about 35.36. The radian
    // constants below are 22.5 and 67.5 degrees.
    const float r = 50.0f / std::sqrt(2.0f);
    // The arm's y climbs to 20 at 0.5, stays there at 0.75 because that key is stepped, and jumps
    // to 40 at 1. Rotation and the hand's scale keep moving: at 0.75 the arm is half way from 45
    // to 90.
    const Case cases[] = {
        {0.0f, 0, 0, 150, 0, 1},
        {0.25f, 22.5f, 10, 100 + 50 * std::cos(0.3926991f), 10 + 50 * std::sin(0.3926991f), 1.5f},
        {0.5f, 45, 20, 100 + r, 20 + r, 2},  // the stepped key holds from here
        {0.75f, 67.5f, 20, 100 + 50 * std::cos(1.1780972f), 20 + 50 * std::sin(1.1780972f), 2.5f},
        {1.0f, 90, 40, 100, 90, 3},
    };
    for (const Case& c : cases) {
        poseAt("wave", false, c.time);
        const Bone& arm = *skeleton_->findBone("arm");
        EXPECT_NEAR(arm.rotation, c.armRotation, 1e-3) << "t=" << c.time;
        EXPECT_NEAR(arm.y, c.armY, 1e-3) << "t=" << c.time;
        EXPECT_NEAR(handAt().x, c.handX, 1e-2) << "t=" << c.time;
        EXPECT_NEAR(handAt().y, c.handY, 1e-2) << "t=" << c.time;
        EXPECT_NEAR(skeleton_->findBone("hand")->scaleY, c.handScaleY, 1e-3) << "t=" << c.time;
    }
}

TEST_F(AnimationStateTest, SlotColourAndAttachmentKeys) {
    struct Case {
        float time;
        float red, blue, alpha;
        const char* attachment;
    };
    // Colour runs linearly over one second, red and alpha down and blue up, so at 0.8 red is 0.2
    // and blue 0.8. Attachment names switch at their keys without blending.
    const Case cases[] = {
        {0.0f, 1, 0, 1, "fist"},  // before the first attachment key: set-up
        {0.5f, 0.5f, 0.5f, 0.5f, "open"},
        {0.8f, 0.2f, 0.8f, 0.2f, ""},  // the null key hides the slot
    };
    for (const Case& c : cases) {
        poseAt("wave", false, c.time);
        const Slot& hand = *skeleton_->findSlot("hand");
        EXPECT_NEAR(hand.color.r, c.red, 1e-3) << "t=" << c.time;
        EXPECT_NEAR(hand.color.b, c.blue, 1e-3) << "t=" << c.time;
        EXPECT_NEAR(hand.color.a, c.alpha, 1e-3) << "t=" << c.time;
        EXPECT_EQ(hand.attachment, c.attachment) << "t=" << c.time;
    }
    // Still the pose of the last case, where the name is empty, so there is nothing to show.
    EXPECT_EQ(skeleton_->attachmentOf(1), nullptr);
}

TEST_F(AnimationStateTest, RotationTakesTheShortWayRound) {
    poseAt("spin", false, 0.5f);
    // fmod keeps the sign of its first operand; adding a turn first makes -180 and 180 compare as
    // the same angle.
    const float angle = std::fmod(skeleton_->findBone("arm")->rotation + 360.0f, 360.0f);
    EXPECT_NEAR(angle, 180.0f, 1e-3);
}

TEST_F(AnimationStateTest, LoopsWrapAndOnceHoldsTheLastPose) {
    // A quarter second into the second round, so the pose is that of 0.25.
    poseAt("wave", true, 1.25f);
    EXPECT_NEAR(skeleton_->findBone("arm")->rotation, 22.5f, 1e-3);
    EXPECT_FALSE(state_->isComplete(0));
    poseAt("wave", false, 1.25f);
    EXPECT_NEAR(skeleton_->findBone("arm")->rotation, 90.0f, 1e-3);
    EXPECT_TRUE(state_->isComplete(0));
    // A finished animation stays current; only a queued entry, a new one or clearing the track
    // replaces it.
    EXPECT_EQ(state_->currentAnimation(0), "wave");
}

TEST_F(AnimationStateTest, QueuedAnimationsStartAfterTheirDelay) {
    // Zero delay: when the first ends.
    ASSERT_TRUE(state_->setAnimation(0, "wave", false));
    ASSERT_TRUE(state_->addAnimation(0, "idle", true, 0));
    advance(0.9f);
    EXPECT_EQ(state_->currentAnimation(0), "wave");
    // The clock reaches 1.5, and the 0.5 beyond the end of "wave" is passed on to "idle".
    advance(0.6f);
    EXPECT_EQ(state_->currentAnimation(0), "idle");
    EXPECT_NEAR(state_->trackTime(0), 0.5f, 1e-3);
    EXPECT_NEAR(skeleton_->findBone("root")->x, 2.5f, 1e-3);

    // A positive delay counts from the start of the entry before it.
    ASSERT_TRUE(state_->setAnimation(0, "wave", false));
    ASSERT_TRUE(state_->addAnimation(0, "idle", true, 1.5f));
    // Already past the end of "wave" at 1, but the queued start is 1.5, so its last pose is held
    // until then.
    advance(1.2f);
    EXPECT_EQ(state_->currentAnimation(0), "wave");
    advance(0.4f);
    EXPECT_EQ(state_->currentAnimation(0), "idle");
    EXPECT_NEAR(state_->trackTime(0), 0.1f, 1e-3);

    // On an empty track, from now.
    ASSERT_TRUE(state_->addAnimation(1, "spin", false, 0.5f));
    // Track 1 has nothing current yet, so the steps add up as waiting time: 0.4 falls short of
    // 0.5, and 0.6 passes it.
    advance(0.4f);
    EXPECT_EQ(state_->currentAnimation(1), "");
    advance(0.2f);
    EXPECT_EQ(state_->currentAnimation(1), "spin");

    EXPECT_FALSE(state_->addAnimation(0, "missing", false, 0));
    EXPECT_FALSE(state_->setAnimation(0, "missing", false));
}

TEST_F(AnimationStateTest, LaterTracksOverrideAndClearingReturnsToSetUp) {
    ASSERT_TRUE(state_->setAnimation(0, "wave", false));
    ASSERT_TRUE(state_->setAnimation(1, "spin", false));
    advance(1.0f);
    // Track 1 is applied after track 0 and replaces its 90 degrees rather than adding to them.
    EXPECT_NEAR(std::fmod(skeleton_->findBone("arm")->rotation + 360.0f, 360.0f), 190.0f, 1e-3);
    EXPECT_NEAR(skeleton_->findBone("arm")->y, 40.0f, 1e-3);  // wave still keys it
    state_->clearTracks();
    // With no tracks left, apply still resets the skeleton, which is what brings the set-up pose
    // back.
    advance(0.1f);
    EXPECT_FLOAT_EQ(skeleton_->findBone("arm")->rotation, 0);
    EXPECT_EQ(handAt(), Vec2(150, 0));
}

}  // namespace
}  // namespace e2d
