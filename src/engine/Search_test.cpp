// [SECTION] Set-up of a search
// [SECTION] Root choices
// [SECTION] Node rules
// [SECTION] Scores
// [SECTION] Board restored and stopping
#include "engine/Search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/Engine.h"
#include "engine/MoveGen.h"
#include "engine/TestBoards.h"

namespace {

using janggi::testing::boards_equal;
using janggi::testing::load;

constexpr const char* kOpeningChoTop =
    "RNBA1ABNR/4K4/1C5C1/P1P1P1P1P/9/9/p1p1p1p1p/1c5c1/4k4/rnba1abnr w";
constexpr const char* kMiddlegame =
    "2bakab2/9/1cn2rn2/p1p1c1p1p/9/4p4/P1P3P1P/1CN1C1N2/4K4/R1BA1AB1R b";

bool same_move(const _MMOVE& a, const _MMOVE& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class SearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        J_stop_ai(false);
        m_lastJangX[0] = m_lastJangY[0] = m_lastJangX[1] = m_lastJangY[1] = -1;
        m_nConfirmN = 0;
        srand48(1);
    }
    void TearDown() override { J_stop_ai(false); }
};

// [SECTION] Set-up of a search

TEST_F(SearchTest, TakesTheGeneralAtOnceWithoutSearching) {
    // Han's chariot on (8,0) sees the cho general on (8,4).
    ASSERT_TRUE(load("4k4/9/9/9/9/9/9/9/r3K4/9 b"));
    J_play_ai(3, 0, 43);
    EXPECT_TRUE(J_is_end());
    EXPECT_EQ(J_ai_nodes(), 0u);
    EXPECT_TRUE(same_move(m_best_move, {0, 8, 4, 8, kCho + kGeneral}));
}

TEST_F(SearchTest, NoMoveLeavesTheEmptyRecord) {
    // Han's only piece is a general outside both palaces.
    ASSERT_TRUE(load("9/9/9/9/4k4/9/9/9/4K4/9 b"));
    m_best_move = {1, 2, 3, 4, 5};
    J_play_ai(5, 0, 43);
    EXPECT_TRUE(same_move(m_best_move, {0, 0, 0, 0, kNone}));
    EXPECT_FALSE(J_is_end());
    _MSTONE before[kRows][kCols];
    std::memcpy(before, m_pan, sizeof before);
    J_set_ai();
    EXPECT_TRUE(boards_equal(m_pan, before)) << "playing the empty record changes nothing";
}

TEST_F(SearchTest, LevelTablesAndTheExtraPlies) {
    struct Case {
        const char* fen;
        int32_t level;
        int32_t captures_so_far;
        int32_t cutoff;
    };
    const Case cases[] = {
        {kOpeningChoTop, 0, 0, 8},
        {kOpeningChoTop, 3, 0, 6},
        {kOpeningChoTop, 3, 18, 6},
        {kOpeningChoTop, 3, 19, 5},  // after 19 captures: one more full-width ply
        {kOpeningChoTop, 5, 19, 4},
        // Level 4 with one cannon left on one side and none on the other: +1;
        // the soldiers too few as well: +1 more. Level 3 ignores material.
        {"RNBA1ABNR/4K4/1C7/P1P1P1P1P/9/9/p1p1p1p1p/9/4k4/rnba1abnr w", 4, 0, 4},
        {"RNBA1ABNR/4K4/1C7/P1P1P1P1P/9/9/p1p1p1p1p/9/4k4/rnba1abnr w", 3, 0, 6},
        {"RNBA1ABNR/4K4/1C7/P3P4/9/9/p3p4/9/4k4/rnba1abnr w", 4, 0, 3},
        {"RNBA1ABNR/4K4/1C7/P3P4/9/9/p3p4/9/4k4/rnba1abnr w", 4, 19, 2},
    };
    for (const Case& c : cases) {
        if (!load(c.fen, kHan)) continue;
        m_nConfirmN = c.captures_so_far;
        J_play_ai(c.level, 0, 1);  // one second: set up, but do not widen
        EXPECT_EQ(m_nCutoff, c.cutoff) << c.fen << " level " << c.level;
        EXPECT_EQ(G_CUTJOL, G_LEVEL_CUTJOL[c.level]);
        EXPECT_EQ(G_CUTSANG, G_LEVEL_CUTSANG[c.level]);
        EXPECT_EQ(G_CUTMA, G_LEVEL_CUTMA[c.level]);
    }
}

