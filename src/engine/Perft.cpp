#include "engine/Perft.h"

#include <initializer_list>

#include "engine/MoveGen.h"

namespace janggi {

namespace {

inline bool takes_general(const _MMOVE& mv) {
    return mv.nConfirm == kCho + kGeneral || mv.nConfirm == kHan + kGeneral;
}

}  // namespace

uint64_t perft(int32_t depth, int32_t colour_to_move) {
    if (depth <= 0) return 1;
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, colour_to_move);
    if (depth == 1) return static_cast<uint64_t>(count);
    const int32_t next = other_colour(colour_to_move);
    uint64_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (takes_general(list[i])) continue;
        do_move(list[i]);
        total += perft(depth - 1, next);
        undo_move(list[i]);
    }
    return total;
}

namespace {

// Legal counting on a board with one general a side and no empty cell owned
// by a side: the generals' cells are followed through the moves, and the
// check test looks outwards from the mover's general.
struct GeneralCells {
    int32_t row[2];
    int32_t col[2];
};

// The cells where a move of another piece can change whether the general
// on a cell is attacked, given that it is not attacked now. Leaving a cell of
// its row, column or palace can open a chariot's line or leave a cannon a
// single screen; arriving on one can give a cannon its screen (or replace a
// cannon screen by another piece); leaving a cell diagonally one or two
// steps away can free a horse's or an elephant's step. Soldiers need no
// cell: nothing stands between them and the general.
struct Sensitive {
    uint64_t from[kRows * kCols][2];
    uint64_t to[kRows * kCols][2];
};

constexpr void mark(uint64_t (&bits)[2], int32_t row, int32_t col) {
    if (!on_board(row, col)) return;
    const int32_t i = row * kCols + col;
    bits[i >> 6] |= uint64_t{1} << (i & 63);
}

constexpr Sensitive build_sensitive() {
    Sensitive s{};
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            auto& to = s.to[row * kCols + col];
            for (int32_t c = 0; c < kCols; ++c) mark(to, row, c);
            for (int32_t r = 0; r < kRows; ++r) mark(to, r, col);
            const int32_t top = col < 3 || col > 5 ? -1 : row <= 2 ? 0 : row >= 7 ? 7 : -1;
            if (top >= 0) {
                for (int32_t r = top; r < top + 3; ++r) {
                    for (int32_t c = 3; c <= 5; ++c) mark(to, r, c);
                }
            }
            auto& from = s.from[row * kCols + col];
            from[0] = to[0];
            from[1] = to[1];
            for (int32_t d : {1, 2}) {
                mark(from, row - d, col - d);
                mark(from, row - d, col + d);
                mark(from, row + d, col - d);
                mark(from, row + d, col + d);
            }
        }
    }
    return s;
}

constexpr Sensitive kSensitive = build_sensitive();

inline bool has_cell(const uint64_t (&bits)[2], int32_t row, int32_t col) {
    const int32_t i = row * kCols + col;
    return (bits[i >> 6] >> (i & 63) & 1) != 0;
}

uint64_t legal_from_generals(int32_t depth, int32_t colour_to_move, GeneralCells& generals) {
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, colour_to_move);
    const int32_t next = other_colour(colour_to_move);
    const int32_t me = colour_to_move == kHan ? 1 : 0;
    const int32_t general = generals.row[me] * kCols + generals.col[me];
    // Not in check now: only moves that touch the general's lines or steps
    // need the test.
    const bool in_check = general_attacked(generals.row[me], generals.col[me], colour_to_move);
    uint64_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        const _MMOVE& mv = list[i];
        const bool general_moves = mv.nFromY == generals.row[me] && mv.nFromX == generals.col[me];
        const bool needs_test = in_check || general_moves ||
                                has_cell(kSensitive.from[general], mv.nFromY, mv.nFromX) ||
                                has_cell(kSensitive.to[general], mv.nToY, mv.nToX);
        if (depth == 1 && !needs_test) {
            ++total;
            continue;
        }
        const int32_t row = general_moves ? mv.nToY : generals.row[me];
        const int32_t col = general_moves ? mv.nToX : generals.col[me];
        do_move(mv);
        if (!needs_test || !general_attacked(row, col, colour_to_move)) {
            if (depth == 1) {
                ++total;
            } else if (!takes_general(mv)) {
                const GeneralCells before = generals;
                generals.row[me] = row;
                generals.col[me] = col;
                total += legal_from_generals(depth - 1, next, generals);
                generals = before;
            }
        }
        undo_move(mv);
    }
    return total;
}

// The generals' cells when the board allows legal_from_generals.
bool find_generals(GeneralCells& generals) {
    int32_t found[2] = {0, 0};
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            const _MSTONE& cell = m_pan[row][col];
            if (cell.nType == kNone) {
                if (cell.nColor != kNone) return false;
                continue;
            }
            if (cell.nType < 0 || cell.nType > kNone) return false;
            if (cell.nColor != colour_of_code(cell.nType)) return false;
            if (kind_of_code(cell.nType) != kGeneral) continue;
            const int32_t side = cell.nType == kHan ? 1 : 0;
            ++found[side];
            generals.row[side] = row;
            generals.col[side] = col;
        }
    }
    return found[0] == 1 && found[1] == 1;
}

uint64_t legal_by_full_test(int32_t depth, int32_t colour_to_move) {
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, colour_to_move);
    const int32_t next = other_colour(colour_to_move);
    uint64_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        do_move(list[i]);
        if (!is_jangun(colour_to_move)) {
            if (depth == 1) {
                ++total;
            } else if (!takes_general(list[i])) {
                total += legal_by_full_test(depth - 1, next);
            }
        }
        undo_move(list[i]);
    }
    return total;
}

}  // namespace

uint64_t perft_legal(int32_t depth, int32_t colour_to_move) {
    if (depth <= 0) return 1;
    GeneralCells generals{};
    if (find_generals(generals)) return legal_from_generals(depth, colour_to_move, generals);
    return legal_by_full_test(depth, colour_to_move);
}

}  // namespace janggi
