/*
 * Drives the ladder against a map-backed store and, where reports matter, a recording list, so
 * that saved values and the order of reports can be compared exactly. The ladder keeps references
 * to the store and the player data, so each test declares both before it and reads results back
 * from them. Earlier results are seeded through setBattleInfo, while counters and the running mark
 * are written straight into the store by group and index. Tests that pass null for the reports
 * look at grades, totals and counters only.
 */
#include "match/GradeLadder.h"

#include <gtest/gtest.h>

#include "match/MatchTestSupport.h"

namespace {

using namespace matchtest;

// One pushed result with the state before and after it. The up and down flags are read after the
// push, so they belong to lastAfter, not to last.
struct LadderCase {
    const char* name;
    int grade;
    int counter;
    std::vector<int> last;  // five entries
    int result;             // 1 win, 2 loss
    std::vector<int> lastAfter;
    int counterAfter;
    bool up;
    bool down;
};

class GradeLadderPush : public ::testing::TestWithParam<LadderCase> {};

TEST_P(GradeLadderPush, RecordsTheResult) {
    const auto& c = GetParam();
    MapLadderStore store;
    PlayerDataInfo me;
    me.level = c.grade;
    GradeLadder ladder(store, me, nullptr);
    for (int i = 0; i < 5; ++i) ladder.setBattleInfo(i, c.last[static_cast<std::size_t>(i)]);
    // Written through the store because the ladder offers only a getter for this counter. It
    // shares group 2 with the last results but sits at index 6, past the five entries just filled.
    store.setAppValue(2, 6, c.counter);
    ladder.pushBackBattleInfo(c.result);
    std::vector<int> after;
    for (int i = 0; i < 5; ++i) after.push_back(ladder.getBattleInfo(i));
    EXPECT_EQ(after, c.lastAfter);
    EXPECT_EQ(ladder.getTopCounter(), c.counterAfter);
    EXPECT_EQ(ladder.isLvUp(), c.up);
    EXPECT_EQ(ladder.isLvDown(), c.down);
}

// Below the top grade a result goes into the first empty entry, and three equal ones decide:
// 1,2,1,2 plus a win gives three wins, so up, despite two losses. Five full entries stay as they
// are, and grade 0 drops a loss. At grade 17 a win with no losses stored adds to the counter, up
// to 27, and leaves the entries alone; a win with losses stored erases the latest one instead, so
// 2,1,2 becomes 2,1. A loss there first takes one from the counter and is recorded only when the
// counter is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GradeLadderPush,
    ::testing::Values(
        LadderCase{
            "grade0_loss_not_recorded", 0, 0, {2, 2, 0, 0, 0}, 2, {2, 2, 0, 0, 0}, 0, false, false},
        LadderCase{
            "grade0_win_recorded", 0, 0, {0, 0, 0, 0, 0}, 1, {1, 0, 0, 0, 0}, 0, false, false},
        LadderCase{"grade5_third_win", 5, 0, {1, 2, 1, 2, 0}, 1, {1, 2, 1, 2, 1}, 0, true, false},
        LadderCase{"grade5_third_loss", 5, 0, {2, 1, 2, 0, 0}, 2, {2, 1, 2, 2, 0}, 0, false, true},
        LadderCase{
            "full_entries_unchanged", 5, 0, {1, 2, 1, 2, 1}, 2, {1, 2, 1, 2, 1}, 0, true, false},
        LadderCase{"top_win_no_losses_counts",
                   17,
                   0,
                   {0, 0, 0, 0, 0},
                   1,
                   {0, 0, 0, 0, 0},
                   1,
                   false,
                   false},
        LadderCase{
            "top_loss_spends_counter", 17, 1, {0, 0, 0, 0, 0}, 2, {0, 0, 0, 0, 0}, 0, false, false},
        LadderCase{"top_loss_counter_zero_recorded",
                   17,
                   0,
                   {0, 0, 0, 0, 0},
                   2,
                   {2, 0, 0, 0, 0},
                   0,
                   false,
                   false},
        LadderCase{"top_win_erases_last_loss",
                   17,
                   0,
                   {2, 1, 2, 0, 0},
                   1,
                   {2, 1, 0, 0, 0},
                   0,
                   false,
                   false},
        LadderCase{
            "top_counter_capped", 17, 27, {0, 0, 0, 0, 0}, 1, {0, 0, 0, 0, 0}, 27, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The flag picks levelUp or levelDown; the grade expected afterwards also covers both ends, where
// it must not move.
struct GradeChange {
    int before;
    bool up;
    int after;
};

TEST(GradeLadder, LevelUpAndDownLimits) {
    for (const GradeChange c :
         {GradeChange{5, true, 6}, GradeChange{17, true, 17}, GradeChange{1, false, 0},
          GradeChange{0, false, 0}, GradeChange{2, false, 1}}) {
        MapLadderStore store;
        PlayerDataInfo me;
        me.level = c.before;
        GradeLadder ladder(store, me, nullptr);
        // Seeds an entry that isn't empty, so the last check can tell that the results were
        // cleared. That holds at 17 and 0 too, where the grade stays put.
        ladder.setBattleInfo(0, 1);
        if (c.up) {
            ladder.levelUp();
        } else {
            ladder.levelDown();
        }
        EXPECT_EQ(me.level, c.after) << c.before;
        EXPECT_EQ(store.savedLevel, c.after);
        EXPECT_EQ(ladder.getBattleInfo(0), 0);
    }
}

// The seeds are 1,2,1,2 with the fifth entry empty, so this win is the third and makes the change
// from 8 to 9 due. Entering the result and leaving it are separate calls, and they must run in
// this order: the first records the win, the second acts on the recorded results.
TEST(GradeLadder, WinThatRaisesTheGradeOnLeavingTheResult) {
    MapLadderStore store;
    RecordingReports reports;
    PlayerDataInfo me;
    me.level = 8;
    me.wins = 10;
    GradeLadder ladder(store, me, &reports);
    for (int i = 0; i < 4; ++i) ladder.setBattleInfo(i, i % 2 == 0 ? 1 : 2);
    PlayerInfo p1;
    p1.setPlayerInfo(me);
    // Filled with -1 so that an element onlineWin failed to write would show up in the comparison.
    int info[5] = {-1, -1, -1, -1, -1};
    ladder.onlineWin(p1, info);
    EXPECT_EQ(p1.wins, 11);
    EXPECT_EQ(store.savedWins, 11);
    EXPECT_EQ((std::vector<int>(info, info + 5)), (std::vector<int>{0, 2, 3, 0, 0}));
    ladder.leaveWin(p1);
    EXPECT_EQ(me.level, 9);
    EXPECT_EQ(p1.level, 9);
    // Compared once after both calls, so the list also fixes their order: the new win total first,
    // then the level-up, then the extra report for reaching grade 9.
    EXPECT_EQ(reports.lines,
              (std::vector<std::string>{"changeleaderboard_4 11", "achievement_5_levelup1 1",
                                        "achievement_7_level9 9"}));
}

// Two stored losses plus this one make three, which takes grade 4 to 3 on leaving. The single
// expected line also shows that a loss sends nothing to the leaderboard.
TEST(GradeLadder, LossThatLowersTheGrade) {
    MapLadderStore store;
    RecordingReports reports;
    PlayerDataInfo me;
    me.level = 4;
    GradeLadder ladder(store, me, &reports);
    ladder.setBattleInfo(0, 2);
    ladder.setBattleInfo(1, 2);
    PlayerInfo p1;
    int info[5] = {};
    ladder.onlineLoss(p1, info);
    EXPECT_EQ((std::vector<int>(info, info + 5)), (std::vector<int>{1, 2, 3, 0, 0}));
    ladder.leaveLoss(p1);
    EXPECT_EQ(me.level, 3);
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"achievement_6_leveldown1 1"}));
}