TEST_F(SearchTest, LevelOutsideTheTableKeepsTheSettings) {
    ASSERT_TRUE(load(kOpeningChoTop, kHan));
    J_play_ai(2, 0, 1);
    for (int32_t level : {7, -1, 6, 100}) {
        J_play_ai(level, 0, 1);
        EXPECT_EQ(m_nCutoff, G_LEVEL_CUTOFF[2]) << level;
        EXPECT_EQ(G_CUTJOL, G_LEVEL_CUTJOL[2]) << level;
        EXPECT_EQ(G_CUTSANG, G_LEVEL_CUTSANG[2]) << level;
        EXPECT_EQ(G_CUTMA, G_LEVEL_CUTMA[2]) << level;
    }
}

TEST_F(SearchTest, LevelZeroChildrenAreCaptureNodes) {
    // From the opening nobody can capture, so each of cho's 31 root moves
    // costs exactly one node at level 0.
    ASSERT_TRUE(load(kOpeningChoTop, kHan));
    J_play_ai(0, 0, 43);
    EXPECT_EQ(J_ai_nodes(), 31u);
    J_play_ai(1, 0, 43);
    EXPECT_GE(J_ai_nodes(), 31u + 31u) << "level 1 searches the replies in full";
}

TEST_F(SearchTest, ThinkTimeCountsWholeSecondsLessOne) {
    // With one second nothing may widen: every root move gets one stand-pat node.
    ASSERT_TRUE(load(kOpeningChoTop, kHan));
    J_play_ai(5, 0, 1);
    EXPECT_EQ(J_ai_nodes(), 31u);
}

// [SECTION] Root choices

TEST_F(SearchTest, RepetitionMemorySkipsTheMoveBackEvenWhenBest) {
    // Han's chariot on (5,0) can take a cho chariot on (5,8). With the memory
    // holding slot 0 = A = (5,8) and slot 1 = B = (5,0) (it checked from A,
    // then from B), the move from B back to A is skipped.
    const char* fen = "3k5/9/9/9/9/r7R/9/9/4K4/9 b";
    ASSERT_TRUE(load(fen));
    J_play_ai(2, 0, 43);
    ASSERT_TRUE(same_move(m_best_move, {0, 5, 8, 5, kCho + kChariot})) << "the free chariot";
    ASSERT_TRUE(load(fen));
    m_lastJangX[0] = 8;
    m_lastJangY[0] = 5;
    m_lastJangX[1] = 0;
    m_lastJangY[1] = 5;
    J_play_ai(2, 0, 43);
    EXPECT_FALSE(m_best_move.nFromX == 0 && m_best_move.nFromY == 5 && m_best_move.nToX == 8 &&
                 m_best_move.nToY == 5);
    // Slot 1 alone does not skip anything without both cells matching.
    m_lastJangX[0] = 7;
    J_play_ai(2, 0, 43);
    EXPECT_TRUE(same_move(m_best_move, {0, 5, 8, 5, kCho + kChariot}));
}

// A draw of lrand48 after srand48(seed) with the wanted remainder.
long seed_with_remainder(long divisor, long remainder) {
    for (long seed = 1;; ++seed) {
        srand48(seed);
        if (lrand48() % divisor == remainder) return seed;
    }
}

