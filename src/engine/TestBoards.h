// Helpers shared by the engine's tests: set a position from a FEN and read
// generated moves back as compact text ("row,col row,col ...").
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Fen.h"

namespace janggi::testing {

// Loads the position; a FEN that does not parse fails the current test and
// leaves the engine as it was.
inline bool load(std::string_view fen, int32_t bottom = kCho) {
    Position position;
    std::string error;
    if (!parse_fen(fen, position, error)) {
        ADD_FAILURE() << "bad test FEN " << fen << ": " << error;
        return false;
    }
    load_position(position, bottom);
    return true;
}

// Destinations of the piece on (row, col) of the search board, in order.
inline std::string destinations(int32_t row, int32_t col) {
    int32_t rows[kMovesPerPiece];
    int32_t cols[kMovesPerPiece];
    const int32_t count = J_find_point(rows, cols, row, col);
    std::string text;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) text += ' ';
        text += std::to_string(rows[i]) + ',' + std::to_string(cols[i]);
    }
    return text;
}

inline bool boards_equal(const _MSTONE (&a)[kRows][kCols], const _MSTONE (&b)[kRows][kCols]) {
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            if (a[row][col].nType != b[row][col].nType ||
                a[row][col].nColor != b[row][col].nColor) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace janggi::testing
