// Scrolling physics stepped by hand: drags, inertia after release, bounce at
// both ends, and the hard stop without bounce.
#include "engine2d/widgets/ScrollPhysics.h"

#include <gtest/gtest.h>

namespace e2d {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void run(ScrollPhysics& p, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) p.update(kFrame);
}

// A drag of `frames` frames moving `perFrame` each, then release.
void fling(ScrollPhysics& p, int frames, float perFrame) {
    p.touchBegan();
    for (int i = 0; i < frames; ++i) {
        p.touchMoved(perFrame);
        p.update(kFrame);
    }
    p.touchEnded();
}

TEST(ScrollPhysics, DragFollowsTheFingerWithinRange) {
    ScrollPhysics p;
    p.setRange(100, 500);
    EXPECT_FLOAT_EQ(p.maxOffset(), 400);
    p.touchBegan();
    p.touchMoved(30);
    p.touchMoved(20);
    EXPECT_FLOAT_EQ(p.offset(), 50);
    EXPECT_TRUE(p.isDragging());
    // Holding still before release leaves no speed.
    run(p, 0.3f);
    p.touchEnded();
    EXPECT_FLOAT_EQ(p.velocity(), 0);
    EXPECT_FALSE(p.isMoving());
}

TEST(ScrollPhysics, ReleaseKeepsGlidingAndSlowsDown) {
    ScrollPhysics p;
    p.setRange(100, 5000);
    fling(p, 6, 10);  // 600 units per second
    EXPECT_NEAR(p.velocity(), 600, 1);
    const float released = p.offset();
    run(p, 0.1f);
    EXPECT_GT(p.offset(), released + 40);
    EXPECT_LT(p.velocity(), 600);
    run(p, 5.0f);
    EXPECT_FALSE(p.isMoving());
    // The glide covers about v / friction.
    EXPECT_NEAR(p.offset() - released, 200, 20);
}

TEST(ScrollPhysics, BouncesBackFromBothEnds) {
    ScrollPhysics p;
    p.setRange(100, 300);
    p.touchBegan();
    p.touchMoved(-40);  // pulling down past the top: half the movement
    EXPECT_FLOAT_EQ(p.offset(), -20);
    p.touchEnded();
    EXPECT_TRUE(p.isOutOfBounds());
    run(p, 1.0f);
    EXPECT_FLOAT_EQ(p.offset(), 0);
    EXPECT_FALSE(p.isMoving());

    // A fast fling past the bottom overshoots, then settles on the end.
    fling(p, 6, 30);
    run(p, 0.2f);
    EXPECT_GT(p.offset(), 200);
    run(p, 2.0f);
    EXPECT_FLOAT_EQ(p.offset(), 200);
}

TEST(ScrollPhysics, WithoutBounceStopsAtTheEnds) {
    ScrollPhysics p;
    p.setBounceEnabled(false);
    p.setRange(100, 300);
    p.touchBegan();
    p.touchMoved(-40);
    EXPECT_FLOAT_EQ(p.offset(), 0);
    p.touchEnded();
    fling(p, 6, 30);
    run(p, 0.5f);
    EXPECT_FLOAT_EQ(p.offset(), 200);
    EXPECT_FALSE(p.isMoving());
}

TEST(ScrollPhysics, ShortContentDoesNotScroll) {
    ScrollPhysics p;
    p.setRange(300, 100);
    EXPECT_FLOAT_EQ(p.maxOffset(), 0);
    fling(p, 3, 20);
    run(p, 2.0f);
    EXPECT_FLOAT_EQ(p.offset(), 0);
}

}  // namespace
}  // namespace e2d