// The count goes from 9 to 10 before anything is reported, so both achievements carry 10. The one
// for the first match is sent again although it was reached long before.
TEST(GradeLadder, OnlineStartReportsEveryReachedMultiplayAchievement) {
    MapLadderStore store;
    RecordingReports reports;
    PlayerDataInfo me;
    GradeLadder ladder(store, me, &reports);
    store.setAppValue(3, 0, 9);
    ladder.onlineStart();
    EXPECT_EQ(store.getAppValue(3, 0), 10);
    EXPECT_TRUE(ladder.matchInProgress());
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"achievement_1_multiplay1 10",
                                                       "achievement_2_multiplay10 10"}));
}

// The same call runs twice, without and then with the running mark. With two losses seeded, the
// abandoned match is the third, so besides raising the losses from 3 to 4 it lowers the grade from
// 6 to 5. The mark must be gone afterwards, or the next start-up would count the same match again.
TEST(GradeLadder, AbandonedOnlineMatchCountsAsALoss) {
    MapLadderStore store;
    PlayerDataInfo me;
    me.level = 6;
    me.losses = 3;
    GradeLadder ladder(store, me, nullptr);
    ladder.setBattleInfo(0, 2);
    ladder.setBattleInfo(1, 2);
    ladder.recordAbandonedMatch();  // not running: nothing
    EXPECT_EQ(me.losses, 3);
    // Sets the running mark directly, leaving the state of a match that started and never ended,
    // without the counting that onlineStart does.
    store.setAppValue(0, 4, 1);
    ladder.recordAbandonedMatch();
    EXPECT_FALSE(ladder.matchInProgress());
    EXPECT_EQ(me.losses, 4);
    EXPECT_EQ(me.level, 5);
}

// Three stored wins are a change still pending, which the first call turns into grade 17. Raising
// the grade clears the results, so a repeated call has nothing left to apply.
TEST(GradeLadder, PendingChangeIsAppliedByTheMenu) {
    MapLadderStore store;
    PlayerDataInfo me;
    me.level = 16;
    GradeLadder ladder(store, me, nullptr);
    for (int i = 0; i < 3; ++i) ladder.setBattleInfo(i, 1);
    ladder.applyPendingChange();
    EXPECT_EQ(me.level, 17);
    ladder.applyPendingChange();
    EXPECT_EQ(me.level, 17);
}

// Odd matches are against the computer and even ones online, so the milestones come out right only
// if both modes feed one counter. Running on to 25 shows that nothing is sent at 15 or 25.
TEST(GradeLadder, PlayCounterSendsAnalyticsAtTheCountedMatches) {
    MapLadderStore store;
    PlayerDataInfo me;
    GradeLadder ladder(store, me, nullptr);
    std::vector<int> sentAt;
    for (int match = 1; match <= 25; ++match) {
        // A longer milestone list after the call marks this match as one that sent an event.
        const auto before = store.milestones.size();
        ladder.matchEnd(match % 2 == 0 ? MODE_ONLINE : MODE_COMPUTER);
        if (store.milestones.size() > before) sentAt.push_back(match);
    }
    ladder.matchEnd(MODE_TWO_PLAYERS);
    EXPECT_EQ(store.playCount, 25);  // two-player matches are not counted
    EXPECT_EQ(sentAt, (std::vector<int>{1, 3, 5, 10, 20}));
    EXPECT_EQ(store.milestones,
              (std::vector<std::string>{"Play1", "Play3", "Play5", "Play10", "Play20"}));
    // 25 counted matches plus the two-player one: the cloud copy is made after a match of either
    // sort, even when the play counter stays still.
    EXPECT_EQ(store.syncs, 26);
}

}  // namespace
