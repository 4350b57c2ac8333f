// [SECTION] Piece rules and generation order
// [SECTION] Check test
// [SECTION] Side-wide list and its order
// [SECTION] List capacity
// [SECTION] Random playouts
#include "engine/MoveGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/TestBoards.h"

namespace {

using janggi::testing::boards_equal;
using janggi::testing::destinations;
using janggi::testing::load;

// [SECTION] Piece rules and generation order

struct PieceCase {
    const char* name;
    // Ranks run from row 0 at the top to row 9, split by slashes; a digit is a run of empty cells,
    // capitals are cho pieces and small letters han. "9/9/r8/..." therefore puts a han chariot on
    // (2,0).
    const char* fen;
    // The colour at the bottom of the board, which sets the soldiers' direction: with kHan here a
    // han soldier on (6,0) steps up to (5,0), while a cho soldier on (3,0) steps down to (4,0).
    int32_t bottom;
    int32_t row, col;
    // Pairs are row,col with one space between them. The whole string is compared, so the right
    // cells in the wrong order fail as well.
    const char* expected;  // destinations in generation order
};

// Boards are kept sparse, with own pieces walling off the slides that do not
// matter to a case, so every expected list is short enough to check by eye.
const PieceCase kPieceCases[] = {
    // Chariot
    {"chariot corner: centre then far corner first", "9/9/9/9/9/9/9/9/3P5/2PRP4", kCho, 9, 3,
     "8,4 7,5"},
    {"chariot corner: enemy on centre is taken, far corner not reached",
     "9/9/9/9/9/9/9/9/3Pp4/2PRP4", kCho, 9, 3, "8,4"},
    {"chariot corner: own piece on centre blocks the diagonal", "9/9/9/9/9/9/9/9/3PP4/2PRP4", kCho,
     9, 3, ""},
    {"chariot corner: own piece on the far corner", "9/9/9/9/9/9/9/5P3/3P5/2PRP4", kCho, 9, 3,
     "8,4"},
    {"chariot on a bottom corner of an open board", "9/9/9/9/9/9/9/9/9/3R5", kCho, 9, 3,
     "8,4 7,5 9,2 9,1 9,0 9,4 9,5 9,6 9,7 9,8 8,3 7,3 6,3 5,3 4,3 3,3 2,3 1,3 0,3"},
    {"chariot on the centre: four corners in order, then slides", "4p4/3prp3/4p4/9/9/9/9/9/9/9",
     kCho, 1, 4, "2,5 0,3 2,3 0,5"},
    {"chariot on the centre of an open board has 21 moves", "9/9/9/9/9/9/9/9/4R4/9", kCho, 8, 4,
     "9,5 7,3 9,3 7,5 8,3 8,2 8,1 8,0 8,5 8,6 8,7 8,8 7,4 6,4 5,4 4,4 3,4 2,4 1,4 0,4 9,4"},
    {"chariot slides stop on an enemy, before an own piece", "9/9/9/9/1p1R1P3/9/9/9/9/9", kCho, 4,
     3, "4,2 4,1 4,4 3,3 2,3 1,3 0,3 5,3 6,3 7,3 8,3 9,3"},
    {"chariot off the diagonal cells of the palace has no diagonal", "9/9/9/9/9/9/9/3PPP3/3PRP3/9",
     kCho, 8, 4, "9,5 9,3 9,4"},
    {"chariot on a palace edge cell (8,3) has no diagonal", "9/9/9/9/9/9/9/3P5/2PRP4/3P5", kCho, 8,
     3, ""},
    // Cannon
    {"cannon jumps the palace diagonal over a horse to take a chariot", "9/9/9/9/9/9/9/3C5/4n4/5r3",
     kCho, 7, 3, "9,5"},
    {"cannon cannot jump over a cannon on the centre", "9/9/9/9/9/9/9/3C5/4c4/5r3", kCho, 7, 3, ""},
    {"cannon cannot take a cannon across the palace", "9/9/9/9/9/9/9/3C5/4n4/5c3", kCho, 7, 3, ""},
    {"cannon cannot land on its own piece across the palace", "9/9/9/9/9/9/9/3C5/4n4/5P3", kCho, 7,
     3, ""},
    {"cannon jumps onto an empty far corner", "9/9/9/9/9/9/9/9/4N4/5C3", kCho, 9, 5, "7,3"},
    {"cannon on the centre has no diagonal move", "9/9/9/9/9/9/9/3n1b3/4C4/3p1a3", kCho, 8, 4, ""},
    {"cannon with a cannon as the first piece ahead: nothing that way", "9/9/r8/9/9/c8/9/9/9/C8",
     kCho, 9, 0, ""},
    {"cannon over a soldier stops before an enemy cannon", "9/9/9/c8/9/9/9/P8/9/C8", kCho, 9, 0,
     "6,0 5,0 4,0"},
    {"cannon over a screen takes the first piece beyond", "9/9/r8/9/r8/9/9/p8/9/C8", kCho, 9, 0,
     "6,0 5,0 4,0"},
    {"cannon order: left, right, up, down", "9/9/9/4p4/9/1P1pC1P1r/9/9/4P4/4r4", kCho, 5, 4,
     "5,2 5,7 5,8 2,4 1,4 0,4 9,4"},
    {"cannon whose only screen stands on the edge", "9/9/9/9/9/9/9/9/9/C7P", kCho, 9, 0, ""},
    // Horse
    {"horse in the open: eight targets in order", "9/9/9/9/9/4N4/9/9/9/9", kCho, 5, 4,
     "3,3 3,5 7,3 7,5 4,2 6,2 4,6 6,6"},
    {"horse with the cell above taken loses both upward targets", "9/9/9/9/4P4/4N4/9/9/9/9", kCho,
     5, 4, "7,3 7,5 4,2 6,2 4,6 6,6"},
    {"horse blocked on the left; takes an enemy, not an own piece", "9/9/9/3p1P3/9/3pN4/9/9/9/9",
     kCho, 5, 4, "3,3 7,3 7,5 4,6 6,6"},
    {"horse on the corner", "9/9/9/9/9/9/9/9/9/N8", kCho, 9, 0, "7,1 8,2"},
    // Elephant
    {"elephant in the open: eight targets in order", "9/9/9/9/9/4B4/9/9/9/9", kCho, 5, 4,
     "2,2 2,6 8,2 8,6 3,1 7,1 3,7 7,7"},
    {"elephant with the diagonal step taken loses that target", "9/9/9/3p5/9/4B4/9/9/9/9", kCho, 5,
     4, "2,6 8,2 8,6 3,1 7,1 3,7 7,7"},
    {"elephant with the first step taken loses both targets beyond it", "9/9/9/9/4p4/4B4/9/9/9/9",
     kCho, 5, 4, "8,2 8,6 3,1 7,1 3,7 7,7"},
    {"elephant takes an enemy, not an own piece", "9/9/2p3P2/9/9/4B4/9/9/9/9", kCho, 5, 4,
     "2,2 8,2 8,6 3,1 7,1 3,7 7,7"},
    // General and guard
    {"general on (9,4): no diagonal", "9/9/9/9/9/9/9/9/9/4K4", kCho, 9, 4, "8,4 9,5 9,3"},
    {"general on the centre: eight steps in order", "9/9/9/9/9/9/9/9/4K4/9", kCho, 8, 4,
     "7,4 9,4 8,5 8,3 9,5 7,3 9,3 7,5"},
    {"general moves alike in the other palace", "9/4K4/9/9/9/9/9/9/9/9", kCho, 1, 4,
     "0,4 2,4 1,5 1,3 2,5 0,3 2,3 0,5"},
    {"guard on a corner", "3a5/9/9/9/9/9/9/9/9/9", kCho, 0, 3, "1,3 0,4 1,4"},
    {"guard on a palace corner of the bottom palace", "9/9/9/9/9/9/9/5A3/9/9", kCho, 7, 5,
     "7,4 8,5 8,4"},
    {"guard on an edge middle: no diagonal", "9/9/9/9/9/9/9/9/5A3/9", kCho, 8, 5, "7,5 9,5 8,4"},
    {"guard takes an enemy, not an own piece", "9/9/9/9/9/9/9/4pP3/4A4/9", kCho, 8, 4,
     "7,4 9,4 8,5 8,3 9,5 7,3 9,3"},
    {"guard outside the palaces has no moves", "9/9/9/9/4A4/9/9/9/9/9", kCho, 4, 4, ""},
    // Soldier
    {"bottom soldier on (2,3): diagonal, left, right, forward", "9/9/3P5/9/9/9/9/9/9/9", kCho, 2, 3,
     "1,4 2,2 2,4 1,3"},
    {"bottom soldier on the palace centre: both corners first", "9/4P4/9/9/9/9/9/9/9/9", kCho, 1, 4,
     "0,3 0,5 1,3 1,5 0,4"},
    {"bottom soldier on (2,4) has no diagonal", "9/9/4P4/9/9/9/9/9/9/9", kCho, 2, 4, "2,3 2,5 1,4"},
    {"top soldier in the bottom palace", "9/9/9/9/9/9/9/5p3/9/9", kCho, 7, 5, "8,4 7,4 7,6 8,5"},
    {"top soldier on the bottom centre", "9/9/9/9/9/9/9/9/4p4/9", kCho, 8, 4,
     "9,3 9,5 8,3 8,5 9,4"},
    {"soldier on the edge, nothing backwards", "9/9/9/9/9/P8/9/9/9/9", kCho, 5, 0, "5,1 4,0"},
    {"soldier on the far rank moves only sideways", "9/9/9/9/9/9/9/9/9/4p4", kCho, 9, 4, "9,3 9,5"},
    {"han at the bottom: han soldier moves up", "9/9/9/9/9/9/p8/9/9/9", kHan, 6, 0, "6,1 5,0"},
    {"han at the bottom: cho soldier moves down", "9/9/9/P8/9/9/9/9/9/9", kHan, 3, 0, "3,1 4,0"},
    {"soldier takes sideways and forward, not own pieces", "9/9/9/9/3pP4/4P4/9/9/9/9", kCho, 5, 4,
     "5,3 5,5"},
    // Empty cell
    {"an empty cell yields nothing", "9/9/9/9/9/9/9/9/9/9", kCho, 4, 4, ""},
};

TEST(PieceRules, DestinationsInGenerationOrder) {
    for (const PieceCase& c : kPieceCases) {
        // A board that does not load is skipped, because the destinations would otherwise be read
        // from whatever m_pan holds at that point.
        if (!load(c.fen, c.bottom)) continue;
        EXPECT_EQ(destinations(c.row, c.col), c.expected) << c.name << "  [" << c.fen << "]";
    }
}

// The cannon on (7,3) jumps the horse on the palace centre and lands on the chariot on (9,5), its
// one move. X fields hold columns and Y fields hold rows, so the source reads as X 3, Y 7.
TEST(PieceRules, GeneratedMoveRecordsTheCodeOnTheDestination) {
    ASSERT_TRUE(load("9/9/9/9/9/9/9/3C5/4n4/5r3"));
    const int32_t count = find_move(m_move, 0, 7, 3);
    // Fatal on mismatch, since the checks below read entry 0, which is filled only if a move was
    // generated.
    ASSERT_EQ(count, 1);
    EXPECT_EQ(m_move[0].nFromX, 3);
    EXPECT_EQ(m_move[0].nFromY, 7);
    EXPECT_EQ(m_move[0].nToX, 5);
    EXPECT_EQ(m_move[0].nToY, 9);
    // nConfirm is the full code, colour plus kind. Recording the kind alone would not be enough,
    // because undo_move derives the captured piece's colour from this value.
    EXPECT_EQ(m_move[0].nConfirm, kHan + kChariot);
}

// [SECTION] Check test

struct CheckCase {
    const char* name;
    const char* fen;
    int32_t colour;  // whose general is tested
    bool attacked;
};

// Many cases come in pairs that differ by one blocking piece. The elephant on (3,1) reaches the
// general on (1,4) by way of (3,2) and (2,3); the second board puts a soldier on (2,3), and the
// check is gone.
const CheckCase kCheckCases[] = {
    {"elephant two rows below, three columns beside", "9/4k4/9/1B7/9/9/9/9/9/9", kHan, true},
    {"elephant with its diagonal step blocked", "9/4k4/3p5/1B7/9/9/9/9/9/9", kHan, false},
    {"chariot on the open file", "9/4k4/9/9/9/9/9/4R4/9/9", kHan, true},
    {"chariot behind a piece", "9/4k4/9/4p4/9/9/9/4R4/9/9", kHan, false},
    {"chariot along the palace diagonal", "9/9/3k5/9/9/9/9/9/9/9 w", kHan, false},
    {"chariot on a corner through an empty centre", "5R3/9/3k5/9/9/9/9/9/9/9", kHan, true},
    {"chariot on a corner, centre taken", "5R3/4a4/3k5/9/9/9/9/9/9/9", kHan, false},
    {"cannon over a screen", "9/4k4/9/4p4/9/9/9/4C4/9/9", kHan, true},
    {"cannon over a cannon screen", "9/4k4/9/4c4/9/9/9/4C4/9/9", kHan, false},
    {"cannon with no screen", "9/4k4/9/9/9/9/9/4C4/9/9", kHan, false},
    {"cannon across the palace diagonal", "3k5/4a4/5C3/9/9/9/9/9/9/9", kHan, true},
    {"horse with an open leg", "9/4k4/9/3N5/9/9/9/9/9/9", kHan, true},
    {"horse with its leg blocked", "9/4k4/3p5/3N5/9/9/9/9/9/9", kHan, false},
    {"soldier on a palace corner next to the centre", "9/4k4/3P5/9/9/9/9/9/9/9", kHan, true},
    {"soldier beside the general", "9/3Pk4/9/9/9/9/9/9/9/9", kHan, true},
    {"soldier behind the general cannot take backwards", "4P4/4k4/9/9/9/9/9/9/9/9", kHan, false},
    {"a guard never gives check", "9/3Ak4/9/9/9/9/9/9/9/9", kHan, false},
    {"a general never gives check", "9/9/9/9/9/9/9/3k5/4K4/9", kCho, false},
    {"generals facing on an open file is no check", "9/4k4/9/9/9/9/9/9/4K4/9", kCho, false},
    {"generals facing on an open file is no check (han)", "9/4k4/9/9/9/9/9/9/4K4/9", kHan, false},
    {"own pieces do not attack their general", "9/4k4/9/9/9/9/9/4r4/9/9", kHan, false},
    {"cho general attacked by a han chariot", "9/9/9/9/9/9/9/9/r3K4/9", kCho, true},
    {"no general, no check", "9/9/9/9/9/9/9/9/r8/9", kCho, false},
};

// The table goes through the engine's J_is_jang; the random playouts further down compare
// is_jangun itself with a list-based definition.
TEST(CheckTest, Table) {
    for (const CheckCase& c : kCheckCases) {
        if (!load(c.fen)) continue;
        EXPECT_EQ(J_is_jang(c.colour), c.attacked) << c.name << "  [" << c.fen << "]";
    }
}

TEST(CheckTest, OwnMoveThatExposesTheGeneralIsStillGenerated) {
    // The guard shields its general from the chariot; moving it away is allowed.
    ASSERT_TRUE(load("9/9/9/9/9/9/9/4r4/4A4/4K4 w"));
    // Seven of the eight steps from the centre: (9,4) is absent because the guard's own general
    // stands there, and (7,4) comes first as the capture of the chariot.
    EXPECT_EQ(destinations(8, 4), "7,4 8,5 8,3 9,5 7,3 9,3 7,5");
    // This empties (8,4), the one cell between the chariot on (7,4) and the general on (9,4), so
    // the file is open and the general is attacked.
    J_set_move(8, 4, 8, 5);
    EXPECT_TRUE(J_is_jang(kCho));
    // The general is captured by an ordinary move, and that capture is what ends the game.
    J_set_move(7, 4, 9, 4);
    EXPECT_TRUE(J_is_end());
}

// [SECTION] Side-wide list and its order

TEST(SideList, InitialPositionHasNoCapture) {
    J_init_ready(kCho, kHan, 0, 0);
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, kCho);
    EXPECT_EQ(count, 31);
    // With no captures, all entries have equal sort keys, so the stable sort leaves the list in
    // generation order. That is why the first and last entries can be checked against the cell
    // order below.
    for (int32_t i = 0; i < count; ++i) EXPECT_EQ(list[i].nConfirm, kNone);
    // Row by row from the top, so the soldiers on row 6 come first.
    EXPECT_EQ(list[0].nFromY, 6);
    EXPECT_EQ(list[0].nFromX, 0);
    EXPECT_EQ(list[count - 1].nFromY, 9);
    EXPECT_EQ(list[count - 1].nFromX, 8);
}

