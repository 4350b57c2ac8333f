// [SECTION] New game
// [SECTION] Reading the real position
// [SECTION] Real moves
// [SECTION] Editing cells
#include "bench/engine/reference/engine_reference/Engine.h"

#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include "bench/engine/reference/engine_reference/MoveGen.h"

namespace {

constexpr _MSTONE kEmpty = {kNone, kNone};

// J_set_move reads m_pan while J_get_type and J_get_color read m_dpan, so a cell must be written
// to both or the two would disagree.
void set_both(int32_t row, int32_t col, _MSTONE cell) {
    m_pan[row][col] = cell;
    m_dpan[row][col] = cell;
}

// Horse and elephant codes on columns 1, 2, 6, 7 of a back rank.
void place_arrangement(int32_t row, int32_t base, int32_t arrangement) {
    // A piece code is the side's base plus the kind, so one routine serves both colours.
    const int32_t h = base + kHorse;
    const int32_t e = base + kElephant;
    int32_t kinds[4];
    // The four kinds go to columns 1, 2, 6 and 7 in that order. Arrangement 1 gives elephant,
    // horse, horse, elephant.
    switch (arrangement) {
        case 0:
            kinds[0] = e, kinds[1] = h, kinds[2] = e, kinds[3] = h;
            break;
        case 1:
            kinds[0] = e, kinds[1] = h, kinds[2] = h, kinds[3] = e;
            break;
        case 2:
            kinds[0] = h, kinds[1] = e, kinds[2] = h, kinds[3] = e;
            break;
        // Not only 3 but any other number lands here, so kinds is always filled.
        default:
            kinds[0] = h, kinds[1] = e, kinds[2] = e, kinds[3] = h;
            break;
    }
    const int32_t cols[4] = {1, 2, 6, 7};
    for (int32_t i = 0; i < 4; ++i) set_both(row, cols[i], {kinds[i], base});
}

// A move whose cells are off the board, or that stays where it is, would
// corrupt the boards (a piece moved onto itself is erased), so it is refused.
bool is_sane_move(int32_t from_row, int32_t from_col, int32_t to_row, int32_t to_col) {
    return on_board(from_row, from_col) && on_board(to_row, to_col) &&
           (from_row != to_row || from_col != to_col);
}

void move_on(_MSTONE (&board)[kRows][kCols], const _MMOVE& mv) {
    board[mv.nToY][mv.nToX] = board[mv.nFromY][mv.nFromX];
    board[mv.nFromY][mv.nFromX] = kEmpty;
}

// Remembers where the last one or two checks in a row by the same piece landed, with -1 for an
// empty slot. A check landing on A fills slot 0. If that piece then checks from A to B, B fills
// slot 1. A third check from B to C first moves B down to slot 0, then puts C in slot 1. A check
// by another piece starts again at slot 0, and a move without check clears both.
void update_check_memory(const _MMOVE& mv, bool gave_check) {
    if (!gave_check) {
        m_lastJangX[0] = m_lastJangY[0] = -1;
        m_lastJangX[1] = m_lastJangY[1] = -1;
        return;
    }
    // Slot 0 must hold the latest landing cell before the comparison below, which asks whether the
    // piece that moved started from there.
    if (m_lastJangX[1] != -1) {
        m_lastJangX[0] = m_lastJangX[1];
        m_lastJangY[0] = m_lastJangY[1];
        m_lastJangX[1] = m_lastJangY[1] = -1;
    }
    if (m_lastJangX[0] == -1) {
        m_lastJangX[0] = mv.nToX;
        m_lastJangY[0] = mv.nToY;
    } else if (mv.nFromX == m_lastJangX[0] && mv.nFromY == m_lastJangY[0]) {
        m_lastJangX[1] = mv.nToX;
        m_lastJangY[1] = mv.nToY;
    } else {
        m_lastJangX[0] = mv.nToX;
        m_lastJangY[0] = mv.nToY;
    }
}

}  // namespace

// [SECTION] New game

void J_init_ready(int32_t user_colour, int32_t enemy_colour, int32_t user_arrangement,
                  int32_t enemy_arrangement) {
    // This reseeds from the clock, so a caller that wants repeatable choices must call srand48
    // after setting up, not before.
    srand48(static_cast<long>(std::time(nullptr)));
    m_bJang = false;
    m_bEnd = false;
    m_nConfirmN = 0;
    m_nConfirm = kNone;
    m_nLastX = -1;
    m_nLastY = -1;
    // Both colours must be set before set_pojin, which reads them to build the piece codes.
    m_eStone = enemy_colour;
    m_uStone = user_colour;
    set_pojin(user_arrangement, enemy_arrangement);
}

