// The online mode's HUD alone, and its total-time text.
#include "play/PlayOnlineHud.h"

#include <gtest/gtest.h>

#include "match/PlayerDataInfo.h"
#include "play/PlayUnitTestSupport.h"

namespace {

TEST(PlayOnlineHudText, TheTotalTimeCountsDownWithinTheHour) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "00 : 00"},    {1.0, "59 : 59"},    {59.5, "59 : 00"},   {1800.0, "30 : 00"},
        {3599.0, "00 : 01"}, {3599.9, "00 : 00"}, {3600.0, "00 : 00"}, {4000.0, "00 : 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(play::PlayOnlineHud::totalTimeText(c.seconds), c.text) << c.seconds;
}

class PlayOnlineHudTest : public playtest::UnitTest {};

TEST_F(PlayOnlineHudTest, TheButtonsAndClockWaitForTheMatch) {
    PlayerDataInfo me, opp;
    me.country = "KR";
    play::PlayOnlineHud hud;
    hud.build(layer_, opp, me, {});
    ASSERT_NE(hud.totalTimePanel(), nullptr);
    EXPECT_FALSE(hud.totalTimePanel()->isVisible());
    hud.setButtonsVisible(true);
    EXPECT_TRUE(hud.totalTimePanel()->isVisible());
    hud.setButtonsVisible(false);
    EXPECT_FALSE(hud.totalTimePanel()->isVisible());
    // Labels need the number font; without the generated assets they are
    // missing and the setters only skip them.
    hud.setScores(73.5f, 72.0f);
    hud.setMoveCount(12);
    hud.setTotalTime("12 : 34");
    hud.setGrades(3, 17);
}

}  // namespace
