// Where the cells of a Janggi board lie in the board node's own coordinates
// (origin at the board image's lower-left corner, y up), and which cell a touch
// on the board falls into. Every screen that draws a board (play, replay) uses
// these, so a piece is always centred on its crossing.
#pragma once

#include <cmath>

#include "engine/EngineTypes.h"

namespace play {

// The board sprite's lower-left corner in the board layer.
inline constexpr float kBoardX = 4.0f;
inline constexpr float kBoardY = 278.0f;
// Cell pitch and the centre of cell (row 0, col 0) / (row 9, col 0).
inline constexpr float kCellWidth = 81.0f;
inline constexpr float kCellHeight = 86.0f;
inline constexpr float kFirstColX = 32.0f;
inline constexpr float kTopRowY = 820.0f;

inline constexpr float cellX(int col) { return kFirstColX + kCellWidth * static_cast<float>(col); }
inline constexpr float cellY(int row) { return kTopRowY - kCellHeight * static_cast<float>(row); }

struct Cell {
    int row = -1;
    int col = -1;
};

// The cell a point of the board node falls into: column c covers x from
// 81c - 8 up to 81c + 73, row r covers y from 3 + 86(9 - r) up to 3 + 86(10 - r),
// each band centred on its cell. False outside the 9 x 10 grid.
inline bool cellAt(float x, float y, Cell& out) {
    const double cx = std::trunc((static_cast<double>(x) + 8.0) / 81.0);
    const double ry = std::trunc((static_cast<double>(y) - 3.0) / 86.0);
    // trunc() sends -0.9 to 0, so the bands below zero are refused here.
    if (x + 8.0f < 0.0f || y - 3.0f < 0.0f) return false;
    const int col = static_cast<int>(cx);
    const int row = 9 - static_cast<int>(ry);
    if (!on_board(row, col)) return false;
    out = {row, col};
    return true;
}

}  // namespace play