TEST_F(SearchTest, TieBreakBetweenLosingMoves) {
    // The han general can go to (0,3), (0,5) or (1,4); cho's chariots take it
    // on each, so all three lose equally: the first two become the
    // alternatives, and the draw picks between them and the first move.
    const char* fen = "4k3R/8R/9/9/9/9/9/9/4K4/9 b";
    const _MMOVE first = {4, 0, 3, 0, kNone};
    const _MMOVE second = {4, 0, 5, 0, kNone};
    struct Case {
        long remainder;
        _MMOVE expected;
    };
    for (const Case c : {Case{0, first}, Case{1, second}, Case{2, first}}) {
        ASSERT_TRUE(load(fen));
        srand48(seed_with_remainder(3, c.remainder));
        J_play_ai(3, 0, 43);
        EXPECT_TRUE(same_move(m_best_move, c.expected)) << "r mod 3 = " << c.remainder;
        EXPECT_EQ(J_ai_score(), kLoss);
    }
}

// [SECTION] Node rules

// Runs get_max from (3, -inf, +inf, 0) with the given level settings and
// returns how many nodes it visited.
uint64_t max_nodes_at_depth_three(int32_t level) {
    J_play_ai(level, 0, 43);  // loads the level and starts the clock
    m_nCutoff = 8;            // every node below is a capture node
    const uint64_t before = J_ai_nodes();
    get_max(3, kLoss, kWin, 0);
    return J_ai_nodes() - before;
}

TEST_F(SearchTest, LevelFiveFollowsEveryCapture) {
    // Han's soldier can take a cho soldier, nothing else can be taken. At
    // level 4 the cut code at depth 3 is 5 (elephant), so the soldier capture
    // is not followed; at level 5 the cut code is always 14.
    const char* fen = "3k5/9/9/9/9/4p4/4P4/9/5K3/9 b";
    ASSERT_TRUE(load(fen));
    EXPECT_EQ(max_nodes_at_depth_three(4), 1u);
    ASSERT_TRUE(load(fen));
    EXPECT_EQ(max_nodes_at_depth_three(5), 2u);
}

// [SECTION] Scores

TEST_F(SearchTest, EvaluateChargesTheComputersDownwardSteps) {
    // The han chariot is the computer's piece (han at the top).
    struct Case {
        int32_t from_row, to_row;
        int32_t expected;
    };
    // Chariot table, column 0: row 5 is 0, rows 7 and 8 are 35.
    const Case cases[] = {{5, 7, 35 - 3 - 0}, {7, 8, 35 - 35}};
    for (const Case& c : cases) {
        ASSERT_TRUE(load("9/9/9/9/9/9/9/9/9/9"));
        m_pan[c.from_row][0] = {kHan + kChariot, kHan};
        const _MMOVE mv = {0, c.from_row, 0, c.to_row, kNone};
        EXPECT_EQ(evaluate(mv), c.expected) << c.from_row << " -> " << c.to_row;
        EXPECT_EQ(m_pan[c.to_row][0].nType, kHan + kChariot) << "the move stays made";
        undo_move(mv);
    }
}

TEST_F(SearchTest, EvaluateChargesThePalaceColumnsAndBadCaptures) {
    ASSERT_TRUE(load("9/9/9/9/9/9/9/9/9/9"));
    // Han horse (computer) from (2,2) to (4,3): down and onto a palace column.
    m_pan[2][2] = {kHan + kHorse, kHan};
    const int32_t before = evaluate_xy(2, 2);
    const int32_t value = evaluate({2, 2, 3, 4, kNone});
    EXPECT_EQ(value, evaluate_xy(4, 3) - 6 - before);
    EXPECT_EQ(before, 15);
    EXPECT_EQ(evaluate_xy(4, 3), 0);
    undo_move({2, 2, 3, 4, kNone});
    // A cho soldier (not the computer's) taking a more valuable piece pays 10
    // in han's favour: f = -10 is subtracted.
    m_pan[6][4] = {kCho + kSoldier, kCho};
    m_pan[5][4] = {kHan + kCannon, kHan};
    const int32_t soldier_before = evaluate_xy(6, 4);
    const int32_t v = evaluate({4, 6, 4, 5, kHan + kCannon});
    EXPECT_EQ(v, evaluate_xy(5, 4) + 10 - soldier_before);
}

