// The search's second view of the search board: where each kind of piece
// stands and which cells are taken, as bit sets kept up to date while the
// search makes and takes back moves. From them it lists a side's captures in
// exactly the order find_captures gives (captured code, then generation
// order) and tells whether the side has any quiet move, without visiting the
// side's pieces one by one through the general move generator.
//
// Only for a plain board (no empty cell owned by a side) with no more pieces
// of a kind than a side starts with, as every game position is: usable()
// says so. It belongs to
// the thread that owns m_pan, like the search.
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"

namespace janggi {

// Bit row * 9 + col of a cell.
__extension__ typedef unsigned __int128 CellBits;

// The bit of each cell, looked up: a variable shift of 128 bits costs more.
struct CellBitTable {
    CellBits of[kRows * kCols];
};
constexpr CellBitTable build_cell_bits() {
    CellBitTable t{};
    for (int32_t i = 0; i < kRows * kCols; ++i) t.of[i] = CellBits{1} << i;
    return t;
}
inline constexpr CellBitTable kCellBits = build_cell_bits();

class SearchBoard {
  public:
    // Reads m_pan.
    void load();
    // Can the board be searched through this view (see above)?
    [[nodiscard]] bool usable() const { return usable_; }
    // After do_move of the move on m_pan, and after undo_move of it.
    void made(const _MMOVE& mv, int32_t mover_code) {
        const int32_t from = mv.nFromY * kCols + mv.nFromX;
        const int32_t to = mv.nToY * kCols + mv.nToX;
        const CellBits both = kCellBits.of[from] | kCellBits.of[to];
        if (kKeepsBits[mover_code]) code_[mover_code] ^= both;
        side_[mover_code < kHan ? 0 : 1] ^= both;
        if (mv.nConfirm != kNone) {
            if (kKeepsBits[mv.nConfirm]) code_[mv.nConfirm] ^= kCellBits.of[to];
            side_[mv.nConfirm < kHan ? 0 : 1] ^= kCellBits.of[to];
            // The taken piece leaves its list; the list's last takes its slot.
            const int32_t last = --count_[mv.nConfirm];
            const uint8_t moved = at_[mv.nConfirm][last];
            at_[mv.nConfirm][slot_[to]] = moved;
            slot_[moved] = slot_[to];
        }
        at_[mover_code][slot_[from]] = static_cast<uint8_t>(to);
        slot_[to] = slot_[from];
        const int32_t me = mover_code < kHan ? 0 : 1;
        flip(me, mv.nFromY, mv.nFromX);
        flip(me, mv.nToY, mv.nToX);
        if (mv.nConfirm != kNone) flip(1 - me, mv.nToY, mv.nToX);
    }
    void taken_back(const _MMOVE& mv, int32_t mover_code) {
        const int32_t from = mv.nFromY * kCols + mv.nFromX;
        const int32_t to = mv.nToY * kCols + mv.nToX;
        const CellBits both = kCellBits.of[from] | kCellBits.of[to];
        if (kKeepsBits[mover_code]) code_[mover_code] ^= both;
        side_[mover_code < kHan ? 0 : 1] ^= both;
        at_[mover_code][slot_[to]] = static_cast<uint8_t>(from);
        slot_[from] = slot_[to];
        const int32_t me = mover_code < kHan ? 0 : 1;
        flip(me, mv.nToY, mv.nToX);
        flip(me, mv.nFromY, mv.nFromX);
        if (mv.nConfirm != kNone) {
            flip(1 - me, mv.nToY, mv.nToX);
            if (kKeepsBits[mv.nConfirm]) code_[mv.nConfirm] ^= kCellBits.of[to];
            side_[mv.nConfirm < kHan ? 0 : 1] ^= kCellBits.of[to];
            // Back at the end of its list: the order within a list is free.
            const int32_t slot = count_[mv.nConfirm]++;
            at_[mv.nConfirm][slot] = static_cast<uint8_t>(to);
            slot_[to] = static_cast<uint8_t>(slot);
        }
    }
    // The colour's captures, sorted as find_captures sorts them; returns the
    // count. list needs room for kMovesPerSide moves.
    int32_t captures(int32_t colour, _MMOVE* list) const;
    // Can the colour capture a general of the other colour?
    [[nodiscard]] bool takes_general(int32_t colour) const;
    // find_allmove's list for the colour: the captures, then the quiet moves
    // in generation order.
    int32_t all_moves(int32_t colour, _MMOVE* list) const;
    // Has the colour a move onto an empty cell?
    [[nodiscard]] bool has_quiet(int32_t colour) const;
    // Does the view agree with m_pan (for checks in debug builds)?
    [[nodiscard]] bool matches_board() const;

  private:
    template <int32_t Colour>
    int32_t captures_of(_MMOVE* list) const;
    int32_t quiet_moves(int32_t colour, _MMOVE* list, int32_t count) const;
    // A cell of the side's row and column sets changes hands: making and
    // taking back a move flip the same cells.
    void flip(int32_t side, int32_t row, int32_t col) {
        rows_[side][row] = static_cast<uint16_t>(rows_[side][row] ^ (1u << col));
        cols_[side][col] = static_cast<uint16_t>(cols_[side][col] ^ (1u << row));
    }
    uint32_t row_taken(int32_t row) const { return rows_[0][row] | rows_[1][row]; }
    uint32_t col_taken(int32_t col) const { return cols_[0][col] | cols_[1][col]; }

    // The cells of the generals, guards and soldiers, whose moves are worked
    // out for all of a kind at once; the other kinds go by their lists only
    // (their bits are right only just after load()).
    static constexpr bool kKeepsBits[14] = {true, false, false, false, true, false, true,
                                            true, false, false, false, true, false, true};
    CellBits code_[14] = {};
    // The same cells as lists, cheaper to walk: a code's cells in any order,
    // and each cell's place in its list.
    uint8_t at_[14][16] = {};
    int32_t count_[14] = {};
    uint8_t slot_[kRows * kCols] = {};
    CellBits side_[2] = {};
    // Each side's cells by row (bit = column) and by column (bit = row).
    uint16_t rows_[2][kRows] = {};
    uint16_t cols_[2][kCols] = {};
    bool usable_ = false;
};

}  // namespace janggi
