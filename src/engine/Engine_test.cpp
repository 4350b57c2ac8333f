// New game set-up, the bookkeeping of real moves and the cell-editing calls.
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "engine/MoveGen.h"
#include "engine/TestBoards.h"

namespace {

using janggi::testing::boards_equal;
using janggi::testing::destinations;
using janggi::testing::load;

// Reads through J_get_type, so the text shows the display board. Cho's codes run from 0 to 6,
// han's from 7 to 13, and 14 is an empty cell.
std::string row_codes(int32_t row) {
    std::string text;
    for (int32_t col = 0; col < kCols; ++col) {
        if (col > 0) text += ' ';
        text += std::to_string(J_get_type(row, col));
    }
    return text;
}

// Han's codes are cho's plus 7. Arrangement 0 starts with elephant and horse on columns 1 and 2,
// so han's back rank reads 5 + 7 = 12 and 3 + 7 = 10 there.
TEST(SetUp, HanAtTheBottomWithArrangementsZeroAndTwo) {
    J_init_ready(kHan, kCho, 0, 2);
    EXPECT_EQ(m_uStone, kHan);
    EXPECT_EQ(m_eStone, kCho);
    EXPECT_EQ(row_codes(9), "8 12 10 11 14 11 12 10 8");
    EXPECT_EQ(row_codes(0), "1 3 5 4 14 4 3 5 1");
    EXPECT_EQ(row_codes(1), "14 14 14 14 0 14 14 14 14");
    EXPECT_EQ(row_codes(2), "14 2 14 14 14 14 14 2 14");
    EXPECT_EQ(row_codes(3), "6 14 6 14 6 14 6 14 6");
    EXPECT_EQ(row_codes(6), "13 14 13 14 13 14 13 14 13");
    EXPECT_EQ(row_codes(7), "14 9 14 14 14 14 14 9 14");
    EXPECT_EQ(row_codes(8), "14 14 14 14 7 14 14 14 14");
    // The rows above come from the display board alone; this extends the result to the search
    // board.
    EXPECT_TRUE(boards_equal(m_pan, m_dpan));
}

// Codes 0 to 3 each give their own pattern, and 9 stands for the unlisted codes, which fall back
// to that of 3.
TEST(SetUp, EveryArrangementCode) {
    struct Case {
        int32_t code;
        const char* back_rank;  // bottom (cho) back rank
    };
    const Case cases[] = {
        {0, "1 5 3 4 14 4 5 3 1"}, {1, "1 5 3 4 14 4 3 5 1"}, {2, "1 3 5 4 14 4 3 5 1"},
        {3, "1 3 5 4 14 4 5 3 1"}, {9, "1 3 5 4 14 4 5 3 1"},
    };
    for (const Case& c : cases) {
        J_init_ready(kCho, kHan, c.code, c.code);
        EXPECT_EQ(row_codes(9), c.back_rank) << "arrangement " << c.code;
        // The top side uses the same board columns, with its own codes.
        std::string top;
        for (int32_t col = 0; col < kCols; ++col) {
            if (col > 0) top += ' ';
            const int32_t code = J_get_type(9, col);
            // An empty cell has the same code for both sides, so it must stay 14 and not become
            // 21.
            top += std::to_string(code == kNone ? kNone : code + kHan);
        }
        EXPECT_EQ(row_codes(0), top) << "arrangement " << c.code;
    }
}

// Tries the missing choice on each side in turn, since one -1 must hold back the pieces of both.
TEST(SetUp, UnchosenArrangementLeavesOwnedEmptyCells) {
    for (const auto& arrangements : {std::pair{-1, 2}, std::pair{1, -1}}) {
        J_init_ready(kCho, kHan, arrangements.first, arrangements.second);
        for (int32_t col : {1, 2, 6, 7}) {
            EXPECT_EQ(J_get_type(9, col), kNone);
            EXPECT_EQ(J_get_color(9, col), kCho);
            EXPECT_EQ(J_get_type(0, col), kNone);
            EXPECT_EQ(J_get_color(0, col), kHan);
        }
    }
    // The bottom chariot cannot pass its own unplaced cell, and the cannon does
    // not take it for a screen.
    EXPECT_EQ(destinations(9, 0), "8,0 7,0");
    // Upwards the first piece is han's cannon on (2, 1), and to the right it is cho's own on (7,
    // 7). Neither can serve as a screen, and the unplaced cell below is no piece, so no move is
    // left.
    EXPECT_EQ(destinations(7, 1), "");
    // Fills the open cells on the board as it stands, without a new game. Arrangement 0 puts an
    // elephant on column 1 and a horse on column 2.
    update_pojin(0, 0);
    EXPECT_EQ(J_get_type(9, 1), kElephant);
    EXPECT_EQ(m_pan[0][2].nType, kHan + kHorse);
}

// The three moves end with cho's soldier taking han's on (4, 0), so the capture count, captured
// code and last move all differ from their start values before the second set-up.
TEST(SetUp, NewGameClearsTheBookkeeping) {
    J_init_ready(kCho, kHan, 0, 0);
    J_set_move(6, 0, 5, 0);
    J_set_move(3, 0, 4, 0);
    J_set_move(5, 0, 4, 0);
    ASSERT_EQ(m_nConfirmN, 1);
    J_init_ready(kCho, kHan, 1, 1);
    EXPECT_EQ(m_nConfirmN, 0);
    EXPECT_EQ(J_get_confirm(), kNone);
    EXPECT_EQ(J_get_lastX(), -1);
    EXPECT_EQ(J_get_lastY(), -1);
    EXPECT_FALSE(J_is_jang());
    EXPECT_FALSE(J_is_end());
}

TEST(RealMoves, QuietMoveAndCaptureBookkeeping) {
    J_init_ready(kCho, kHan, 0, 0);
    J_set_move(6, 0, 5, 0);
    EXPECT_EQ(J_get_confirm(), kNone);
    EXPECT_EQ(m_nConfirmN, 0);
    // The last move is kept as column, then row: (5, 0) gives X 0 and Y 5.
    EXPECT_EQ(J_get_lastX(), 0);
    EXPECT_EQ(J_get_lastY(), 5);
    J_set_move(3, 0, 4, 0);
    J_set_move(5, 0, 4, 0);  // cho soldier takes han soldier
    EXPECT_EQ(J_get_confirm(), kHan + kSoldier);
    EXPECT_EQ(m_nConfirmN, 1);
    J_set_move(0, 0, 4, 0);  // han chariot takes it back: one more, whoever moved
    EXPECT_EQ(J_get_confirm(), kCho + kSoldier);
    EXPECT_EQ(m_nConfirmN, 2);
    EXPECT_TRUE(boards_equal(m_pan, m_dpan));
}

// The flag always concerns the side that did not just move, so it is tested after the moves of
// both sides.
TEST(RealMoves, CheckIsRecordedAndTakingTheGeneralEndsTheGame) {
    ASSERT_TRUE(load("4k4/9/9/9/9/9/9/9/4K4/4R4 w"));
    J_set_move(9, 4, 9, 3);
    EXPECT_FALSE(J_is_jang());
    J_set_move(9, 3, 0, 3);  // along the back rank: the general on (0, 4) is attacked
    EXPECT_TRUE(J_is_jang());
    // After han's move it is cho's general that is tested, and nothing attacks it, so the flag
    // falls.
    J_set_move(0, 4, 1, 4);
    EXPECT_FALSE(J_is_jang());
    // The chariot follows to row 1 and stands right beside the general on (1, 4).
    J_set_move(0, 3, 1, 3);
    EXPECT_TRUE(J_is_jang());
    J_set_move(1, 3, 1, 4);  // takes the general
    EXPECT_TRUE(J_is_end());
    EXPECT_TRUE(J_is_jang()) << "taking the general leaves the check flag as it was";
    EXPECT_EQ(J_get_confirm(), kHan + kGeneral);
    EXPECT_EQ(m_nConfirmN, 1);
}

TEST(RealMoves, DisplayBoardKeepsTheRealPositionDuringTrialMoves) {
    J_init_ready(kCho, kHan, 0, 0);
    // Column comes first in the record: this is the soldier on row 6, column 0 going to row 5.
    const _MMOVE trial = {0, 6, 0, 5, kNone};
    // do_move changes only the search board, so J_get_type must still answer with the old
    // position.
    do_move(trial);
    EXPECT_EQ(J_get_type(6, 0), kSoldier);
    EXPECT_EQ(J_get_type(5, 0), kNone);
    EXPECT_EQ(m_pan[5][0].nType, kSoldier);
    undo_move(trial);
    EXPECT_TRUE(boards_equal(m_pan, m_dpan));
}

// The move record keeps only the captured code, so undo_move has to derive the colour from it. The
// cases cover a piece of each side, an empty cell and 7, the lowest of han's codes.
TEST(RealMoves, UndoPutsTheCapturedPieceBackWithItsColour) {
    J_init_ready(kCho, kHan, 0, 0);
    struct Case {
        int32_t code;
        int32_t colour;
    };
    for (const Case c : {Case{9, kHan}, Case{3, kCho}, Case{14, kNone}, Case{7, kHan}}) {
        // Both cells are written afresh in each round. Only m_pan is changed, as do_move and
        // undo_move work there.
        m_pan[5][4] = {kCho + kChariot, kCho};
        m_pan[4][4] = {c.code, c.colour};
        const _MMOVE mv = {4, 5, 4, 4, c.code};
        do_move(mv);
        EXPECT_EQ(m_pan[4][4].nType, kCho + kChariot);
        EXPECT_EQ(m_pan[5][4].nType, kNone);
        undo_move(mv);
        EXPECT_EQ(m_pan[4][4].nType, c.code);
        EXPECT_EQ(m_pan[4][4].nColor, c.colour);
        EXPECT_EQ(m_pan[5][4].nType, kCho + kChariot);
    }
}

// The bad moves are a row above the board, a row below it, a column past the edge, a move onto its
// own cell and a row far out of range.
TEST(RealMoves, MovesThatWouldCorruptTheBoardAreIgnored) {
    J_init_ready(kCho, kHan, 0, 0);
    const struct {
        int32_t fr, fc, tr, tc;
    } bad[] = {{-1, 0, 5, 0}, {6, 0, 10, 0}, {6, 9, 5, 0}, {6, 0, 6, 0}, {1000000, 0, 0, 0}};
    // A copy is needed because comparing the two boards with each other would miss the same damage
    // done to both.
    _MSTONE fresh[kRows][kCols];
    std::memcpy(fresh, m_pan, sizeof fresh);
    for (const auto& m : bad) J_set_move(m.fr, m.fc, m.tr, m.tc);
    EXPECT_TRUE(boards_equal(m_pan, fresh));
    EXPECT_TRUE(boards_equal(m_dpan, fresh));
    EXPECT_EQ(J_get_lastX(), -1);
    EXPECT_EQ(J_get_type(-1, 0), kNone);
    EXPECT_EQ(J_get_color(0, 9), kNone);
    int32_t rows[kMovesPerPiece];
    int32_t cols[kMovesPerPiece];
    // An off-board cell gives a count of 0 before any move is looked for.
    EXPECT_EQ(J_find_point(rows, cols, 10, 0), 0);
}

TEST(ComputerMove, PlaysTheStoredMoveAndNothingWhenThereIsNone) {
    J_init_ready(kCho, kHan, 0, 0);
    _MSTONE fresh[kRows][kCols];
    std::memcpy(fresh, m_pan, sizeof fresh);
    m_best_move = {0, 0, 0, 0, kNone};  // what a search with no move leaves
    J_set_ai();
    // Playing that record would have erased han's chariot on (0, 0).
    EXPECT_TRUE(boards_equal(m_pan, fresh));
    m_best_move = {0, 3, 0, 4, kNone};  // han soldier forward
    J_set_ai();
    EXPECT_EQ(J_get_type(4, 0), kHan + kSoldier);
    EXPECT_EQ(m_pan[4][0].nType, kHan + kSoldier);
    EXPECT_EQ(J_get_lastY(), 4);
    EXPECT_EQ(J_get_confirm(), kNone);
    int32_t fx = -1, fy = -1, tx = -1, ty = -1;
    // J_set_ai leaves the stored move in place, so it can still be asked for after it was played.
    J_Find_Move(&fx, &fy, &tx, &ty);
    EXPECT_EQ(fx, 0);
    EXPECT_EQ(fy, 3);
    EXPECT_EQ(tx, 0);
    EXPECT_EQ(ty, 4);
}

TEST(ComputerMove, CheckMemoryRemembersAPieceCheckingBackAndForth) {
    // Han chariot checks from (8,0)... then from (8,1) with the same piece.
    ASSERT_TRUE(load("4k4/9/9/9/9/9/9/9/r3K4/9 b", kCho));
    // The slots are freed by hand so that checks from earlier tests cannot reach this one.
    m_lastJangX[0] = m_lastJangY[0] = m_lastJangX[1] = m_lastJangY[1] = -1;
    // From (8, 0) to (7, 0) the chariot leaves the general's row, so there is no check and the
    // slots stay free.
    m_best_move = {0, 8, 0, 7, kNone};  // no check
    J_set_ai();
    EXPECT_FALSE(J_is_jang());
    EXPECT_EQ(m_lastJangX[0], -1);
    m_best_move = {0, 7, 0, 8, kNone};  // check along rank 8: slot 0 = (8,0)
    J_set_ai();
    EXPECT_TRUE(J_is_jang());
    EXPECT_EQ(m_lastJangX[0], 0);
    EXPECT_EQ(m_lastJangY[0], 8);
    EXPECT_EQ(m_lastJangX[1], -1);
    m_best_move = {0, 8, 1, 8, kNone};  // same piece checks again: slot 1 = (8,1)
    J_set_ai();
    EXPECT_TRUE(J_is_jang());
    EXPECT_EQ(m_lastJangX[1], 1);
    EXPECT_EQ(m_lastJangY[1], 8);
    m_best_move = {1, 8, 2, 8, kNone};  // and again: slot 1 moves to slot 0
    J_set_ai();
    // Slot 0 takes over column 1 from slot 1, which then receives the new column 2.
    EXPECT_EQ(m_lastJangX[0], 1);
    EXPECT_EQ(m_lastJangX[1], 2);
    m_best_move = {2, 8, 2, 7, kNone};  // a quiet move clears both
    J_set_ai();
    EXPECT_EQ(m_lastJangX[0], -1);
    EXPECT_EQ(m_lastJangX[1], -1);
}

// Each edit is read back from the display board through the getters and from m_pan directly.
TEST(EditCells, RemovalAndPutBackWriteBothBoards) {
    J_init_ready(kCho, kHan, 0, 0);
    J_update_jubjangi(9, 1);
    EXPECT_EQ(J_get_type(9, 1), kNone);
    // Removal clears the owner too, unlike the unplaced cells of a new game.
    EXPECT_EQ(J_get_color(9, 1), kNone);
    EXPECT_EQ(m_pan[9][1].nType, kNone);
    J_update_kimul(5, 5, kHan + kCannon, kHan);
    EXPECT_EQ(J_get_type(5, 5), kHan + kCannon);
    EXPECT_EQ(m_pan[5][5].nColor, kHan);
    // Out-of-range cells and codes change nothing.
    J_update_jubjangi(10, 0);
    // 15 is one past kNone, the highest code accepted.
    J_update_kimul(5, 5, 15, kHan);
    // 3 is neither side's colour nor kNone, so the call is refused although the code is valid.
    J_update_kimul(5, 5, kCho, 3);
    J_update_kimul(-1, 5, kCho, kCho);
    EXPECT_EQ(J_get_type(5, 5), kHan + kCannon);
    EXPECT_TRUE(boards_equal(m_pan, m_dpan));
}

}  // namespace
