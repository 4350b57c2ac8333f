// Reading and writing positions as FEN text: round trips and a table of
// malformed inputs, each refused with a message.
#include "engine/Fen.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/TestBoards.h"

namespace {

using janggi::format_fen;
using janggi::parse_fen;
using janggi::Position;
using janggi::testing::boards_equal;

// Upper-case cho fills the last ranks, matching the board J_init_ready sets up with cho as its
// first argument.
constexpr const char* kStart = "rbna1abnr/4k4/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/4K4/RBNA1ABNR w";

// Ties the text to the engine's own start position in both directions, so a mistake shared by the
// reader and the writer cannot cancel out.
TEST(Fen, StartPositionRoundTrip) {
    J_init_ready(kCho, kHan, 0, 0);
    EXPECT_EQ(format_fen(m_pan, kCho), kStart);
    Position position;
    std::string error;
    ASSERT_TRUE(parse_fen(kStart, position, error)) << error;
    EXPECT_TRUE(boards_equal(position.board, m_pan));
    EXPECT_EQ(position.side_to_move, kCho);
}

// One piece of each kind per side, in kind order, so the column number doubles as the index into
// expected_kinds. The closing "2" covers columns 7 and 8.
TEST(Fen, LettersMapToCodes) {
    Position position;
    std::string error;
    ASSERT_TRUE(parse_fen("krcnabp2/KRCNABP2/9/9/9/9/9/9/9/9 b", position, error)) << error;
    const int32_t expected_kinds[7] = {kGeneral, kChariot,  kCannon, kHorse,
                                       kGuard,   kElephant, kSoldier};
    for (int32_t col = 0; col < 7; ++col) {
        EXPECT_EQ(position.board[0][col].nType, kHan + expected_kinds[col]);
        EXPECT_EQ(position.board[0][col].nColor, kHan);
        EXPECT_EQ(position.board[1][col].nType, kCho + expected_kinds[col]);
        EXPECT_EQ(position.board[1][col].nColor, kCho);
    }
    EXPECT_EQ(position.board[0][7].nType, kNone);
    EXPECT_EQ(position.board[0][8].nColor, kNone);
    EXPECT_EQ(position.side_to_move, kHan);
    EXPECT_EQ(format_fen(position.board, position.side_to_move),
              "krcnabp2/KRCNABP2/9/9/9/9/9/9/9/9 b");
}

TEST(Fen, AcceptsTrailingFieldsAndSplitRuns) {
    Position position;
    std::string error;
    // Adds four fields to the two in kStart, which makes six, the most that parse_fen accepts.
    EXPECT_TRUE(parse_fen(std::string(kStart) + " - - 0 1", position, error)) << error;
    // Neighbouring digits add up within a rank: 4 + 5 and nine ones both make 9 cells. Outer
    // spaces are skipped, and with no second field the side defaults to cho.
    EXPECT_TRUE(parse_fen("  45/9/9/9/9/9/9/9/9/111111111  ", position, error)) << error;
    EXPECT_EQ(position.side_to_move, kCho);
}

TEST(Fen, LoadPositionSetsBothBoardsAndOrientation) {
    Position position;
    std::string error;
    ASSERT_TRUE(parse_fen("9/9/9/9/9/9/p8/9/9/9 w", position, error));
    janggi::load_position(position, kHan);
    EXPECT_EQ(m_uStone, kHan);
    EXPECT_EQ(m_eStone, kCho);
    EXPECT_TRUE(boards_equal(m_pan, m_dpan));
    // The soldier stays at row 6, column 0 even with han at the bottom, which shows that loading
    // does not flip the board.
    EXPECT_EQ(J_get_type(6, 0), kHan + kSoldier);
    EXPECT_FALSE(J_is_end());
}

// message_part is a fragment to look for in the error, so the rest of the wording can change
// without breaking the row.
struct BadFen {
    const char* text;
    const char* message_part;
};

// Rows sit on the edges of the parser's checks: nine and eleven ranks, a trailing slash, a piece
// after a full rank, one piece over a limit, a seventh field. "white" shows that the side field
// must match whole, not just by its first letter.
const BadFen kBadFens[] = {
    {"", "empty"},
    {"   ", "empty"},
    {"9/9/9/9/9/9/9/9/9", "9 ranks"},
    {"9/9/9/9/9/9/9/9/9/9/9", "more than 10 ranks"},
    {"9/9/9/9/9/9/9/9/9/9/", "more than 10 ranks"},
    {"8/9/9/9/9/9/9/9/9/9", "rank 1 is 8 cells wide"},
    {"9/9/9/9/9/9/9/9/9/55", "rank 10 is more than 9"},
    {"9/9/9/9/9/9/9/9/9/9p", "rank 10 is more than 9"},
    {"9//9/9/9/9/9/9/9/9", "rank 2 is 0 cells wide"},
    {"0/9/9/9/9/9/9/9/9/9", "unexpected character '0'"},
    {"x8/9/9/9/9/9/9/9/9/9", "unexpected character 'x' in rank 1"},
    {"9/9/9/9/9/9/9/9/9/8\x01", "0x01"},
    {"9/9/9/9/9/9/9/9/9/8\xc3", "0xc3"},
    {"kk7/9/9/9/9/9/9/9/9/9", "too many han generals"},
    {"RRR6/9/9/9/9/9/9/9/9/9", "too many cho chariots"},
    {"PPPPPP3/9/9/9/9/9/9/9/9/9", "too many cho soldiers"},
    {"9/9/9/9/9/9/9/9/9/9 x", "side to move"},
    {"9/9/9/9/9/9/9/9/9/9 white", "side to move"},
    {"9/9/9/9/9/9/9/9/9/9 w - - 0 1 2", "more than 6 fields"},
};

TEST(Fen, MalformedTextIsRefusedWithAReason) {
    for (const BadFen& bad : kBadFens) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy this one.
        Position position;
        std::string error;
        EXPECT_FALSE(parse_fen(bad.text, position, error)) << bad.text;
        EXPECT_NE(error.find(bad.message_part), std::string::npos)
            << "'" << bad.text << "' gave: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// A string of nines would also fail the width check at its second digit, so finding "longer than"
// proves that the length test runs first.
TEST(Fen, OverlongTextIsRefusedBeforeReading) {
    Position position;
    std::string error;
    EXPECT_FALSE(parse_fen(std::string(100000, '9'), position, error));
    EXPECT_NE(error.find("longer than"), std::string::npos) << error;
}

}  // namespace
