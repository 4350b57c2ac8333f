// Helpers shared by the engine's tests: set a position from a FEN and read
// generated moves back as compact text ("row,col row,col ...").
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <random>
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

// Puts a random part of both sides' pieces (each with probability 0.7) on
// random cells of an empty board, not only where a game could bring them:
// the rules are the same anywhere.
inline void random_board(std::mt19937& rng, int32_t bottom) {
    constexpr int32_t kPieceCounts[7] = {1, 2, 2, 2, 2, 2, 5};
    Position empty;
    for (auto& row : empty.board) {
        for (_MSTONE& cell : row) cell = {kNone, kNone};
    }
    load_position(empty, bottom);
    std::uniform_int_distribution<int32_t> cell(0, kRows * kCols - 1);
    std::bernoulli_distribution present(0.7);
    for (int32_t colour : {kCho, kHan}) {
        for (int32_t kind = 0; kind < 7; ++kind) {
            for (int32_t n = 0; n < kPieceCounts[kind]; ++n) {
                if (!present(rng)) continue;
                int32_t at = cell(rng);
                while (m_pan[at / kCols][at % kCols].nType != kNone) at = cell(rng);
                m_pan[at / kCols][at % kCols] = {colour + kind, colour};
            }
        }
    }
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
