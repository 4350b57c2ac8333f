// The master's board against the game's own rules: the same moves, the same
// check test, moves made and taken back exactly, keys that follow the
// position, and repetitions.
#include "engine/MasterBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/MoveGen.h"
#include "engine/TestBoards.h"

namespace {

using janggi::master::Board;
using janggi::master::make_move;
using janggi::master::Move;

// The game's generator is given no board here, so the position must already stand in the global
// m_pan. Sorting lets the two lists be compared whatever order each generator uses.
std::vector<Move> game_moves(int32_t colour) {
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, colour);
    std::vector<Move> out;
    for (int32_t i = 0; i < count; ++i) {
        out.push_back(make_move(list[i].nFromY * kCols + list[i].nFromX,
                                list[i].nToY * kCols + list[i].nToX));
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<Move> board_moves(const Board& board, bool captures_only) {
    Move list[janggi::master::kMaxMoves];
    const int32_t count = board.generate(list, captures_only);
    std::vector<Move> out(list, list + count);
    std::sort(out.begin(), out.end());
    return out;
}

// A random board may lack a general, and Board::set refuses such a board, so the comparison test
// skips it.
bool has_both_generals() {
    int32_t generals = 0;
    for (const auto& row : m_pan) {
        for (const _MSTONE& cell : row) {
            generals += cell.nType == kCho + kGeneral || cell.nType == kHan + kGeneral ? 1 : 0;
        }
    }
    return generals == 2;
}

// Each board is compared with either side to move, and the colour at the bottom changes from round
// to round. The fixed seed gives the same random numbers on each run, so a failing round can be
// repeated.
TEST(MasterBoard, MovesAndCheckTestMatchTheGameOnRandomBoards) {
    std::mt19937 rng(23);
    int32_t compared = 0;
    for (int32_t round = 0; round < 3000; ++round) {
        const int32_t bottom = round % 2 == 0 ? kCho : kHan;
        janggi::testing::random_board(rng, bottom);
        if (!has_both_generals()) continue;
        for (int32_t side : {kCho, kHan}) {
            Board board;
            ASSERT_TRUE(board.set(m_pan, side, other_colour(bottom)));
            EXPECT_EQ(board_moves(board, false), game_moves(side)) << round;
            std::vector<Move> captures;
            for (Move m : game_moves(side)) {
                // The expected captures are the game's moves onto an occupied square. Filtering
                // keeps the sorted order, so the list needs no second sort.
                if (board.at(janggi::master::move_to(m)) != kNone) captures.push_back(m);
            }
            EXPECT_EQ(board_moves(board, true), captures) << round;
            EXPECT_EQ(board.in_check(side), is_jangun(side)) << round;
            ++compared;
        }
    }
    // Guards against passing because nearly every board was skipped: 3000 rounds with two sides
    // give at most 6000 comparisons.
    EXPECT_GT(compared, 1000);
}

TEST(MasterBoard, MakeAndUnmakeKeepBoardKeyAndScore) {
    std::mt19937 rng(7);
    for (int32_t game = 0; game < 30; ++game) {
        // Games 0 to 15 go once through the sixteen pairs of setup numbers; game 6, for example,
        // gives 2 and 1.
        J_init_ready(kCho, kHan, game % 4, (game / 4) % 4);
        Board board;
        ASSERT_TRUE(board.set(m_pan, kCho, kHan));
        for (int32_t ply = 0; ply < 120; ++ply) {
            Move list[janggi::master::kMaxMoves];
            const int32_t count = board.legal_moves(list);
            if (count == 0) break;
            const Move m = list[rng() % static_cast<uint32_t>(count)];
            const uint64_t key = board.key();
            const int32_t score = board.evaluate();
            // Makes the move, takes it back and compares, then makes it again for good, so
            // anything unmake left wrong would also show later in the game.
            board.make(m);
            board.unmake();
            ASSERT_EQ(board.key(), key);
            ASSERT_EQ(board.evaluate(), score);
            board.make(m);
            // The key made move by move is the key of the position itself.
            Board fresh;
            // Rebuilds the position from its squares alone, so a slip in the step-by-step updates
            // of key or score shows as a difference.
            int8_t cells[janggi::master::kSquares];
            for (int32_t sq = 0; sq < janggi::master::kSquares; ++sq) {
                cells[sq] = static_cast<int8_t>(board.at(sq));
            }
            ASSERT_TRUE(fresh.set(cells, board.side(), kHan));
            ASSERT_EQ(fresh.key(), board.key());
            ASSERT_EQ(fresh.evaluate(), board.evaluate());
            // No legal move leaves its own general attacked.
            ASSERT_FALSE(board.in_check(other_colour(board.side())));
        }
    }
}

TEST(MasterBoard, RepetitionsAreSeenAndACaptureEndsThem) {
    // Generals and one chariot each; the chariots shuffle.
    ASSERT_TRUE(janggi::testing::load("4k4/9/r8/9/9/9/9/R8/4K4/9 w"));
    Board board;
    ASSERT_TRUE(board.set(m_pan, kCho, kHan));
    // The chariots stand in column 0, Cho's on row 7 and Han's on row 2. Four moves bring back the
    // starting position with Cho to move; after three, Han's chariot is still out, so nothing has
    // repeated yet.
    const Move cho_out = make_move(7 * kCols, 6 * kCols);
    const Move cho_back = make_move(6 * kCols, 7 * kCols);
    const Move han_out = make_move(2 * kCols, 3 * kCols);
    const Move han_back = make_move(3 * kCols, 2 * kCols);
    EXPECT_FALSE(board.repeated());
    board.make(cho_out);
    board.make(han_out);
    board.make(cho_back);
    EXPECT_FALSE(board.repeated());
    board.make(han_back);
    EXPECT_TRUE(board.repeated());
    EXPECT_EQ(board.repetitions(), 1);
    // Past positions count too.
    Board later;
    ASSERT_TRUE(later.set(m_pan, kCho, kHan));
    // By now board is back at the start, so its key is also the key of later, which has made no
    // move of its own.
    later.add_past(board.key());
    EXPECT_TRUE(later.repeated());
    // After a capture nothing earlier comes back.
    board.make(make_move(7 * kCols, 2 * kCols));
    EXPECT_FALSE(board.repeated());
}

// Only one general stands on this board. Callers of set rely on the false to give up instead of
// searching.
TEST(MasterBoard, RefusesBoardsWithoutBothGenerals) {
    ASSERT_TRUE(janggi::testing::load("9/9/9/9/9/9/9/9/4K4/9 w"));
    Board board;
    EXPECT_FALSE(board.set(m_pan, kCho, kHan));
}

}  // namespace
