// [SECTION] Helpers
// [SECTION] Chariot and cannon
// [SECTION] Horse and elephant
// [SECTION] General, guard and soldier
// [SECTION] Side-wide list
// [SECTION] Check test
#include "engine/MoveGen.h"

#include <cstdlib>

namespace {

// [SECTION] Helpers

// Top row (0 or 7) of the palace that holds the cell, or -1 outside both.
inline int32_t palace_top(int32_t row, int32_t col) {
    if (col < 3 || col > 5) return -1;
    if (row <= 2) return 0;
    if (row >= 7) return 7;
    return -1;
}

inline bool is_cannon_code(int32_t code) {
    return code == kCho + kCannon || code == kHan + kCannon;
}

// Appends (tr, tc) unless it holds a piece of the mover's colour.
inline void add_target(_MMOVE* list, int32_t& count, int32_t row, int32_t col, int32_t tr,
                       int32_t tc, int32_t colour) {
    const _MSTONE& target = m_pan[tr][tc];
    if (target.nColor != colour) list[count++] = {col, row, tc, tr, target.nType};
}

// [SECTION] Chariot and cannon

// Slides from (row, col) in direction (dr, dc): stops before an own cell and
// after the first cell that holds a piece.
inline void slide(_MMOVE* list, int32_t& count, int32_t row, int32_t col, int32_t dr, int32_t dc,
                  int32_t colour) {
    for (int32_t r = row + dr, c = col + dc; on_board(r, c); r += dr, c += dc) {
        const _MSTONE& target = m_pan[r][c];
        if (target.nColor == colour) return;
        list[count++] = {col, row, c, r, target.nType};
        if (target.nType != kNone) return;
    }
}

void gen_chariot(_MMOVE* list, int32_t& count, int32_t row, int32_t col, int32_t colour) {
    const int32_t top = palace_top(row, col);
    if (top >= 0) {
        const int32_t centre = top + 1;
        const int32_t bottom = top + 2;
        // The run over the centre counts the centre as free only when its
        // colour is empty too, so an unplaced back-rank cell blocks it.
        const bool centre_free = m_pan[centre][4].nColor == kNone;
        if (row == top && col == 5) {
            add_target(list, count, row, col, centre, 4, colour);
            if (centre_free) add_target(list, count, row, col, bottom, 3, colour);
        } else if (row == top && col == 3) {
            add_target(list, count, row, col, centre, 4, colour);
            if (centre_free) add_target(list, count, row, col, bottom, 5, colour);
        } else if (row == centre && col == 4) {
            add_target(list, count, row, col, bottom, 5, colour);
            add_target(list, count, row, col, top, 3, colour);
            add_target(list, count, row, col, bottom, 3, colour);
            add_target(list, count, row, col, top, 5, colour);
        } else if (row == bottom && col == 5) {
            add_target(list, count, row, col, centre, 4, colour);
            if (centre_free) add_target(list, count, row, col, top, 3, colour);
        } else if (row == bottom && col == 3) {
            add_target(list, count, row, col, centre, 4, colour);
            if (centre_free) add_target(list, count, row, col, top, 5, colour);
        }
    }
    slide(list, count, row, col, 0, -1, colour);
    slide(list, count, row, col, 0, 1, colour);
    slide(list, count, row, col, -1, 0, colour);
    slide(list, count, row, col, 1, 0, colour);
}

// Walks to the first piece in the direction (the screen), then moves beyond
// it; a cannon can neither jump over nor take a cannon.
inline void cannon_line(_MMOVE* list, int32_t& count, int32_t row, int32_t col, int32_t dr,
                        int32_t dc, int32_t colour) {
    int32_t r = row + dr;
    int32_t c = col + dc;
    while (on_board(r, c) && m_pan[r][c].nType == kNone) {
        r += dr;
        c += dc;
    }
    if (!on_board(r, c) || is_cannon_code(m_pan[r][c].nType)) return;
    for (r += dr, c += dc; on_board(r, c); r += dr, c += dc) {
        const _MSTONE& target = m_pan[r][c];
        if (is_cannon_code(target.nType) || target.nColor == colour) return;
        list[count++] = {col, row, c, r, target.nType};
        if (target.nType != kNone) return;
    }
}

void gen_cannon(_MMOVE* list, int32_t& count, int32_t row, int32_t col, int32_t colour) {
    const int32_t top = palace_top(row, col);
    if (top >= 0 && col != 4 && row != top + 1) {
        // From a corner, over the centre, to the opposite corner.
        const int32_t tr = row == top ? top + 2 : top;
        const int32_t tc = col == 3 ? 5 : 3;
        const _MSTONE& screen = m_pan[top + 1][4];
        const _MSTONE& target = m_pan[tr][tc];
        if (screen.nType != kNone && !is_cannon_code(screen.nType) &&
            !is_cannon_code(target.nType) && target.nColor != colour) {
            list[count++] = {col, row, tc, tr, target.nType};
        }
    }
    cannon_line(list, count, row, col, 0, -1, colour);
    cannon_line(list, count, row, col, 0, 1, colour);
    cannon_line(list, count, row, col, -1, 0, colour);
    cannon_line(list, count, row, col, 1, 0, colour);
}

// [SECTION] Horse and elephant

struct Leap {
    int8_t dr, dc;  // target offset
    int8_t r1, c1;  // first (orthogonal) step, must be empty
    int8_t r2, c2;  // elephant's diagonal step, must be empty
};

constexpr Leap kHorseLeaps[8] = {
    {-2, -1, -1, 0, 0, 0}, {-2, 1, -1, 0, 0, 0}, {2, -1, 1, 0, 0, 0}, {2, 1, 1, 0, 0, 0},
    {-1, -2, 0, -1, 0, 0}, {1, -2, 0, -1, 0, 0}, {-1, 2, 0, 1, 0, 0}, {1, 2, 0, 1, 0, 0},
};

constexpr Leap kElephantLeaps[8] = {
    {-3, -2, -1, 0, -2, -1}, {-3, 2, -1, 0, -2, 1}, {3, -2, 1, 0, 2, -1}, {3, 2, 1, 0, 2, 1},
    {-2, -3, 0, -1, -1, -2}, {2, -3, 0, -1, 1, -2}, {-2, 3, 0, 1, -1, 2}, {2, 3, 0, 1, 1, 2},
};

void gen_horse(_MMOVE* list, int32_t& count, int32_t row, int32_t col, int32_t colour) {
    for (const Leap& leap : kHorseLeaps) {
        const int32_t tr = row + leap.dr;
        const int32_t tc = col + leap.dc;
        if (!on_board(tr, tc)) continue;
        if (m_pan[row + leap.r1][col + leap.c1].nType != kNone) continue;
        add_target(list, count, row, col, tr, tc, colour);
    }
}

void gen_elephant(_MMOVE* list, int32_t& count, int32_t row, int32_t col, int32_t colour) {
    for (const Leap& leap : kElephantLeaps) {
        const int32_t tr = row + leap.dr;
        const int32_t tc = col + leap.dc;
        // Both steps lie between the cell and the target, so they are on the
        // board whenever the target is.
        if (!on_board(tr, tc)) continue;
        if (m_pan[row + leap.r1][col + leap.c1].nType != kNone) continue;
        if (m_pan[row + leap.r2][col + leap.c2].nType != kNone) continue;
        add_target(list, count, row, col, tr, tc, colour);
    }
}

// [SECTION] General, guard and soldier

// Palace steps by position inside the palace (row - top, col - 3), as
// (row, col) offsets inside the palace; -1 ends a list.
constexpr int8_t kPalaceSteps[3][3][8][2] = {
    {
        {{1, 0}, {0, 1}, {1, 1}, {-1, -1}},
        {{0, 0}, {0, 2}, {1, 1}, {-1, -1}},
        {{0, 1}, {1, 2}, {1, 1}, {-1, -1}},
    },
    {
        {{0, 0}, {2, 0}, {1, 1}, {-1, -1}},
        {{0, 1}, {2, 1}, {1, 2}, {1, 0}, {2, 2}, {0, 0}, {2, 0}, {0, 2}},
        {{0, 2}, {2, 2}, {1, 1}, {-1, -1}},
    },
    {
        {{2, 1}, {1, 0}, {1, 1}, {-1, -1}},
        {{1, 1}, {2, 2}, {2, 0}, {-1, -1}},
        {{2, 1}, {1, 2}, {1, 1}, {-1, -1}},
    },
};

void gen_palace_piece(_MMOVE* list, int32_t& count, int32_t row, int32_t col, int32_t colour) {
    const int32_t top = palace_top(row, col);
    if (top < 0) return;
    const auto& steps = kPalaceSteps[row - top][col - 3];
    for (const auto& step : steps) {
        if (step[0] < 0) break;
        add_target(list, count, row, col, top + step[0], 3 + step[1], colour);
    }
}

void gen_soldier(_MMOVE* list, int32_t& count, int32_t row, int32_t col, int32_t colour) {
    // Palace diagonals go by position only: a soldier stands on these cells
    // only inside the enemy palace, where each of them leads forward.
    if (row == 2 && (col == 3 || col == 5)) {
        add_target(list, count, row, col, 1, 4, colour);
    } else if (row == 1 && col == 4) {
        add_target(list, count, row, col, 0, 3, colour);
        add_target(list, count, row, col, 0, 5, colour);
    } else if (row == 7 && (col == 3 || col == 5)) {
        add_target(list, count, row, col, 8, 4, colour);
    } else if (row == 8 && col == 4) {
        add_target(list, count, row, col, 9, 3, colour);
        add_target(list, count, row, col, 9, 5, colour);
    }
    if (col > 0) add_target(list, count, row, col, row, col - 1, colour);
    if (col < kCols - 1) add_target(list, count, row, col, row, col + 1, colour);
    const int32_t forward = row + (colour == m_eStone ? 1 : -1);
    if (forward >= 0 && forward < kRows) add_target(list, count, row, col, forward, col, colour);
}

// Can a piece of this kind on (row, col) ever land on (tr, tc)? A superset of
// the real moves, used to skip pieces in the check test.
bool could_reach(int32_t kind, int32_t row, int32_t col, int32_t tr, int32_t tc) {
    const int32_t dr = std::abs(tr - row);
    const int32_t dc = std::abs(tc - col);
    switch (kind) {
        case kChariot:
        case kCannon:
            return dr == 0 || dc == 0 ||
                   (palace_top(row, col) >= 0 && palace_top(row, col) == palace_top(tr, tc));
        case kHorse:
            return (dr == 1 && dc == 2) || (dr == 2 && dc == 1);
        case kElephant:
            return (dr == 2 && dc == 3) || (dr == 3 && dc == 2);
        case kSoldier:
            return dr <= 1 && dc <= 1;
        default:
            return false;
    }
}

}  // namespace

