#include "engine/Perft.h"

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

uint64_t legal_from_generals(int32_t depth, int32_t colour_to_move, GeneralCells& generals) {
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, colour_to_move);
    const int32_t next = other_colour(colour_to_move);
    const int32_t me = colour_to_move == kHan ? 1 : 0;
    uint64_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        const _MMOVE& mv = list[i];
        const bool general_moves = mv.nFromY == generals.row[me] && mv.nFromX == generals.col[me];
        const int32_t row = general_moves ? mv.nToY : generals.row[me];
        const int32_t col = general_moves ? mv.nToX : generals.col[me];
        do_move(mv);
        if (!general_attacked(row, col, colour_to_move)) {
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
