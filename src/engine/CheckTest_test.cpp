// The check test looking outwards from the general against its definition
// (some chariot, cannon, horse, elephant or soldier of the other colour has
// a move onto the general) on many random boards, and the boards where
// is_jangun cannot take the short way.
#include <gtest/gtest.h>

#include <random>

#include "engine/Engine.h"
#include "engine/MoveGen.h"
#include "engine/TestBoards.h"

namespace {

using janggi::testing::random_board;

bool attacked_by_definition(int32_t colour) {
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, other_colour(colour));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t kind = kind_of_code(m_pan[list[i].nFromY][list[i].nFromX].nType);
        if (kind == kGeneral || kind == kGuard) continue;
        if (list[i].nConfirm == colour) return true;
    }
    return false;
}

TEST(CheckTest, MatchesTheDefinitionOnRandomBoards) {
    std::mt19937 rng(99);
    int32_t attacked = 0;
    for (int32_t round = 0; round < 20000; ++round) {
        random_board(rng, round % 2 == 0 ? kCho : kHan);
        for (int32_t colour : {kCho, kHan}) {
            const bool expected = attacked_by_definition(colour);
            ASSERT_EQ(is_jangun(colour), expected)
                << janggi::format_fen(m_pan, colour) << " colour " << colour;
            for (int32_t row = 0; row < kRows; ++row) {
                for (int32_t col = 0; col < kCols; ++col) {
                    if (m_pan[row][col].nType != colour) continue;
                    ASSERT_EQ(general_attacked(row, col, colour), expected)
                        << janggi::format_fen(m_pan, colour) << " colour " << colour;
                }
            }
            attacked += expected ? 1 : 0;
        }
    }
    // Enough boards of both answers for the comparison to mean something.
    EXPECT_GT(attacked, 5000);
    EXPECT_LT(attacked, 35000);
}

// Two generals of one colour, or the set-up state with unplaced horses and
// elephants, take the long way; the answer is still the definition's.
TEST(CheckTest, UnusualBoardsKeepTheDefinition) {
    J_init_ready(kCho, kHan, -1, -1);
    m_pan[6][4] = {kCho + kGeneral, kCho};
    m_pan[3][4] = {kHan + kChariot, kHan};
    m_pan[5][4] = {kNone, kNone};
    EXPECT_EQ(is_jangun(kCho), attacked_by_definition(kCho));
    EXPECT_TRUE(is_jangun(kCho));
    // An unplaced cell of han's on the far back rank blocks han's own chariot
    // sliding along it, but not cho's.
    J_init_ready(kCho, kHan, -1, -1);
    for (int32_t col = 0; col < kCols; ++col) m_pan[1][col] = {kNone, kNone};
    m_pan[0][0] = {kNone, kNone};
    m_pan[0][3] = {kNone, kNone};
    m_pan[0][4] = {kHan + kGeneral, kHan};
    m_pan[0][0] = {kCho + kChariot, kCho};
    EXPECT_EQ(is_jangun(kHan), attacked_by_definition(kHan));
    EXPECT_TRUE(is_jangun(kHan));
}

}  // namespace