TEST_F(SearchTest, PositionalValuesAndTheirAdjustments) {
    struct Case {
        const char* name;
        const char* fen;
        int32_t row, col;
        int32_t expected;
    };
    const Case cases[] = {
        // Han is at the top: its tables are read as written, cho's mirrored.
        {"han general on (1,4)", "9/4k4/9/9/9/9/9/9/9/9", 1, 4, 10},
        {"cho general on (8,4), mirrored", "9/9/9/9/9/9/9/9/4K4/9", 8, 4, -10},
        {"han general with its cannon in front", "9/4k4/9/4c4/9/9/9/9/9/9", 1, 4, 20},
        {"cho general with its cannon in front", "9/9/9/9/9/9/4C4/9/4K4/9", 8, 4, -20},
        {"han cannon with the general two behind", "9/4k4/9/4c4/9/9/9/9/9/9", 3, 4, 10},
        {"han cannon right in front of its general", "9/4k4/4c4/9/9/9/9/9/9/9", 2, 4, 55},
        {"cho soldier between two of its own", "9/9/9/9/9/9/1PPP5/9/9/9", 6, 2, -30},
        {"han chariot hemmed in on column 0", "9/9/9/9/9/9/9/rp7/9/9", 7, 0, 25},
        {"han chariot between own pieces", "9/9/9/9/9/9/9/1prp5/9/9", 7, 2, 25},
        {"han chariot with an enemy beside it", "9/9/9/9/9/9/9/1prP5/9/9", 7, 2, 35},
        {"han elephant, no adjustment", "9/9/9/9/9/b8/9/9/9/9", 5, 0, 10},
    };
    for (const Case& c : cases) {
        if (!load(c.fen)) continue;
        EXPECT_EQ(evaluate_xy(c.row, c.col), c.expected) << c.name;
    }
}

// [SECTION] Board restored and stopping

TEST_F(SearchTest, SearchBoardEqualsTheDisplayBoardAfterwards) {
    // Kept short: these also run under the thread sanitizer.
    struct Case {
        const char* fen;
        int32_t first_level, last_level;
    };
    const Case cases[] = {{"3k1a3/4R4/5C3/9/9/9/9/9/4A4/3K1A3 b", 0, 5},
                          {"3akc3/4a4/4c4/9/9/9/9/5N3/3RK4/3A1A3 b", 0, 3},
                          {kMiddlegame, 2, 2}};
    for (const Case& c : cases) {
        const char* fen = c.fen;
        for (int32_t level = c.first_level; level <= c.last_level; ++level) {
            if (!load(fen)) continue;
            J_play_ai(level, 0, 43);
            EXPECT_TRUE(boards_equal(m_pan, m_dpan)) << fen << " level " << level;
            EXPECT_FALSE(J_is_end());
        }
    }
}

bool in_root_list(const _MMOVE& mv) {
    for (int32_t i = 0; i < m_absize[kDepthSlots - 1]; ++i) {
        if (same_move(m_abmove[kDepthSlots - 1][i], mv)) return true;
    }
    return false;
}

TEST_F(SearchTest, StopRequestedBeforehandGivesTheFirstRootMove) {
    ASSERT_TRUE(load(kMiddlegame));
    J_stop_ai(true);
    J_play_ai(5, 0, 43);
    EXPECT_TRUE(same_move(m_best_move, m_abmove[kDepthSlots - 1][0]));
    EXPECT_LE(J_ai_nodes(), 1u);
    EXPECT_TRUE(boards_equal(m_pan, m_dpan));
}

TEST_F(SearchTest, StopFromAnotherThreadEndsALongSearchQuickly) {
    ASSERT_TRUE(load(kMiddlegame));
    // Level 5 settings with four more full-width plies would take minutes.
    J_play_ai(5, 0, 43);
    m_nCutoff = 1;
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        J_stop_ai(true);
    });
    const auto start = std::chrono::steady_clock::now();
    J_play_ai(-1, 0, 43);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stopper.join();
    EXPECT_LT(seconds, 10.0) << "the search did not stop";
    EXPECT_GT(J_ai_nodes(), 1000u) << "the search was under way when stopped";
    EXPECT_TRUE(in_root_list(m_best_move));
    EXPECT_TRUE(boards_equal(m_pan, m_dpan));
}

}  // namespace
