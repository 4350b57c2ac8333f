/*
 * Checks the panel values and the two small helpers against hand-worked numbers. The tests call
 * the functions directly and compare plain results, so no screen or picture file is needed.
 * Between them they reach the lowest, middle and top variants and both ends of the clamped ranges.
 */
#include "menu/GradePanel.h"

#include <gtest/gtest.h>

namespace {

using menu::GradePanelVariant;

TEST(GradePanel, NoGamesReadsZeroPercent) {
    // A default record has a total of 0, which takes the branch that skips the division.
    const menu::GradePanelView v = menu::makeGradePanelView({});
    EXPECT_EQ(v.total, 0);
    EXPECT_EQ(v.winRateText, "0%");
    EXPECT_EQ(v.winMarks, 0);
    EXPECT_EQ(v.lossMarks, 0);
    EXPECT_EQ(v.gradeImage, "common/grade_img_00.webp");
    EXPECT_TRUE(v.previousImage.empty());
    EXPECT_EQ(v.nextImage, "common/grade_img_01.webp");
    EXPECT_EQ(v.variant, GradePanelVariant::Lowest);
}

TEST(GradePanel, TotalsRateAndMarks) {
    menu::GradeRecord r;
    r.level = 5;
    r.wins = 7;
    r.losses = 4;
    r.draws = 1;
    // The empty fifth slot counts as neither a win nor a loss.
    r.results = {1, 2, 1, 2, 0};
    const menu::GradePanelView v = menu::makeGradePanelView(r);
    EXPECT_EQ(v.totalText, "12");
    EXPECT_EQ(v.winsText, "7");
    EXPECT_EQ(v.lossesText, "4");
    EXPECT_EQ(v.drawsText, "1");
    EXPECT_EQ(v.winRateText, "58%") << "7 x 100 / 12, rounded down";
    EXPECT_EQ(v.winMarks, 2);
    EXPECT_EQ(v.lossMarks, 2);
    EXPECT_EQ(v.previousImage, "common/grade_img_04.webp");
    EXPECT_EQ(v.nextImage, "common/grade_img_06.webp");
    EXPECT_EQ(v.variant, GradePanelVariant::Middle);
    EXPECT_EQ(v.gaugeWidth, 0.0f);
}

TEST(GradePanel, TopGradeHasNoNextGradeAndAGauge) {
    menu::GradeRecord r;
    r.level = 17;
    r.topCounter = 3;
    r.results = {2, 1, 0, 0, 0};
    const menu::GradePanelView v = menu::makeGradePanelView(r);
    EXPECT_EQ(v.variant, GradePanelVariant::Top);
    EXPECT_TRUE(v.nextImage.empty());
    EXPECT_EQ(v.previousImage, "common/grade_img_16.webp");
    EXPECT_FLOAT_EQ(v.gaugeWidth, 57.0f + 19.0f * 2) << "counter 3 less one recent loss";
    // 57 + 19 x 26 = 551 before the clamp cuts it to the picture's 152.
    r.topCounter = 27;
    EXPECT_FLOAT_EQ(menu::makeGradePanelView(r).gaugeWidth, 152.0f) << "never wider than the bar";
    // One below the top, a next picture must still be named.
    r.level = 16;
    EXPECT_EQ(menu::makeGradePanelView(r).nextImage, "common/grade_img_17.webp");
}

TEST(GradePanel, GradeCursorFollowsTheSnakingRows) {
    const struct {
        // Both ends of each row, where a wrong index offset would show, then levels outside 0..17
        // that must land on the first and last grade.
        int level;
        float x, y;
    } cases[] = {{0, 102, 133},  {4, 602, 133},  {5, 542, 259},  {8, 167, 259},  {9, 102, 386},
                 {13, 602, 386}, {14, 542, 508}, {17, 167, 508}, {-3, 102, 133}, {40, 167, 508}};
    for (const auto& c : cases) {
        const menu::CursorPlace p = menu::gradeCursorPlace(c.level);
        EXPECT_EQ(p.x, c.x) << "level " << c.level;
        EXPECT_EQ(p.y, c.y) << "level " << c.level;
    }
}

TEST(GradePanel, HelpArrowsStopAtTheEnds) {
    EXPECT_EQ(menu::stepHelpPage(0, -1), 0);
    EXPECT_EQ(menu::stepHelpPage(0, 1), 1);
    EXPECT_EQ(menu::stepHelpPage(8, 1), 8);
    EXPECT_EQ(menu::stepHelpPage(8, -1), 7);
}

}  // namespace