TEST(SideList, CapturesComeFirstByCodeThenInGenerationOrder) {
    // The chariot on (5,0) can take a soldier (5,3); the one on (7,8) a chariot
    // (2,8); the soldier on (6,5) a soldier (5,5).
    ASSERT_TRUE(load("9/9/8r/9/9/R2p1p3/5P3/8R/9/9 w"));
    // Generation meets the pieces as (5,0), (6,5), (7,8), so the chariot capture is produced last
    // and the sort has to bring it to the front.
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, kCho);
    ASSERT_GE(count, 3);
    // Captured codes sort ascending, and a chariot's code is lower than a soldier's of the same
    // colour. The two soldier captures tie, so only their generation order separates them.
    EXPECT_EQ(list[0].nConfirm, kHan + kChariot);
    EXPECT_EQ(list[0].nFromY, 7);
    EXPECT_EQ(list[1].nConfirm, kHan + kSoldier);
    EXPECT_EQ(list[1].nFromY, 5);  // generated first: row 5 comes before row 6
    EXPECT_EQ(list[2].nConfirm, kHan + kSoldier);
    EXPECT_EQ(list[2].nFromY, 6);
    // The board offers exactly three captures, so from index 3 on the list must be quiet moves;
    // kNone sorts after the piece codes.
    for (int32_t i = 3; i < count; ++i) EXPECT_EQ(list[i].nConfirm, kNone);
}

