/*
 * Checks the set-up functions on plain records, without a menu or an engine running. Most cases
 * put values in the records that differ from the expected ones, call the functions in the order a
 * popup would, and compare the fields afterwards. The two start tests run a whole sequence from
 * opening to the returned game mode.
 */
#include "menu/MatchSetup.h"

#include <gtest/gtest.h>

namespace {

// Each test makes its own pair, so no choice carries over from one test to another.
struct Records {
    PlayerDataInfo me;
    PlayerDataInfo opp;
};

TEST(MatchSetup, OpeningTheComputerSetupResetsEveryChoice) {
    Records r;
    // Every field checked below starts with a value other than its reset value, so a reset that
    // was left out would show.
    r.me.team = 1;
    r.me.arrangement = 3;
    r.me.handicap = r.opp.handicap = 1;
    r.opp.aiLevel = 5;
    r.opp.level = 17;
    menu::openComputerSetup(r.me, r.opp);
    EXPECT_EQ(r.opp.aiLevel, 0);
    EXPECT_EQ(r.opp.level, 0);
    EXPECT_EQ(r.me.team, 0);
    EXPECT_EQ(r.opp.team, 1);
    EXPECT_EQ(r.me.arrangement, 0);
    EXPECT_EQ(r.opp.arrangement, 2);
    EXPECT_EQ(r.me.handicap, 0);
    EXPECT_EQ(r.opp.handicap, 0);
}

TEST(MatchSetup, StrengthButtonsSetTheComputersGrade) {
    // The six level buttons, then the master, which shows the top grade.
    const int expected[menu::kComputerStrengths] = {0, 4, 8, 9, 13, 17, 17};
    // The loop runs over every strength including the master, with a new pair each time so that no
    // grade is left from the step before.
    for (int k = 0; k < menu::kComputerStrengths; ++k) {
        Records r;
        menu::chooseComputerLevel(r.opp, k);
        EXPECT_EQ(r.opp.aiLevel, k);
        EXPECT_EQ(r.opp.level, expected[k]) << "button " << k;
    }
    Records r;
    // 9 lies past the last strength, 6, and is brought down to it.
    menu::chooseComputerLevel(r.opp, 9);
    EXPECT_EQ(r.opp.aiLevel, menu::kMasterStrength)
        << "a strength past the last choice is the strongest, the master";
}

TEST(MatchSetup, ArrangementsAreMirroredForTheOtherSide) {
    // Codes 0 and 2 swap, while 1 and 3 mirror to themselves.
    const struct { int mine, theirs; } cases[] = {{0, 2}, {1, 1}, {2, 0}, {3, 3}};
    for (const auto& c : cases) {
        Records r;
        menu::chooseArrangement(r.me, r.opp, c.mine);
        EXPECT_EQ(r.me.arrangement, c.mine);
        EXPECT_EQ(r.opp.arrangement, c.theirs) << "mine " << c.mine;
        // Opening puts the top player's arrangement back to 2, so the 1, 0 and 3 expected in the
        // later cases must come from the button call.
        menu::openTwoPlayerSetup(r.me, r.opp);
        menu::chooseTopArrangement(r.opp, c.mine);
        EXPECT_EQ(r.opp.arrangement, c.theirs) << "top player's button " << c.mine;
    }
    EXPECT_EQ(menu::mirrorArrangement(-1), 2) << "an unchosen code reads as 0";
}

TEST(MatchSetup, ChoosingHanGivesTheComputerCho) {
    Records r;
    menu::openComputerSetup(r.me, r.opp);
    menu::chooseColour(r.me, r.opp, 1);
    EXPECT_EQ(r.me.team, 1);
    EXPECT_EQ(r.opp.team, 0);
    // Choosing back to cho shows that the opponent's colour follows every choice, not just the
    // first.
    menu::chooseColour(r.me, r.opp, 0);
    EXPECT_EQ(r.me.team, 0);
    EXPECT_EQ(r.opp.team, 1);
}

TEST(MatchSetup, ComputerStartFillsBothRecords) {
    Records r;
    r.me.country = "KR";
    r.me.level = 6;
    // Opening the set-up leaves these results alone; it is the start call that must bring their
    // sum to 0.
    r.opp.wins = 3;
    r.opp.losses = 2;
    // Opening has to come first, since it would overwrite the four choices made below.
    menu::openComputerSetup(r.me, r.opp);
    menu::chooseComputerLevel(r.opp, 3);
    menu::chooseColour(r.me, r.opp, 1);
    menu::chooseArrangement(r.me, r.opp, 1);
    menu::chooseHandicap(r.me, r.opp, 1);
    EXPECT_EQ(menu::startComputerMatch(r.me, r.opp), menu::kGameModeComputer);
    EXPECT_EQ(r.me.name, "me");
    EXPECT_EQ(r.me.realname, "me");
    EXPECT_EQ(r.opp.name, "opponent");
    EXPECT_EQ(r.me.id, "0");
    EXPECT_EQ(r.opp.parid, "0");
    EXPECT_EQ(r.opp.country, "KR");
    EXPECT_EQ(r.opp.wins + r.opp.draws + r.opp.losses, 0);
    EXPECT_TRUE(r.me.host);
    EXPECT_FALSE(r.opp.host);
    EXPECT_EQ(r.me.ready, 1);
    EXPECT_EQ(r.opp.ready, 1);
    EXPECT_EQ(r.opp.computer, 1);
    EXPECT_EQ(r.opp.aiLevel, 3);
    EXPECT_EQ(r.opp.level, 9);
    EXPECT_EQ(r.me.level, 6) << "my own grade is not the set-up's";
    EXPECT_EQ(r.me.team, 1);
    EXPECT_EQ(r.opp.team, 0);
    EXPECT_EQ(r.me.arrangement, 1);
    // Arrangement 1 is its own mirror, so both records hold 1.
    EXPECT_EQ(r.opp.arrangement, 1);
    EXPECT_EQ(r.me.handicap, 1);
    EXPECT_EQ(r.opp.handicap, 1);
}

TEST(MatchSetup, TwoPlayerStartGivesChoToTheBottomPlayer) {
    Records r;
    r.me.level = 11;
    // The bottom player starts as han here, and neither opening nor the two arrangement choices
    // touch the colour; the start call sets it to cho.
    r.me.team = 1;
    r.me.country = "none";
    menu::openTwoPlayerSetup(r.me, r.opp);
    EXPECT_EQ(r.me.arrangement, 0);
    EXPECT_EQ(r.opp.arrangement, 2);
    menu::chooseBottomArrangement(r.me, 3);
    // The top player's 0 is stored as 2, while the bottom player's 3 above is stored as it is.
    menu::chooseTopArrangement(r.opp, 0);
    EXPECT_EQ(menu::startTwoPlayerMatch(r.me, r.opp), menu::kGameModeTwoPlayers);
    EXPECT_EQ(r.me.team, 0);
    EXPECT_EQ(r.opp.team, 1);
    EXPECT_EQ(r.me.arrangement, 3);
    EXPECT_EQ(r.opp.arrangement, 2);
    // The opponent takes my grade, 11, in a two-player match.
    EXPECT_EQ(r.opp.level, 11);
    EXPECT_EQ(r.opp.name, "opponent");
    EXPECT_EQ(r.opp.country, "none");
}

}  // namespace
