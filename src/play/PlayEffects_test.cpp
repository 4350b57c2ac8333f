// The play screen's effects alone: one shown at a time, the traces, the
// scheduled hide.
#include "play/PlayEffects.h"

#include <gtest/gtest.h>

#include "play/PlayUnitTestSupport.h"

namespace {

// Builds the effects with empty button targets and a recording tracer, then hides them, because
// build leaves the visibility as it was created.
class PlayEffectsTest : public playtest::UnitTest {
  protected:
    void SetUp() override {
        UnitTest::SetUp();
        effects_.build(layer_, {}, tracer());
        effects_.hide();
    }
    play::PlayEffects effects_;
};

// There is no hide between the codes, so each pass also proves that show removed the previous
// effect.
TEST_F(PlayEffectsTest, EachCodeShowsAloneAndAllButTwoAreTraced) {
    for (int code = 1; code <= 13; ++code) {
        const int before = count("effect");
        effects_.show(code);
        EXPECT_TRUE(effects_.isVisible()) << code;
        EXPECT_EQ(effects_.visible(), code);
        if (code == 2) {
            EXPECT_EQ(count("effect"), before);
            continue;
        }
        ASSERT_EQ(count("effect"), before + 1) << code;
        const Json::Value& line = *last("effect");
        EXPECT_EQ(line["code"].asInt(), code);
        const char* call = code == 3 ? "check" : code == 4 ? "check_answered" : "";
        EXPECT_EQ(line.get("call", "").asString(), call) << code;
    }
    effects_.hide();
    EXPECT_FALSE(effects_.isVisible());
    EXPECT_EQ(effects_.visible(), 0);
}

// Code 5 is shown first so that the first bad code has something to hide; 14 is the first value
// past the end.
TEST_F(PlayEffectsTest, ACodeOutOfRangeOnlyHides) {
    effects_.show(5);
    for (int code : {0, 14, -1}) {
        effects_.show(code);
        EXPECT_EQ(effects_.visible(), 0) << code;
    }
}

TEST_F(PlayEffectsTest, HideAfterHidesOnceItsTimeHasPassed) {
    effects_.show(9);
    effects_.hideAfter(1.05f);
    // The first 60 steps must stay short of 1.05 s and the next five must pass it.
    steps(60);
    EXPECT_EQ(effects_.visible(), 9);
    steps(5);
    EXPECT_EQ(effects_.visible(), 0);
}

TEST_F(PlayEffectsTest, AnotherEffectCancelsAPendingHide) {
    effects_.show(7);
    effects_.hideAfter(0.5f);
    // Without the cancel inside show, the timer set for code 7 would take code 13 down during the
    // steps below.
    effects_.show(13);
    steps(120);
    EXPECT_EQ(effects_.visible(), 13);
}

}  // namespace