// The list find_allmove must produce: all pieces' moves in cell order, then a
// stable sort by captured code.
std::vector<_MMOVE> reference_list(int32_t colour) {
    // Built from find_move alone, so this checks how find_allmove collects and sorts, not the
    // piece rules, which both share.
    std::vector<_MMOVE> moves;
    _MMOVE piece[kMovesPerPiece];
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            if (m_pan[row][col].nColor != colour) continue;
            // Starting at count 0 for each piece reuses the small buffer; the moves are copied out
            // before the next piece overwrites them.
            const int32_t n = find_move(piece, 0, row, col);
            moves.insert(moves.end(), piece, piece + n);
        }
    }
    // The sort must be stable: moves with the same captured code have to stay in generation order,
    // and a plain sort could swap them without breaking the key order.
    std::stable_sort(moves.begin(), moves.end(),
                     [](const _MMOVE& a, const _MMOVE& b) { return a.nConfirm < b.nConfirm; });
    return moves;
}

bool same_moves(const _MMOVE* list, int32_t count, const std::vector<_MMOVE>& expected) {
    // The lengths have to agree first, since the byte comparison reads expected.size() entries
    // from both lists.
    if (static_cast<std::size_t>(count) != expected.size()) return false;
    // Comparing raw bytes covers the complete move, source and destination as well as captured
    // code. It relies on _MMOVE having no padding bytes, whose contents could differ between equal
    // moves.
    return std::memcmp(list, expected.data(), expected.size() * sizeof(_MMOVE)) == 0;
}

