// The search's bit-set view against the move generator it stands in for:
// on many random boards its capture list is find_captures' list and its full
// list find_allmove's, move for move and in the same order, its quiet-move
// answer is the generator's, and
// making and taking back moves keeps it in step with the board.
#include "engine/SearchBoard.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/Engine.h"
#include "engine/Fen.h"
#include "engine/MoveGen.h"
#include "engine/TestBoards.h"

namespace {

using janggi::SearchBoard;
using janggi::testing::random_board;

std::string text(const _MMOVE* list, int32_t count) {
    std::string out;
    for (int32_t i = 0; i < count; ++i) {
        const _MMOVE& m = list[i];
        out += std::to_string(m.nFromY) + ',' + std::to_string(m.nFromX) + '-' +
               std::to_string(m.nToY) + ',' + std::to_string(m.nToX) + 'x' +
               std::to_string(m.nConfirm) + ' ';
    }
    return out;
}

void expect_same_as_generator(const SearchBoard& board, const std::string& where) {
    for (int32_t colour : {kCho, kHan}) {
        _MMOVE expected[kMovesPerSide];
        _MMOVE first_quiet;
        bool quiet = false;
        const int32_t n = find_captures(expected, colour, first_quiet, quiet);
        _MMOVE got[kMovesPerSide];
        const int32_t m = board.captures(colour, got);
        ASSERT_EQ(text(got, m), text(expected, n)) << where << " colour " << colour;
        ASSERT_EQ(board.has_quiet(colour), quiet) << where << " colour " << colour;
        _MMOVE all_expected[kMovesPerSide];
        const int32_t all = find_allmove(all_expected, 0, colour);
        _MMOVE all_got[kMovesPerSide];
        const int32_t all_count = board.all_moves(colour, all_got);
        ASSERT_EQ(text(all_got, all_count), text(all_expected, all))
            << where << " colour " << colour;
    }
}

TEST(SearchBoard, CapturesAndQuietMovesMatchTheGeneratorOnRandomBoards) {
    std::mt19937 rng(2024);
    for (int32_t round = 0; round < 3000; ++round) {
        const int32_t bottom = round % 2 == 0 ? kCho : kHan;
        random_board(rng, bottom);
        SearchBoard board;
        board.load();
        ASSERT_TRUE(board.usable());
        const std::string where = janggi::format_fen(m_pan, kCho);
        expect_same_as_generator(board, where);
        if (HasFatalFailure()) return;
    }
}

// Down a random line of moves and back up it, the view follows the board.
TEST(SearchBoard, FollowsMovesMadeAndTakenBack) {
    std::mt19937 rng(7);
    for (int32_t game = 0; game < 200; ++game) {
        random_board(rng, game % 2 == 0 ? kCho : kHan);
        SearchBoard board;
        board.load();
        _MMOVE line[12];
        int32_t made = 0;
        int32_t side = kCho;
        for (; made < 12; ++made) {
            _MMOVE list[kMovesPerSide];
            const int32_t n = find_allmove(list, 0, side);
            if (n == 0) break;
            line[made] = list[std::uniform_int_distribution<int32_t>(0, n - 1)(rng)];
            do_move(line[made]);
            board.made(line[made], m_pan[line[made].nToY][line[made].nToX].nType);
            ASSERT_TRUE(board.matches_board()) << "after move " << made;
            expect_same_as_generator(board, janggi::format_fen(m_pan, side));
            if (HasFatalFailure()) return;
            side = other_colour(side);
        }
        while (made-- > 0) {
            undo_move(line[made]);
            board.taken_back(line[made], m_pan[line[made].nFromY][line[made].nFromX].nType);
            ASSERT_TRUE(board.matches_board()) << "after taking back move " << made;
        }
    }
}

// Boards where cho's one piece is hemmed in, so the quiet-move answer rests
// on a single rule; random boards nearly always find a quiet move at once.
TEST(SearchBoard, QuietMoveOfAHemmedInPiece) {
    struct Case {
        const char* name;
        const char* fen;
        bool quiet;
    };
    const Case cases[] = {
        {"elephant, second step taken", "9/9/9/9/9/9/9/1p7/9/Bp7 w", false},
        {"elephant, second step free", "9/9/9/9/9/9/9/9/9/Bp7 w", true},
        {"horse, both first steps taken", "9/9/9/9/9/9/9/9/p8/Np7 w", false},
        {"cannon, a piece right beyond each screen", "9/9/9/9/9/9/9/p8/p8/Cpp6 w", false},
        {"cannon, a cannon as the screen", "9/9/9/9/9/9/9/9/9/Cc7 w", false},
        {"cannon, only the palace jump", "9/9/9/9/9/9/9/3p5/3pp4/1baCna3 w", true},
        {"chariot boxed in", "9/9/9/9/9/9/9/9/p8/Rp7 w", false},
        {"soldier on the last row", "Pp7/9/9/9/9/9/9/9/9/9 w", false},
        {"general surrounded", "9/9/9/9/9/9/9/9/3pp4/3Kp4 w", false},
    };
    for (const Case& c : cases) {
        if (!janggi::testing::load(c.fen, kCho)) continue;
        SearchBoard board;
        board.load();
        EXPECT_EQ(board.has_quiet(kCho), c.quiet) << c.name;
        expect_same_as_generator(board, c.name);
    }
}

TEST(SearchBoard, RefusesBoardsTheGeneratorMustHandle) {
    SearchBoard board;
    // Unplaced horses and elephants: empty cells that a side owns.
    J_init_ready(kCho, kHan, -1, -1);
    board.load();
    EXPECT_FALSE(board.usable());
    J_init_ready(kCho, kHan, 0, 0);
    board.load();
    EXPECT_TRUE(board.usable());
    // A piece whose colour is not its code's.
    m_pan[9][0] = {kCho + kChariot, kHan};
    board.load();
    EXPECT_FALSE(board.usable());
    // More pieces of a kind than a side has.
    J_init_ready(kCho, kHan, 0, 0);
    m_pan[4][1] = {kCho + kSoldier, kCho};
    board.load();
    EXPECT_FALSE(board.usable());
    J_init_ready(kCho, kHan, 0, 0);
    m_pan[4][1] = {kHan + kChariot, kHan};
    board.load();
    EXPECT_FALSE(board.usable());
}

}  // namespace
