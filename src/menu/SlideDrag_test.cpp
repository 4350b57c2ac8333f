/*
 * Checks the drag arithmetic for both hiding sides, then the distance and time limits of a closing
 * swipe.
 */
#include "menu/SlideDrag.h"

#include <gtest/gtest.h>

namespace {

using menu::SlideDrag;

TEST(SlideDrag, OptionsSlideFollowsTheFingerOnlyTowardItsHiddenSide) {
    SlideDrag drag(SlideDrag::Side::Right, 198.0f);
    drag.press(300.0f, 1000);
    float x = 0.0f;
    EXPECT_FALSE(drag.move(360.0f, x)) << "60 x 0.3 = 18 is not far enough";
    // 100 x 0.3 = 30 passes the threshold of 21, so the slide sits 30 beyond its open x.
    EXPECT_TRUE(drag.move(400.0f, x));
    EXPECT_FLOAT_EQ(x, 198.0f + 30.0f);
    EXPECT_FALSE(drag.move(100.0f, x)) << "away from the hidden side";
}

TEST(SlideDrag, ServicesPanelFollowsTheFingerLeft) {
    SlideDrag drag(SlideDrag::Side::Left, 0.0f);
    drag.press(400.0f, 0);
    float x = 0.0f;
    EXPECT_TRUE(drag.move(300.0f, x));
    EXPECT_FLOAT_EQ(x, -30.0f);
    // The press still holds, but 100 x 0.3 = +30 points away from the left side.
    EXPECT_FALSE(drag.move(500.0f, x));
}

TEST(SlideDrag, OnlyAFastFarSwipeCloses) {
    // The rows sit on the limits: 371 is 71 units from 300 and closes at 499 ms but not at 500,
    // while 370 is exactly 70, which is not more than the limit.
    const struct {
        SlideDrag::Side side;
        float from, to;
        std::int64_t ms;
        bool closes;
    } cases[] = {
        {SlideDrag::Side::Right, 300, 371, 499, true},
        {SlideDrag::Side::Right, 300, 371, 500, false},
        {SlideDrag::Side::Right, 300, 370, 100, false},
        {SlideDrag::Side::Right, 300, 200, 100, false},
        {SlideDrag::Side::Left, 400, 329, 200, true},
        {SlideDrag::Side::Left, 400, 500, 200, false},
    };
    for (const auto& c : cases) {
        SlideDrag drag(c.side, 0.0f);
        drag.press(c.from, 10000);
        EXPECT_EQ(drag.release(c.to, 10000 + c.ms), c.closes)
            << c.from << " -> " << c.to << " in " << c.ms << " ms";
        EXPECT_FALSE(drag.pressed());
    }
    SlideDrag drag(SlideDrag::Side::Right, 198.0f);
    EXPECT_FALSE(drag.release(600.0f, 0)) << "a release without a press";
}

}  // namespace
