// The result panels alone: what each mode's result shows and traces, and the
// online grade display.
#include "play/PlayResultPanel.h"

#include <gtest/gtest.h>

#include "match/GameState.h"
#include "play/PlayUnitTestSupport.h"

namespace {

using Outcome = play::PlayResultPanel::Outcome;

// Runs the panel without a play screen: the button targets are all empty and results are checked
// through the trace lines that the base class records.
class PlayResultPanelTest : public playtest::UnitTest {
  protected:
    // Hides at once, as build() leaves the panel visible. Call it once, at the start of a test.
    void build(int mode) {
        panel_.build(layer_, mode, {}, tracer());
        panel_.hide();
    }
    play::PlayResultPanel panel_;
};

TEST_F(PlayResultPanelTest, TheResultLineNamesTheOutcomeAndTheScores) {
    build(MODE_COMPUTER);
    EXPECT_EQ(panel_.kind(), -1);
    Outcome outcome;
    // 72 and 73.5 have exact float values, so the comparisons with doubles further down can be
    // exact.
    outcome.scores = Outcome::Scores{72.0f, 73.5f, 41};
    panel_.show(1, outcome);
    EXPECT_TRUE(panel_.isVisible());
    EXPECT_EQ(panel_.kind(), 1);
    const Json::Value& line = *last("result");
    EXPECT_EQ(line["mode"].asInt(), MODE_COMPUTER);
    EXPECT_EQ(line["outcome"].asString(), "loss");
    // The winner is named in two-player mode only.
    EXPECT_FALSE(line.isMember("winner"));
    EXPECT_EQ(line["score_me"].asDouble(), 72.0);
    EXPECT_EQ(line["score_opp"].asDouble(), 73.5);
    EXPECT_EQ(line["plies"].asInt(), 41);
    // Any other kind is a draw; without scores none are traced.
    panel_.show(7, {});
    EXPECT_EQ(panel_.kind(), 2);
    EXPECT_EQ((*last("result"))["outcome"].asString(), "draw");
    EXPECT_FALSE(last("result")->isMember("score_me"));
    panel_.hide();
    EXPECT_FALSE(panel_.isVisible());
}

TEST_F(PlayResultPanelTest, TwoPlayersNameTheWinnerOrNone) {
    build(MODE_TWO_PLAYERS);
    struct Case {
        bool decided, choWon;
        const char* winner;
    };
    // The last case says cho won but the game was not decided, so `decided` has to come first.
    for (const Case& c :
         {Case{true, true, "cho"}, Case{true, false, "han"}, Case{false, true, "none"}}) {
        Outcome outcome;
        outcome.decided = c.decided;
        outcome.choWon = c.choWon;
        panel_.show(c.choWon ? 0 : 1, outcome);
        EXPECT_EQ((*last("result"))["winner"].asString(), c.winner);
    }
}

// No result is shown before the message: the trace must not depend on the panel being visible.
TEST_F(PlayResultPanelTest, AResultMessageIsTraced) {
    build(MODE_ONLINE);
    panel_.showMessage("common/result_txt_opponentexit.webp");
    EXPECT_EQ((*last("result_message"))["image"].asString(), "common/result_txt_opponentexit.webp");
}

TEST_F(PlayResultPanelTest, TheGradeDisplayShowsTheArrowsOfTheResultsOnRecord) {
    build(MODE_ONLINE);
    struct Case {
        int grade;
        std::array<int, 5> recent;
        int shownGrade, up, down;
    };
    const Case cases[] = {
        {5, {1, 1, 2, 0, 0}, 5, 2, 1},    // arrows in order of the results
        {5, {1, 1, 1, 1, 2}, 5, 3, 1},    // at most three of a kind
        {0, {2, 2, 1, 0, 0}, 0, 1, 0},    // no loss arrows at the bottom grade
        {17, {1, 2, 0, 0, 0}, 17, 0, 0},  // none at the top grade
        {25, {1, 0, 0, 0, 0}, 17, 0, 0},  // grades beyond the top are the top
        {-3, {2, 1, 0, 0, 0}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // The battle count of 2 matters only to the rows that end up at grade 17, and the gauge
        // width it gives is not traced.
        panel_.showGrades(c.recent, c.grade, 2, false);
        const Json::Value& line = *last("grade_display");
        EXPECT_EQ(line["grade"].asInt(), c.shownGrade) << c.grade;
        EXPECT_EQ(line["up_arrows"].asInt(), c.up) << c.grade;
        EXPECT_EQ(line["down_arrows"].asInt(), c.down) << c.grade;
    }
}

TEST_F(PlayResultPanelTest, OnlyTheOnlinePanelHasAGradeDisplay) {
    build(MODE_COMPUTER);
    panel_.showGrades({1, 0, 0, 0, 0}, 3, 0, true);
    // A win with a grade change, and one second is long enough to pass the fourth tick. In this
    // mode the grade sprites are null, so both calls must return before they touch them.
    const int info[3] = {0, 0, 3};
    panel_.animateGrade(1.0f, info, 3);
    EXPECT_EQ(count("grade_display"), 0);
}

}  // namespace