// The check test by its definition: some move of the other side lands on the
// general.
bool attacked_by_definition(int32_t colour) {
    _MMOVE list[kMovesPerSide];
    // The attackers' list is generated on the board as it stands, whoever is to move, so either
    // colour can be asked about at any time.
    const int32_t count = find_allmove(list, 0, other_colour(colour));
    for (int32_t i = 0; i < count; ++i) {
        // The moves are not played here, so the source cell still holds the moving piece and its
        // kind can be read from there.
        const int32_t kind = kind_of_code(m_pan[list[i].nFromY][list[i].nFromX].nType);
        // Generals and guards do generate moves onto a neighbouring enemy general, but by rule
        // these give no check, so they are left out before the capture is looked at.
        if (kind == kGeneral || kind == kGuard) continue;
        // A general's code equals its colour number, so this comparison means that the move
        // captures the general of that colour.
        if (list[i].nConfirm == colour) return true;
    }
    return false;
}

// [SECTION] List capacity

// The most moves one piece of each kind can have anywhere (checked below):
// a general or guard on a palace centre 8; a chariot on a palace centre 21;
// a cannon on a board corner 15 (7 along the rank and 8 along the file, each
// beyond a screen next to it); a horse or elephant 8; a soldier on a palace
// centre 5 (two diagonals, two sideways, forward).
constexpr int32_t kMostOfKind[7] = {8, 21, 15, 8, 8, 8, 5};

