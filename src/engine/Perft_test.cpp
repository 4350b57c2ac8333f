// Perft counts: a table of positions with their counts, checked by hand where
// the numbers are small, and the 180-degree symmetry of the start positions.
#include "engine/Perft.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/Engine.h"
#include "engine/TestBoards.h"

namespace {

using janggi::perft;
using janggi::perft_legal;
using janggi::testing::boards_equal;
using janggi::testing::load;

struct PerftCase {
    const char* name;
    const char* fen;  // nullptr: the start position with arrangements 0, 0
    int32_t bottom;
    int32_t depth;
    uint64_t pseudo;
    uint64_t legal;
};

const PerftCase kCases[] = {
    // 31 first moves (see the generation-order tests); no move of either side
    // touches the other's moves within two plies, so depth 2 is 31 x 31.
    {"start", nullptr, kCho, 1, 31, 31},
    {"start", nullptr, kCho, 2, 961, 961},
    {"start", nullptr, kCho, 3, 30506, 30506},
    {"start", nullptr, kCho, 4, 968698, 967906},
    // Counted by hand: the cho general has 7 steps and the chariot 8; han's
    // general has 3 replies to each. Legal replies: 3 after the general steps
    // onto the file, 2 after the other 6 general moves (the chariot sees
    // (1,4)), 2 after the chariot goes to (9,3) or (9,5), 3 after its other 6.
    {"chariot and generals", "4k4/9/9/9/9/9/9/9/4K4/4R4 w", kCho, 1, 15, 15},
    {"chariot and generals", "4k4/9/9/9/9/9/9/9/4K4/4R4 w", kCho, 2, 45, 37},
    // By hand: the han general on (0,3) has 2 steps, the guard on the centre 7
    // (its eighth is its own general), including both captures.
    {"palace fight", "3k5/4a4/3R1C3/9/9/9/9/9/4P4/3AK4 b", kCho, 1, 9, 3},
    {"palace fight", "3k5/4a4/3R1C3/9/9/9/9/9/4P4/3AK4 b", kCho, 4, 22706, 4874},
    {"palace fight, han at the bottom", "3k5/4a4/3R1C3/9/9/9/9/9/4P4/3AK4 b", kHan, 4, 20618, 4403},
    {"middlegame", "2bakab2/9/1cn2rn2/p1p1c1p1p/9/4p4/P1P3P1P/1CN1C1N2/4K4/R1BA1AB1R w", kCho, 3,
     51791, 36112},
    {"middlegame, han at the bottom",
     "2bakab2/9/1cn2rn2/p1p1c1p1p/9/4p4/P1P3P1P/1CN1C1N2/4K4/R1BA1AB1R w", kHan, 3, 43619, 29890},
};

TEST(Perft, Table) {
    for (const PerftCase& c : kCases) {
        if (c.fen == nullptr) {
            J_init_ready(c.bottom, other_colour(c.bottom), 0, 0);
        } else if (!load(c.fen, c.bottom)) {
            continue;
        }
        const int32_t side = c.fen == nullptr || std::strstr(c.fen, " b") == nullptr ? kCho : kHan;
        _MSTONE before[kRows][kCols];
        std::memcpy(before, m_pan, sizeof before);
        EXPECT_EQ(perft(c.depth, side), c.pseudo) << c.name << " depth " << c.depth;
        EXPECT_EQ(perft_legal(c.depth, side), c.legal) << c.name << " depth " << c.depth;
        EXPECT_TRUE(boards_equal(m_pan, before)) << "perft must leave the board as it found it";
    }
}

TEST(Perft, TakingTheGeneralEndsTheLine) {
    // Counted by hand. The chariot has 8 moves along the rank and 9 up the
    // file, the last taking the general; below that capture nothing counts,
    // so the 16 other moves get the general's 3 replies each. Legal replies:
    // 2 when the chariot stands on the file at rows 2..8, 1 (taking it) when
    // it stands on the palace centre, 2 when it went to (9,3) or (9,5), else 3.
    ASSERT_TRUE(load("4k4/9/9/9/9/9/9/9/9/4R4 w"));
    EXPECT_EQ(perft(1, kCho), 17u);
    EXPECT_EQ(perft(2, kCho), 48u);
    EXPECT_EQ(perft_legal(2, kCho), 7u * 2 + 1 + 2 * 2 + 6 * 3);
}

// Arrangement code of the same layout seen from the other side of the board.
int32_t mirrored(int32_t arrangement) {
    constexpr int32_t kMirror[4] = {2, 1, 0, 3};
    return kMirror[arrangement];
}

TEST(Perft, StartPositionsAreSymmetricUnderRotation) {
    // Turning the board round puts cho at the top with its arrangement mirrored.
    for (int32_t a = 0; a < 4; ++a) {
        for (int32_t b = 0; b < 4; ++b) {
            J_init_ready(kCho, kHan, a, b);
            const uint64_t cho_bottom = perft(3, kCho);
            J_init_ready(kHan, kCho, mirrored(b), mirrored(a));
            EXPECT_EQ(perft(3, kCho), cho_bottom) << "arrangements " << a << ", " << b;
        }
    }
}

}  // namespace
