// The play screen's HUD alone, built into a layer under the headless engine.
#include "play/PlayHud.h"

#include <gtest/gtest.h>

#include "engine2d/label/Label.h"
#include "match/GameState.h"
#include "match/PlayerDataInfo.h"
#include "play/PlayUnitTestSupport.h"

namespace {

using Mover = play::PlayHud::Mover;

// Leaves building to each test, since the mode decides which nodes exist.
class PlayHudTest : public playtest::UnitTest {
  protected:
    void build(int mode) { hud_.build(layer_, mode, computer_, {}, tracer()); }
    PlayerDataInfo computer_;
    play::PlayHud hud_;
};

TEST_F(PlayHudTest, OnlyTheModesHudShows) {
    for (int mode : {MODE_ONLINE, MODE_COMPUTER, MODE_TWO_PLAYERS}) {
        // A fresh HUD for each mode: build doesn't reset the button and label pointers, so a
        // reused one would still hold the computer mode's thinking label in the two-player pass.
        play::PlayHud hud;
        hud.build(layer_, mode, computer_, {}, {});
        // Relies on the mode constants being the layer indices 0 to 2.
        for (int m = 0; m < 3; ++m) EXPECT_EQ(hud.modeLayer(m)->isVisible(), m == mode) << mode;
        EXPECT_EQ(hud.undoButton() != nullptr, mode != MODE_ONLINE) << mode;
        EXPECT_EQ(hud.thinkingLabel() != nullptr, mode == MODE_COMPUTER) << mode;
    }
}

TEST_F(PlayHudTest, TheUndoCountPicksTheButton) {
    build(MODE_TWO_PLAYERS);
    hud_.showUndoCount(0);
    EXPECT_FALSE(hud_.undoButton()->isVisible());
    EXPECT_TRUE(hud_.undoRewardButton()->isVisible());
    hud_.showUndoCount(3);
    EXPECT_TRUE(hud_.undoButton()->isVisible());
    EXPECT_FALSE(hud_.undoRewardButton()->isVisible());
    // The label is checked because PlayHud itself allows for its creation to fail.
    if (hud_.undoLabel() != nullptr) {
        EXPECT_EQ(hud_.undoLabel()->getString(), "3");
    }
    hud_.setRewardReady(false);
    EXPECT_FALSE(hud_.undoRewardButton()->isEnabled());
    hud_.setRewardReady(true);
    EXPECT_TRUE(hud_.undoRewardButton()->isEnabled());
}

TEST_F(PlayHudTest, TheMoversGaugeRunsDownOverFortyFiveSeconds) {
    build(MODE_TWO_PLAYERS);
    struct Case {
        float seconds;
        Mover mover;
        float top, bottom;
    };
    // The order of the rows matters: the Neither row expects 525 and 700 because the row before it
    // left them there. That row is 1 - 11.25 / 45 = 0.75 of 700. The 60 s and -5 s rows test the
    // two ends of the clamp.
    const Case cases[] = {
        {0.0f, Mover::Me, 700, 700},         {22.5f, Mover::Me, 700, 350},
        {45.0f, Mover::Me, 700, 0},          {60.0f, Mover::Opponent, 0, 700},
        {11.25f, Mover::Opponent, 525, 700}, {30.0f, Mover::Neither, 525, 700},
        {-5.0f, Mover::Me, 700, 700},
    };
    for (const Case& c : cases) {
        hud_.showTurnTime(c.seconds, c.mover);
        EXPECT_FLOAT_EQ(hud_.gaugeWidth(true), c.top) << c.seconds;
        EXPECT_FLOAT_EQ(hud_.gaugeWidth(false), c.bottom) << c.seconds;
    }
}

TEST_F(PlayHudTest, CapturePanelsSitAtTheirOwnersPanelCorners) {
    build(MODE_COMPUTER);
    // The 720 x 130 panels at (360, 1220) and (360, 190).
    hud_.placeCapturePanels(0);
    // Half the panel's size is taken from its centre: 360 - 360 = 0 across, 190 - 65 = 125 at the
    // bottom and 1220 - 65 = 1155 at the top.
    EXPECT_EQ(hud_.capturePanel(0)->getPosition(), e2d::Vec2(0, 125));
    EXPECT_EQ(hud_.capturePanel(1)->getPosition(), e2d::Vec2(0, 1155));
    // A second call must move both panels, not just the one named.
    hud_.placeCapturePanels(1);
    EXPECT_EQ(hud_.capturePanel(1)->getPosition(), e2d::Vec2(0, 125));
    EXPECT_EQ(hud_.capturePanel(0)->getPosition(), e2d::Vec2(0, 1155));
}

TEST_F(PlayHudTest, TheThinkingIndicatorIsTracedOncePerChange) {
    build(MODE_COMPUTER);
    ASSERT_NE(hud_.thinkingLabel(), nullptr);
    EXPECT_FALSE(hud_.thinkingLabel()->isVisible());
    // The indicator starts off, so this is no change and leaves no trace.
    hud_.showThinking(false, 0.1f);
    EXPECT_EQ(count("thinking"), 0);
    hud_.showThinking(true, 0.0f);
    // Still on: the time advances and the dots may change, but no second trace is written.
    hud_.showThinking(true, 0.5f);
    EXPECT_TRUE(hud_.thinkingLabel()->isVisible());
    ASSERT_EQ(count("thinking"), 1);
    EXPECT_TRUE((*last("thinking"))["on"].asBool());
    hud_.showThinking(false, 0.1f);
    EXPECT_FALSE(hud_.thinkingLabel()->isVisible());
    ASSERT_EQ(count("thinking"), 2);
    EXPECT_FALSE((*last("thinking"))["on"].asBool());
}

TEST_F(PlayHudTest, WithoutTheComputerThereIsNoIndicatorToTrace) {
    build(MODE_TWO_PLAYERS);
    // The missing label ends the call before the state changes, so even a switch to thinking goes
    // unrecorded.
    hud_.showThinking(true, 0.1f);
    EXPECT_FALSE(hud_.isThinkingShown());
    EXPECT_EQ(count("thinking"), 0);
}

}  // namespace