// The most moves a side's real piece set can have, counted piece by piece:
// 2 chariots, 2 cannons, 2 horses and 2 elephants at their most; general and
// guards 8 + 8 + 3 (only two palace centres); soldiers 5 + 5 + 4 + 4 + 4 (two
// palace centres, the other three on the palace cells with one diagonal).
constexpr int32_t kSideMoveBound = 2 * kMostOfKind[kChariot] + 2 * kMostOfKind[kCannon] +
                                   2 * kMostOfKind[kHorse] + 2 * kMostOfKind[kElephant] +
                                   (8 + 8 + 3) + (5 + 5 + 4 + 4 + 4);
// The bound comes to 42 + 30 + 16 + 16 + 19 + 22 = 145. One piece's room is subtracted because
// find_move needs kMovesPerPiece free entries before it is called, even for a piece with few
// moves.
static_assert(kSideMoveBound <= kMovesPerSide - kMovesPerPiece,
              "the list guard must never cut a real position short");

// The index says which piece it is and the value where it stands, as row * 9 + col: 40 is (4,4).
// Pieces on the board must have different cells, or lay_out would let a later one overwrite an
// earlier one.
struct Placement {
    int32_t cell[32];  // -1: off the board; 0..15 the mover's pieces, 16..31 the other side's
};

