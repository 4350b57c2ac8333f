// The vocabulary every part of the Janggi engine shares: the cell and move
// records, piece and colour codes, board size and move-list capacities.
//
// Coordinates: row 0..9 from the far edge of the screen, column 0..8 from the
// left as the bottom player sees it. Piece code = colour base + kind; the
// colour base is 0 for cho (moves first) and 7 for han; 14 is "no piece".
#pragma once

#include <cstdint>

// One board cell. An empty cell is {14, 14}. While the horses and elephants
// are not placed yet, their back-rank cells hold {14, side colour}: empty for
// movement, but owned by that side for the own-cell test.
struct _MSTONE {
    int32_t nType;
    int32_t nColor;
};

// One move, column before row. nConfirm is the code that stood on the
// destination before the move (14 when it was empty).
struct _MMOVE {
    int32_t nFromX;
    int32_t nFromY;
    int32_t nToX;
    int32_t nToY;
    int32_t nConfirm;
};

inline constexpr int32_t kRows = 10;
inline constexpr int32_t kCols = 9;

inline constexpr int32_t kCho = 0;
inline constexpr int32_t kHan = 7;
inline constexpr int32_t kNone = 14;

// Piece kinds; a piece code is colour + kind.
inline constexpr int32_t kGeneral = 0;
inline constexpr int32_t kChariot = 1;
inline constexpr int32_t kCannon = 2;
inline constexpr int32_t kHorse = 3;
inline constexpr int32_t kGuard = 4;
inline constexpr int32_t kElephant = 5;
inline constexpr int32_t kSoldier = 6;

// Room in the destination list of one piece. The most any piece can have is
// 21 (a chariot on a palace centre of an open board).
inline constexpr int32_t kMovesPerPiece = 32;

// Room in one side-wide move list. A side has at most 2 chariots, 2 cannons,
// 2 horses, 2 elephants, 2 guards, 1 general and 5 soldiers; the best
// placement found by the capacity test of the move generator stays far below
// this, and the generator stops adding pieces before a list could overflow
// even on boards no game can reach (see find_allmove).
inline constexpr int32_t kMovesPerSide = 192;

// One side-wide list per search depth (the root uses the last slot).
inline constexpr int32_t kDepthSlots = 10;

[[nodiscard]] constexpr int32_t colour_of_code(int32_t code) {
    return code == kNone ? kNone : (code < 7 ? kCho : kHan);
}
[[nodiscard]] constexpr int32_t kind_of_code(int32_t code) { return code % 7; }
[[nodiscard]] constexpr int32_t other_colour(int32_t colour) {
    return colour == kCho ? kHan : kCho;
}
[[nodiscard]] constexpr bool on_board(int32_t row, int32_t col) {
    return row >= 0 && row < kRows && col >= 0 && col < kCols;
}
