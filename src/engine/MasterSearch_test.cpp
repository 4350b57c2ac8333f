// The master search: forced wins found and played soonest, only legal moves,
// losses put off, repetitions avoided when ahead, several threads, stopping.
#include "engine/MasterSearch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/MasterPlay.h"
#include "engine/Search.h"
#include "engine/TestBoards.h"

namespace {

using janggi::master::Board;
using janggi::master::kMate;
using janggi::master::kMateBound;
using janggi::master::Limits;
using janggi::master::Result;
using janggi::master::Searcher;

Board board_of(const char* fen, int32_t bottom) {
    Board board;
    EXPECT_TRUE(janggi::testing::load(fen, bottom));
    const int32_t side = fen[std::char_traits<char>::length(fen) - 1] == 'b' ? kHan : kCho;
    EXPECT_TRUE(board.set(m_pan, side, other_colour(bottom)));
    return board;
}

Limits depth_limit(int32_t depth, int32_t threads = 1) {
    Limits l;
    l.seconds = 0.0;
    l.max_depth = depth;
    l.threads = threads;
    return l;
}

// Plays the position out with the master on both sides; returns the plies
// until a general is taken, or -1 when none is within the bound.
int32_t plies_to_the_end(Board board, const Limits& limits, int32_t bound) {
    Searcher searcher(8);
    for (int32_t ply = 1; ply <= bound; ++ply) {
        const Result r = searcher.search(board, limits);
        if (r.move == janggi::master::kNoMove) return -1;
        if (r.takes_general) return ply;
        janggi::master::Move legal[janggi::master::kMaxMoves];
        EXPECT_EQ(r.legal, board.legal_moves(legal) > 0) << "a legal move was left out";
        board.make(r.move);
    }
    return -1;
}

TEST(MasterSearch, TakesAnOfferedGeneralAtOnce) {
    Board board = board_of("4k4/9/9/9/9/9/9/9/r3K4/9 b", kCho);
    Searcher searcher(1);
    const Result r = searcher.search(board, depth_limit(8));
    EXPECT_TRUE(r.takes_general);
    EXPECT_EQ(janggi::master::move_to(r.move), 8 * kCols + 4);
}

TEST(MasterSearch, FindsTheShortestForcedWinAndPlaysItOut) {
    struct Case {
        const char* fen;
        int32_t bottom;
        int32_t plies_at_most;  // to the general's capture, both sides best
    };
    const Case cases[] = {
        {"4k4/9/9/9/9/9/9/9/4K4/R7R w", kCho, 9},
        {"r7r/4k4/9/9/9/9/9/9/9/4K4 b", kCho, 9},
        {"3A3N1/3AK4/3N5/2P1P2P1/1P7/R8/9/3k5/9/4R4 w", kHan, 5},
        {"3k5/4a4/9/9/9/9/9/9/3CA4/R3K4 w", kCho, 9},
    };
    for (const Case& c : cases) {
        Board board = board_of(c.fen, c.bottom);
        Searcher searcher(8);
        const Result r = searcher.search(board, depth_limit(10));
        EXPECT_GT(r.score, kMateBound) << c.fen;
        EXPECT_LE(kMate - r.score, c.plies_at_most) << c.fen;
        const int32_t plies = plies_to_the_end(board, depth_limit(10), 40);
        EXPECT_GT(plies, 0) << c.fen;
        // Mate in n: the loser's forced move and the capture follow.
        EXPECT_LE(plies, kMate - r.score + 2) << c.fen << ": the win took longer than proven";
    }
}

TEST(MasterSearch, ALostSideNeverHandsItsGeneralOverWhileItCanStepAside) {
    // As for the levels: (1,3) and (1,5) last longer than the rest.
    Board board = board_of("R8/4k4/8R/9/9/9/9/9/4K4/9 b", kCho);
    Searcher searcher(1);
    const Result r = searcher.search(board, depth_limit(6));
    EXPECT_LT(r.score, -kMateBound);
    const int32_t to = janggi::master::move_to(r.move);
    EXPECT_TRUE(to == 1 * kCols + 3 || to == 1 * kCols + 5) << to;
}

TEST(MasterSearch, EveryMoveIsLegalWhenALegalMoveExists) {
    // Han's general is attacked by the chariot on its file; only moves that
    // answer the check are legal.
    Board board = board_of("3akab2/9/9/9/9/9/9/9/4R4/4K4 b", kCho);
    Searcher searcher(1);
    const Result r = searcher.search(board, depth_limit(5));
    ASSERT_NE(r.move, janggi::master::kNoMove);
    EXPECT_TRUE(r.legal);
    EXPECT_FALSE(board.leaves_check(r.move));
}

TEST(MasterSearch, AWinningSideDoesNotGoBackToAPositionSeenBefore) {
    // Cho is a chariot up. Every move but one leads to a position that has
    // stood on the board before in this game: those gain nothing, so the
    // one new move is played.
    Board board = board_of("3k5/9/9/9/9/9/9/9/4K4/R8 w", kCho);
    const janggi::master::Move keep = janggi::master::make_move(9 * kCols, 9 * kCols + 1);
    janggi::master::Move list[janggi::master::kMaxMoves];
    const int32_t count = board.legal_moves(list);
    Board with_past = board;
    for (int32_t i = 0; i < count; ++i) {
        if (list[i] == keep) continue;
        board.make(list[i]);
        with_past.add_past(board.key());
        board.unmake();
    }
    Searcher searcher(1);
    const Result r = searcher.search(with_past, depth_limit(6));
    EXPECT_EQ(r.move, keep);
    EXPECT_GT(r.score, 500);
}

TEST(MasterSearch, SeveralThreadsAgreeOnAForcedWin) {
    Board board = board_of("4k4/9/9/9/9/9/9/9/4K4/R7R w", kCho);
    Searcher searcher(8);
    const Result r = searcher.search(board, depth_limit(9, 3));
    EXPECT_GT(r.score, kMateBound);
    EXPECT_FALSE(board.leaves_check(r.move));
}

TEST(MasterSearch, StopsWithinItsTimeAndOnRequest) {
    ASSERT_TRUE(janggi::testing::load(
        "2bakab2/9/1cn2rn2/p1p1c1p1p/9/4p4/P1P3P1P/1CN1C1N2/4K4/R1BA1AB1R b", kCho));
    Board board;
    ASSERT_TRUE(board.set(m_pan, kHan, kHan));
    Searcher searcher(8);
    Limits timed;
    timed.seconds = 0.3;
    timed.threads = 2;
    const Result r = searcher.search(board, timed);
    EXPECT_LT(r.seconds, 2.0);
    EXPECT_GT(r.depth, 1);
    EXPECT_FALSE(board.leaves_check(r.move));
    // The engine's stop request ends the game's master search.
    m_eStone = kHan;
    J_stop_ai(false);
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        J_stop_ai(true);
    });
    const auto start = std::chrono::steady_clock::now();
    J_play_master(60.0, 1);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stopper.join();
    J_stop_ai(false);
    EXPECT_LT(seconds, 10.0);
    EXPECT_NE(m_best_move.nFromX * 100 + m_best_move.nFromY,
              m_best_move.nToX * 100 + m_best_move.nToY);
}

}  // namespace