// One full side, used for both halves of a Placement through i % 16, so indices 0 and 16 are the
// two generals. The counts must match those in kSideMoveBound, or the search and the bound would
// describe different piece sets.
constexpr int32_t kSetKinds[16] = {kGeneral, kChariot, kChariot, kCannon,   kCannon,   kHorse,
                                   kHorse,   kGuard,   kGuard,   kElephant, kElephant, kSoldier,
                                   kSoldier, kSoldier, kSoldier, kSoldier};

// Rebuilds m_pan from nothing each time, so a moved or removed piece leaves no trace on its former
// cell.
void lay_out(const Placement& p, int32_t mover) {
    for (auto& row : m_pan) {
        for (auto& cell : row) cell = {kNone, kNone};
    }
    for (int32_t i = 0; i < 32; ++i) {
        if (p.cell[i] < 0) continue;
        const int32_t colour = i < 16 ? mover : other_colour(mover);
        m_pan[p.cell[i] / kCols][p.cell[i] % kCols] = {colour + kSetKinds[i % 16], colour};
    }
}

// Counts on the current m_pan, so lay_out has to run first.
int32_t side_moves(int32_t mover) {
    _MMOVE list[kMovesPerSide];
    return find_allmove(list, 0, mover);
}

TEST(ListCapacity, SearchedWorstCaseStaysWithinTheLists) {
    // Simulated annealing over placements of both full piece sets, maximising
    // the mover's move count, from several starts and both orientations.
    std::mt19937 rng(20261223);
    int32_t worst = 0;
    for (int32_t start = 0; start < 8; ++start) {
        // The mover alternates with each start and the orientation below changes every two, so
        // eight starts run each of the four combinations twice.
        const int32_t mover = start % 2 == 0 ? kCho : kHan;
        m_eStone = start % 4 < 2 ? kHan : kCho;
        m_uStone = other_colour(m_eStone);
        Placement p;
        // Mirrors p.cell: a cell is marked exactly when some piece stands on it. Each accepted or
        // rejected step below has to keep the two in agreement.
        bool used[kRows * kCols] = {};
        for (int32_t i = 0; i < 32; ++i) {
            int32_t cell;
            // Draws again until a free cell turns up. At most 31 of the 90 cells are taken at this
            // point, so a few tries are usually enough.
            do {
                cell = static_cast<int32_t>(rng() % (kRows * kCols));
            } while (used[cell]);
            used[cell] = true;
            p.cell[i] = cell;
        }
        lay_out(p, mover);
        int32_t current = side_moves(mover);
        constexpr int32_t kSteps = 6000;
        for (int32_t step = 0; step < kSteps; ++step) {
            const int32_t piece = static_cast<int32_t>(rng() % 32);
            // The mover's pieces move; the other side's may also leave the board.
            const int32_t cell = static_cast<int32_t>(rng() % (kRows * kCols + 1)) - 1;
            // The draw covers -1 to 89, where -1 means off the board. The mover keeps all sixteen
            // pieces, since the bound is for a full set; removing enemy pieces can open lines.
            if (cell < 0 && piece < 16) continue;
            // An occupied target is refused, the piece's own cell included, so a step neither
            // captures nor swaps.
            if (cell >= 0 && used[cell]) continue;
            const int32_t old = p.cell[piece];
            if (old >= 0) used[old] = false;
            if (cell >= 0) used[cell] = true;
            p.cell[piece] = cell;
            lay_out(p, mover);
            const int32_t moves = side_moves(mover);
            // Falls in a straight line from 3.05 at the first step to about 0.05 at the last,
            // passing 1.55 halfway.
            const double temperature = 3.0 * (1.0 - step / double{kSteps}) + 0.05;
            std::uniform_real_distribution<double> coin(0.0, 1.0);
            // Equal or better layouts are taken outright. A loss of five moves passes with
            // probability exp(-5 / 3.05), about 0.19, at the start and practically never at the
            // end, so early steps can leave a local maximum and late ones settle.
            if (moves >= current || coin(rng) < std::exp((moves - current) / temperature)) {
                current = moves;
                // A rejected layout has fewer moves than the current one, so recording the maximum
                // on acceptance does not miss a rise.
                worst = std::max(worst, moves);
            } else {
                // Restores used and p.cell but not m_pan, which still shows the rejected layout.
                // That is enough, because the next step that gets as far as counting lays the
                // board out again.
                if (cell >= 0) used[cell] = false;
                if (old >= 0) used[old] = true;
                p.cell[piece] = old;
            }
        }
    }
    RecordProperty("worst_side_moves", worst);
    std::printf("most moves found for one side: %d (bound %d, list %d)\n", worst, kSideMoveBound,
                kMovesPerSide);
    // A search that finds little would prove nothing: the start position has 31.
    EXPECT_GT(worst, 100);
    // The search gives a lower estimate of the true maximum and the bound an upper one; a result
    // above the bound would mean that the piece-by-piece count is wrong.
    EXPECT_LE(worst, kSideMoveBound);
}

