// The pause panel alone: its switches follow the settings it is given.
#include "play/PlayPause.h"

#include <gtest/gtest.h>

#include "play/PlayUnitTestSupport.h"

namespace {

class PlayPauseTest : public playtest::UnitTest {};

// Starts with sound on and music off, then reopens with both reversed, so images that ignored the
// new values would fail. The last step changes a setting while the panel is open.
TEST_F(PlayPauseTest, TheSwitchesShowTheSettings) {
    play::PlayPause pause;
    pause.build(layer_, {}, true, false);
    EXPECT_TRUE(pause.soundOn()->isVisible());
    EXPECT_FALSE(pause.musicOn()->isVisible());
    pause.hide();
    EXPECT_FALSE(pause.isVisible());
    pause.show(false, true);
    EXPECT_TRUE(pause.isVisible());
    EXPECT_FALSE(pause.soundOn()->isVisible());
    EXPECT_TRUE(pause.musicOn()->isVisible());
    pause.showSettings(true, true);
    EXPECT_TRUE(pause.soundOn()->isVisible());
}

// Null target and callback suffice here, because no button is pressed and only the message key is
// checked.
TEST_F(PlayPauseTest, TheExitPopupAsksToGoToTheMenu) {
    PopLayer* popup = play::PlayPause::makeExitPopup(nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getMessageKey(), "tomain");
}

}  // namespace