int32_t find_move(_MMOVE* list, int32_t count, int32_t row, int32_t col) {
    const int32_t code = m_pan[row][col].nType;
    if (code > kHan + kSoldier || code < 0) return count;
    const int32_t colour = code < kHan ? kCho : kHan;
    switch (code - colour) {
        case kChariot:
            gen_chariot(list, count, row, col, colour);
            break;
        case kCannon:
            gen_cannon(list, count, row, col, colour);
            break;
        case kHorse:
            gen_horse(list, count, row, col, colour);
            break;
        case kElephant:
            gen_elephant(list, count, row, col, colour);
            break;
        case kGeneral:
        case kGuard:
            gen_palace_piece(list, count, row, col, colour);
            break;
        case kSoldier:
            gen_soldier(list, count, row, col, colour);
            break;
        default:
            break;
    }
    return count;
}

// [SECTION] Side-wide list

int32_t find_allmove(_MMOVE* list, int32_t count, int32_t colour) {
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            if (m_pan[row][col].nColor != colour) continue;
            // No position with a side's real piece set comes near this (see
            // the capacity test); boards made up of extra pieces stop here
            // instead of writing past the list.
            if (count > kMovesPerSide - kMovesPerPiece) goto sort;
            count = find_move(list, count, row, col);
        }
    }
sort:
    for (int32_t i = 1; i < count; ++i) {
        const _MMOVE mv = list[i];
        int32_t j = i;
        while (j > 0 && list[j - 1].nConfirm > mv.nConfirm) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = mv;
    }
    return count;
}

// [SECTION] Check test

bool is_jangun(int32_t colour) {
    if (colour != kCho && colour != kHan) return false;
    int32_t generals = 0;
    int32_t gr = -1;
    int32_t gc = -1;
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            if (m_pan[row][col].nType == colour) {
                ++generals;
                gr = row;
                gc = col;
            }
        }
    }
    if (generals == 0) return false;
    const int32_t enemy = other_colour(colour);
    _MMOVE moves[kMovesPerPiece];
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            const int32_t code = m_pan[row][col].nType;
            if (code == kNone || colour_of_code(code) != enemy) continue;
            const int32_t kind = kind_of_code(code);
            if (kind == kGeneral || kind == kGuard) continue;
            if (generals == 1 && !could_reach(kind, row, col, gr, gc)) continue;
            const int32_t n = find_move(moves, 0, row, col);
            for (int32_t i = 0; i < n; ++i) {
                if (moves[i].nConfirm == colour) return true;
            }
        }
    }
    return false;
}
