// The search's second view of the search board: where each kind of piece
// stands and which cells are taken, as bit sets kept up to date while the
// search makes and takes back moves. From them it lists a side's captures in
// exactly the order find_captures gives (captured code, then generation
// order) and tells whether the side has any quiet move, without visiting the
// side's pieces one by one through the general move generator.
//
// Only for a plain board (no empty cell owned by a side) with at most 16
// pieces a side, as every game position is: usable() says so. It belongs to
// the thread that owns m_pan, like the search.
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"

namespace janggi {

// Bit row * 9 + col of a cell.
__extension__ typedef unsigned __int128 CellBits;

class SearchBoard {
  public:
    // Reads m_pan.
    void load();
    // Can the board be searched through this view (see above)?
    [[nodiscard]] bool usable() const { return usable_; }
    // After do_move of the move on m_pan, and after undo_move of it.
    void made(const _MMOVE& mv, int32_t mover_code);
    void taken_back(const _MMOVE& mv, int32_t mover_code);
    // The colour's captures, sorted as find_captures sorts them; returns the
    // count. list needs room for kMovesPerSide moves.
    int32_t captures(int32_t colour, _MMOVE* list) const;
    // Has the colour a move onto an empty cell?
    [[nodiscard]] bool has_quiet(int32_t colour) const;
    // Does the view agree with m_pan (for checks in debug builds)?
    [[nodiscard]] bool matches_board() const;

  private:
    CellBits code_[14] = {};
    CellBits side_[2] = {};
    CellBits occupied_ = 0;
    uint16_t cols_[kCols] = {};  // bit = row
    bool usable_ = false;
};

}  // namespace janggi