void set_pojin(int32_t user_arrangement, int32_t enemy_arrangement) {
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) set_both(row, col, kEmpty);
    }
    struct Side {
        int32_t base, back, general, cannons, soldiers;
    };
    // The enemy takes rows 0 to 3 and the user rows 9 to 6, a mirror image in which row r matches
    // row 9 - r.
    const Side sides[2] = {{m_eStone, 0, 1, 2, 3}, {m_uStone, 9, 8, 7, 6}};
    for (const Side& s : sides) {
        set_both(s.back, 0, {s.base + kChariot, s.base});
        set_both(s.back, 8, {s.base + kChariot, s.base});
        set_both(s.back, 3, {s.base + kGuard, s.base});
        set_both(s.back, 5, {s.base + kGuard, s.base});
        set_both(s.general, 4, {s.base + kGeneral, s.base});
        set_both(s.cannons, 1, {s.base + kCannon, s.base});
        set_both(s.cannons, 7, {s.base + kCannon, s.base});
        for (int32_t col = 0; col < kCols; col += 2) {
            set_both(s.soldiers, col, {s.base + kSoldier, s.base});
        }
        // Unplaced horse and elephant cells still belong to their side.
        for (int32_t col : {1, 2, 6, 7}) set_both(s.back, col, {kNone, s.base});
    }
    update_pojin(user_arrangement, enemy_arrangement);
}

void update_pojin(int32_t user_arrangement, int32_t enemy_arrangement) {
    // A -1 for either side leaves the horses and elephants of both unplaced. update_pojin can be
    // called again once both arrangements are known.
    if (user_arrangement == -1 || enemy_arrangement == -1) return;
    place_arrangement(9, m_uStone, user_arrangement);
    place_arrangement(0, m_eStone, enemy_arrangement);
}

// [SECTION] Reading the real position

int32_t J_get_type(int32_t row, int32_t col) {
    return on_board(row, col) ? m_dpan[row][col].nType : kNone;
}

int32_t J_get_color(int32_t row, int32_t col) {
    return on_board(row, col) ? m_dpan[row][col].nColor : kNone;
}

int32_t J_find_point(int32_t* rows, int32_t* cols, int32_t row, int32_t col) {
    // Off the board there are no moves, and rows and cols stay untouched.
    if (!on_board(row, col)) return 0;
    // The list goes into the shared m_move from index 0, overwriting what was there. rows and cols
    // need room for every move found.
    const int32_t count = find_move(m_move, 0, row, col);
    for (int32_t i = 0; i < count; ++i) {
        rows[i] = m_move[i].nToY;
        cols[i] = m_move[i].nToX;
    }
    return count;
}

int32_t J_get_lastX() { return m_nLastX; }
int32_t J_get_lastY() { return m_nLastY; }
int32_t J_get_confirm() { return m_nConfirm; }
void J_set_confirm(int32_t code) { m_nConfirm = code; }
bool J_is_jang() { return m_bJang; }
bool J_is_jang(int32_t colour) { return is_jangun(colour); }
bool J_is_end() { return m_bEnd; }

// [SECTION] Real moves

void J_set_move(int32_t from_row, int32_t from_col, int32_t to_row, int32_t to_col) {
    if (!is_sane_move(from_row, from_col, to_row, to_col)) return;
    // The captured code and the mover's colour must be read before move_on overwrites both cells.
    const int32_t captured = m_pan[to_row][to_col].nType;
    const int32_t mover_colour = m_pan[from_row][from_col].nColor;
    const _MMOVE mv = {from_col, from_row, to_col, to_row, captured};
    move_on(m_pan, mv);
    move_on(m_dpan, mv);
    // Taking a general ends the game, so the check test is skipped and m_bJang keeps its earlier
    // value.
    if (captured == kCho + kGeneral || captured == kHan + kGeneral) {
        m_bEnd = true;
        ++m_nConfirmN;
    } else {
        // Asks whether the side that did not just move is now in check, so it must run after the
        // boards have changed.
        m_bJang = is_jangun(other_colour(mover_colour));
        if (captured != kNone) ++m_nConfirmN;
    }
    m_nLastX = to_col;
    m_nLastY = to_row;
    m_nConfirm = captured;
}

void J_set_ai() {
    const _MMOVE mv = m_best_move;
    // With no move found the record is {0, 0, 0, 0, 14}; playing it would
    // erase the piece on (0, 0).
    if (!is_sane_move(mv.nFromY, mv.nFromX, mv.nToY, mv.nToX)) return;
    move_on(m_pan, mv);
    // The computer has just moved, so it is the user's general that is tested. m_bEnd is only read
    // here, while J_set_move sets it itself.
    if (!m_bEnd) m_bJang = is_jangun(m_uStone);
    if (mv.nConfirm != kNone) ++m_nConfirmN;
    m_nConfirm = mv.nConfirm;
    m_nLastX = mv.nToX;
    m_nLastY = mv.nToY;
    move_on(m_dpan, mv);
    // Runs last because it needs the m_bJang worked out above for this move.
    update_check_memory(mv, m_bJang);
}

void J_Find_Move(int32_t* from_col, int32_t* from_row, int32_t* to_col, int32_t* to_row) {
    *from_col = m_best_move.nFromX;
    *from_row = m_best_move.nFromY;
    *to_col = m_best_move.nToX;
    *to_row = m_best_move.nToY;
}

// [SECTION] Editing cells

void J_update_jubjangi(int32_t row, int32_t col) {
    if (on_board(row, col)) set_both(row, col, kEmpty);
}

void J_update_kimul(int32_t row, int32_t col, int32_t code, int32_t colour) {
    // kNone is the highest code accepted, so this can also write an empty cell, with a side's
    // colour or with kNone, as set_pojin does for unplaced horses and elephants. Anything outside
    // the range leaves both boards unchanged.
    if (!on_board(row, col) || code < 0 || code > kNone) return;
    if (colour != kCho && colour != kHan && colour != kNone) return;
    set_both(row, col, {code, colour});
}
