#include "engine2d/sdl/WindowFit.h"

#include <gtest/gtest.h>

namespace e2d::sdl {
namespace {

struct FitCase {
    int surfaceW, surfaceH;
    PixelRect expected;
};

TEST(WindowFitTest, FrameKeepsThePortraitAspectWithBars) {
    const FitCase cases[] = {
        {504, 896, {0, 0, 504, 896}},     // the design's own aspect: no bars
        {1366, 768, {467, 0, 432, 768}},  // landscape: bars left and right
        {1920, 1080, {656, 0, 607, 1080}},
        {720, 1600, {0, 160, 720, 1280}},  // taller than the design: bars above and below
        {1, 1, {0, 0, 1, 1}},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(fitFrame(c.surfaceW, c.surfaceH, 720, 1280), c.expected)
            << c.surfaceW << "x" << c.surfaceH;
    }
    EXPECT_EQ(fitFrame(0, 800, 720, 1280), PixelRect{});
}

TEST(WindowFitTest, FirstWindowIsTheLargestThatFitsTheUsableArea) {
    // A 1366 x 768 laptop with a 32 px panel at the top: the window and its
    // 30 px title bar fit under the panel.
    const PixelRect laptop = firstWindow({0, 32, 1366, 736}, 30, 720, 1280, 504, 896);
    EXPECT_EQ(laptop.h, 706);
    EXPECT_EQ(laptop.w, 397);
    EXPECT_GE(laptop.y, 32);
    EXPECT_LE(laptop.y + 30 + laptop.h, 32 + 736) << "the title bar above the client area";
    EXPECT_EQ(laptop.x, (1366 - 397) / 2);
    // A large display gets more than the minimum, still of the design's aspect.
    const PixelRect big = firstWindow({0, 0, 2560, 1440}, 30, 720, 1280, 504, 896);
    EXPECT_EQ(big.h, 1410);
    EXPECT_EQ(big.w, 1410 * 720 / 1280);
    // Exactly room for the design's 504 x 896 and its title bar.
    EXPECT_EQ(firstWindow({0, 0, 504, 926}, 30, 720, 1280, 504, 896), (PixelRect{0, 0, 504, 896}));
    // No usable area reported: the minimum size.
    const PixelRect none = firstWindow({0, 0, 0, 0}, 30, 720, 1280, 504, 896);
    EXPECT_EQ(none.w, 504);
    EXPECT_EQ(none.h, 896);
}

TEST(WindowFitTest, RememberedPlaceMustKeepItsTopEdgeOnADisplay) {
    const std::vector<PixelRect> displays = {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}};
    EXPECT_TRUE(reachable({100, 100, 504, 896}, displays, 40));
    EXPECT_TRUE(reachable({2000, 50, 432, 700}, displays, 40));    // on the second display
    EXPECT_FALSE(reachable({100, -500, 504, 896}, displays, 40));  // title bar above the top
    EXPECT_FALSE(reachable({4000, 100, 504, 896}, displays, 40));  // a display since removed
    EXPECT_FALSE(reachable({1900, 100, 10, 896}, displays, 40));
    EXPECT_FALSE(reachable({100, 100, 0, 0}, displays, 40));
}

}  // namespace
}  // namespace e2d::sdl