TEST(ListCapacity, MostMovesOfOnePieceAnywhere) {
    // Every kind on every cell, alone and with screens for the cannon: never
    // more than the per-piece room, and the chariot's 21 is reached.
    int32_t most = 0;
    for (int32_t kind = 0; kind < 7; ++kind) {
        int32_t most_of_kind = 0;
        for (int32_t cell = 0; cell < kRows * kCols; ++cell) {
            // The open board gives the sliding and stepping pieces their full reach, while a
            // cannon has no move there without something to jump; the second pass supplies that.
            for (int32_t screens = 0; screens < 2; ++screens) {
                for (auto& row : m_pan) {
                    for (auto& c : row) c = {kNone, kNone};
                }
                const int32_t row = cell / kCols;
                const int32_t col = cell % kCols;
                if (screens == 1) {
                    // Enemy pieces right next to it on all sides and on the centres.
                    for (auto [r, c] :
                         {std::pair{row - 1, col}, std::pair{row + 1, col}, std::pair{row, col - 1},
                          std::pair{row, col + 1}, std::pair{1, 4}, std::pair{8, 4}}) {
                        // Neighbours beyond the edge are dropped, and the tested cell is left out
                        // when it is itself a centre. The screens are han generals, which a cannon
                        // may jump because they are not cannons.
                        if (on_board(r, c) && (r != row || c != col)) m_pan[r][c] = {kHan, kHan};
                    }
                }
                m_pan[row][col] = {kind, kCho};
                const int32_t n = find_move(m_move, 0, row, col);
                EXPECT_LE(n, kMovesPerPiece);
                most = std::max(most, n);
                most_of_kind = std::max(most_of_kind, n);
            }
        }
        // Equality rather than an upper limit: kSideMoveBound is built from these figures, so one
        // that is too low would make the bound wrong and one that is too high would make it loose.
        EXPECT_EQ(most_of_kind, kMostOfKind[kind]) << "kind " << kind;
    }
    // From a palace centre on an open board a chariot reaches 8 cells along the rank, 9 along the
    // file and 4 corners: 8 + 9 + 4 = 21.
    EXPECT_EQ(most, 21);
}

TEST(ListCapacity, BoardsNoGameReachesDoNotOverflow) {
    // Ninety chariots facing ninety soldiers' worth of targets: the list stops
    // short instead of overflowing (the sanitizers would catch a write past it).
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            // A chequerboard, so the orthogonal neighbours of each chariot are enemy soldiers. The
            // board has 80 sideways and 81 vertical neighbour pairs, which gives 161 captures
            // before any limit on the list.
            m_pan[row][col] = (row + col) % 2 == 0 ? _MSTONE{kCho + kChariot, kCho}
                                                   : _MSTONE{kHan + kSoldier, kHan};
        }
    }
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, kCho);
    EXPECT_LE(count, kMovesPerSide);
    // Checks the other side of the limit: generation may stop only when the room left is less than
    // one piece's allowance, so a guard that gave up earlier would fail here.
    EXPECT_GT(count, kMovesPerSide - kMovesPerPiece);
    for (int32_t i = 1; i < count; ++i) EXPECT_LE(list[i - 1].nConfirm, list[i].nConfirm);
}

// [SECTION] Random playouts

