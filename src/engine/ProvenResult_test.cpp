// A proven win is played out and a proven loss defended: the computer at
// levels 3-5 plays both sides of won endgames a player would recognise, and
// the game must end with the general taken within a bounded number of plies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/Fen.h"
#include "engine/MoveGen.h"
#include "engine/Search.h"

namespace {

// A position as the test keeps it: the board as written, with `bottom` at
// the bottom, and the side to move.
struct Game {
    _MSTONE board[kRows][kCols];
    int32_t bottom;
    int32_t side;
    // Moves after which the general could be taken at once although
    // another move would have kept it.
    int32_t handed_over = 0;
};

// Can the side at the top (to move) keep its general for one more ply?
bool has_safe_move(int32_t me) {
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, me);
    for (int32_t i = 0; i < count; ++i) {
        do_move(list[i]);
        const bool safe = !is_jangun(me);
        undo_move(list[i]);
        if (safe) return true;
    }
    return false;
}

bool start(const char* fen, int32_t bottom, Game& game) {
    janggi::Position position;
    std::string error;
    if (!janggi::parse_fen(fen, position, error)) {
        ADD_FAILURE() << fen << ": " << error;
        return false;
    }
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kCols; ++c) game.board[r][c] = position.board[r][c];
    }
    game.bottom = bottom;
    game.side = position.side_to_move;
    return true;
}

int32_t pieces_on(const _MSTONE (&board)[kRows][kCols]) {
    int32_t n = 0;
    for (const auto& row : board) {
        for (const _MSTONE& cell : row) n += cell.nType != kNone ? 1 : 0;
    }
    return n;
}

// The computer plays the top side, so the side to move is put at the top
// (the board turned round when it sits at the bottom) and its move turned
// back. The captures so far are those of a game that reached the position.
// Returns the code taken (kNone for none), or -1 when there was no move.
int32_t computer_move(Game& game, int32_t level) {
    const bool turn = game.side == game.bottom;
    janggi::Position position;
    position.side_to_move = game.side;
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kCols; ++c) {
            position.board[r][c] =
                turn ? game.board[kRows - 1 - r][kCols - 1 - c] : game.board[r][c];
        }
    }
    janggi::load_position(position, other_colour(game.side));
    m_nConfirmN = 32 - pieces_on(game.board);
    m_lastJangX[0] = m_lastJangY[0] = m_lastJangX[1] = m_lastJangY[1] = -1;
    const bool could_keep = has_safe_move(game.side);
    J_play_ai(level, 0, 43);
    _MMOVE mv = m_best_move;
    if (mv.nFromX == mv.nToX && mv.nFromY == mv.nToY) return -1;
    do_move(mv);
    if (could_keep && is_jangun(game.side)) ++game.handed_over;
    undo_move(mv);
    if (turn) {
        mv = {kCols - 1 - mv.nFromX, kRows - 1 - mv.nFromY, kCols - 1 - mv.nToX,
              kRows - 1 - mv.nToY, mv.nConfirm};
    }
    const int32_t taken = game.board[mv.nToY][mv.nToX].nType;
    game.board[mv.nToY][mv.nToX] = game.board[mv.nFromY][mv.nFromX];
    game.board[mv.nFromY][mv.nFromX] = {kNone, kNone};
    game.side = other_colour(game.side);
    return taken;
}

// Plays until a general is taken; returns the plies played and the colour
// whose general fell, or plies = -1 when the bound was reached first.

struct Outcome {
    int32_t plies = -1;
    int32_t loser = kNone;
    int32_t handed_over = 0;
};

Outcome play_out(Game game, int32_t level, int32_t max_plies) {
    for (int32_t ply = 1; ply <= max_plies; ++ply) {
        const int32_t mover = game.side;
        const int32_t taken = computer_move(game, level);
        if (taken < 0) break;
        if (taken == kCho + kGeneral || taken == kHan + kGeneral) {
            return {ply, other_colour(mover), game.handed_over};
        }
    }
    return {-1, kNone, game.handed_over};
}

struct WonEnding {
    const char* name;
    const char* fen;
    int32_t bottom;
    int32_t winner;
};

// Each is won for `winner` whoever moves; the loser has no way to hold.
const WonEnding kWonEndings[] = {
    {"two chariots against a lone general", "4k4/9/9/9/9/9/9/9/4K4/R7R w", kCho, kCho},
    {"chariot and cannon against general and guard", "3ak4/9/9/9/9/9/9/4C4/3KA4/4R4 w", kCho, kCho},
    {"chariot and cannon against a general behind its guard", "3k5/4a4/9/9/9/9/9/9/3CA4/R3K4 w",
     kCho, kCho},
    {"chariot and horse against a lone general", "4k4/9/9/9/9/9/9/9/4K4/RN7 w", kCho, kCho},
    {"chariot and two soldiers against a lone general", "4k4/9/9/2P1P4/9/9/9/9/4K4/R8 w", kCho,
     kCho},
    {"han's two chariots, han to move", "r7r/4k4/9/9/9/9/9/9/9/4K4 b", kCho, kHan},
    {"the long game's ending: cho at the top against a lone han general",
     "3A3N1/3AK4/3N5/2P1P2P1/1P7/R8/9/3k5/9/4R4 w", kHan, kCho},
};

class WonEndingTest : public ::testing::TestWithParam<WonEnding> {};

TEST_P(WonEndingTest, EveryStrongLevelEndsTheGameWithinBoundedPlies) {
    constexpr int32_t kMaxPlies = 80;
    const WonEnding& e = GetParam();
    for (int32_t level = 3; level <= 5; ++level) {
        Game game{};
        if (!start(e.fen, e.bottom, game)) return;
        srand48(level);
        const Outcome out = play_out(game, level, kMaxPlies);
        EXPECT_GT(out.plies, 0) << e.name << ": level " << level << " did not end the game";
        EXPECT_EQ(out.loser, other_colour(e.winner)) << e.name << " level " << level;
        EXPECT_EQ(out.handed_over, 0)
            << e.name << " level " << level << ": the general was handed over";
    }
}

INSTANTIATE_TEST_SUITE_P(ProvenResult, WonEndingTest, ::testing::ValuesIn(kWonEndings));

TEST(ProvenResult, ALostGeneralIsNotHandedOverWhileItCanStepAside) {
    // Han's lone general on (1,4) between cho's chariots on rows 0 and 2:
    // every move loses, but (1,3) and (1,5) last a move longer than the
    // rest, which the chariots take at once.
    for (int32_t level = 3; level <= 5; ++level) {
        for (long seed = 1; seed <= 4; ++seed) {
            Game game{};
            if (!start("R8/4k4/8R/9/9/9/9/9/4K4/9 b", kCho, game)) return;
            srand48(seed);
            ASSERT_NE(computer_move(game, level), -1);
            EXPECT_EQ(J_ai_score(), kLoss) << "level " << level << ": the loss is proven";
            EXPECT_EQ(game.handed_over, 0) << "level " << level << " seed " << seed;
            EXPECT_EQ(game.board[1][4].nType, kNone);
            EXPECT_TRUE(game.board[1][3].nType == kHan + kGeneral ||
                        game.board[1][5].nType == kHan + kGeneral)
                << "level " << level << " seed " << seed;
        }
    }
}

}  // namespace