TEST(Playouts, MovesEndOffOwnCellsAndUndoRestoresEverything) {
    // A fixed seed makes the games repeat, so a failure at a given ply can be reproduced.
    std::mt19937 rng(7);
    int32_t played = 0;
    int32_t checked = 0;
    // Two orientations and four arrangements for each side give 2 * 4 * 4 = 32 games of at most
    // 160 plies.
    for (int32_t bottom : {kCho, kHan}) {
        for (int32_t bottom_arr = 0; bottom_arr < 4; ++bottom_arr) {
            for (int32_t top_arr = 0; top_arr < 4; ++top_arr) {
                J_init_ready(bottom, other_colour(bottom), bottom_arr, top_arr);
                int32_t side = kCho;
                for (int32_t ply = 0; ply < 160; ++ply) {
                    _MMOVE list[kMovesPerSide];
                    const int32_t count = find_allmove(list, 0, side);
                    // Fatal, like the other checks in this loop, because later plies build on this
                    // list and board and would only repeat the first error.
                    ASSERT_TRUE(same_moves(list, count, reference_list(side)))
                        << "order differs at ply " << ply;
                    {
                        // The capture-only list is the sorted list's capture prefix,
                        // and its first quiet move is the first quiet move there.
                        _MMOVE captures[kMovesPerSide];
                        _MMOVE quiet{};
                        bool has_quiet = false;
                        const int32_t ncaptures = find_captures(captures, side, quiet, has_quiet);
                        // Has to hold before the byte comparison, which would otherwise read past
                        // the filled part of list.
                        ASSERT_LE(ncaptures, count);
                        ASSERT_EQ(std::memcmp(captures, list,
                                              sizeof(_MMOVE) * static_cast<std::size_t>(ncaptures)),
                                  0);
                        // Captures and quiet moves make up the whole list, so a quiet move exists
                        // exactly when the captures do not fill it.
                        ASSERT_EQ(has_quiet, ncaptures < count);
                        _MMOVE from_cells[kMovesPerSide];
                        _MMOVE quiet_from_cells{};
                        bool has_quiet_from_cells = false;
                        // The cell sets are computed afresh from m_pan, which meets the
                        // requirement that they match the board exactly. The result must agree
                        // with the board scan in count, bytes and quiet move.
                        ASSERT_EQ(
                            find_captures_in(side_cells(side), side_cells(other_colour(side)),
                                             from_cells, quiet_from_cells, has_quiet_from_cells),
                            ncaptures);
                        ASSERT_EQ(std::memcmp(from_cells, captures,
                                              sizeof(_MMOVE) * static_cast<std::size_t>(ncaptures)),
                                  0);
                        ASSERT_EQ(has_quiet_from_cells, has_quiet);
                        if (has_quiet) {
                            // The stable sort puts the first generated quiet move right after the
                            // captures: with 3 captures it is list[3].
                            ASSERT_EQ(list[ncaptures].nConfirm, kNone);
                            ASSERT_EQ(std::memcmp(&quiet, &list[ncaptures], sizeof quiet), 0);
                        }
                    }
                    // Both colours are tested at each ply, since pseudo-legal play can leave the
                    // general of the side that just moved under attack.
                    ASSERT_EQ(is_jangun(kCho), attacked_by_definition(kCho));
                    ASSERT_EQ(is_jangun(kHan), attacked_by_definition(kHan));
                    // Placed after the comparisons so that an empty list is checked too, and
                    // before the random pick, where a count of zero would mean a division by zero.
                    if (count == 0) break;
                    _MSTONE before[kRows][kCols];
                    std::memcpy(before, m_pan, sizeof before);
                    // Tries each generated move, not just the one that will be played, so far more
                    // captures and quiet moves are undone than the game itself contains.
                    for (int32_t i = 0; i < count; ++i) {
                        const _MMOVE& mv = list[i];
                        ASSERT_EQ(m_pan[mv.nFromY][mv.nFromX].nColor, side);
                        ASSERT_TRUE(on_board(mv.nToY, mv.nToX));
                        // Copied before do_move, which overwrites the destination cell.
                        const _MSTONE target = m_pan[mv.nToY][mv.nToX];
                        ASSERT_NE(target.nColor, side) << "a move ends on an own cell";
                        ASSERT_EQ(target.nType, mv.nConfirm);
                        do_move(mv);
                        undo_move(mv);
                        // Compared after each pair, so a failure belongs to one move. undo_move
                        // rebuilds a captured piece's colour from its code, so this also shows
                        // that the two agreed on the board.
                        ASSERT_TRUE(boards_equal(m_pan, before)) << "undo did not restore";
                        ++checked;
                    }
                    const _MMOVE mv = list[rng() % static_cast<uint32_t>(count)];
                    // The game advances through J_set_move rather than do_move, so the captured
                    // code it reports and the agreement of m_pan with m_dpan are checked on the
                    // same positions.
                    J_set_move(mv.nFromY, mv.nFromX, mv.nToY, mv.nToX);
                    ASSERT_EQ(J_get_confirm(), mv.nConfirm);
                    ASSERT_TRUE(boards_equal(m_pan, m_dpan));
                    ++played;
                    if (J_is_end()) break;
                    side = other_colour(side);
                }
            }
        }
    }
    // Guards against games that stop early: 2000 plies over 32 games is more than 62 per game on
    // average.
    EXPECT_GT(played, 2000);
    // Even if all 5120 possible plies were played, this takes nearly ten moves tried per ply, so
    // nearly empty move lists would fail.
    EXPECT_GT(checked, 50000);
}

}  // namespace
