// The check test looked at from the general outwards: the few cells from
// which a chariot, cannon, horse, elephant or soldier of the other colour
// could reach it, instead of the other side's every move.
#include <cstdint>
#include <initializer_list>

#include "engine/EngineState.h"
#include "engine/MoveGen.h"
#include "engine/PieceSteps.h"

namespace {

using janggi::steps::kElephantLeaps;
using janggi::steps::kHorseLeaps;

constexpr int32_t kCells = kRows * kCols;

constexpr int32_t palace_top(int32_t row, int32_t col) {
    if (col < 3 || col > 5) return -1;
    if (row <= 2) return 0;
    if (row >= 7) return 7;
    return -1;
}

// The leaps that land on a cell: where the horse or elephant stands and the
// cells its move needs empty (-1: none).
struct LeapIn {
    int8_t from;
    int8_t via1;
    int8_t via2;
};

struct LeapsIn {
    uint8_t count;
    LeapIn leap[8];
};

struct Inverse {
    LeapsIn horse[kCells];
    LeapsIn elephant[kCells];
};

constexpr int8_t cell8(int32_t row, int32_t col) { return static_cast<int8_t>(row * kCols + col); }

constexpr Inverse build_inverse() {
    Inverse inv{};
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            for (const auto& l : kHorseLeaps) {
                if (!on_board(row + l[0], col + l[1])) continue;
                LeapsIn& in = inv.horse[(row + l[0]) * kCols + col + l[1]];
                in.leap[in.count++] = {cell8(row, col), cell8(row + l[2], col + l[3]), -1};
            }
            for (const auto& l : kElephantLeaps) {
                if (!on_board(row + l[0], col + l[1])) continue;
                LeapsIn& in = inv.elephant[(row + l[0]) * kCols + col + l[1]];
                in.leap[in.count++] = {cell8(row, col), cell8(row + l[2], col + l[3]),
                                       cell8(row + l[4], col + l[5])};
            }
        }
    }
    return inv;
}

constexpr Inverse kInverse = build_inverse();

inline const _MSTONE& cell_at(int32_t cell) { return (&m_pan[0][0])[cell]; }

inline bool is_cannon_code(int32_t code) {
    return code == kCho + kCannon || code == kHan + kCannon;
}

inline bool holds(int32_t row, int32_t col, int32_t code) {
    return on_board(row, col) && m_pan[row][col].nType == code;
}

}  // namespace

bool general_attacked(int32_t row, int32_t col, int32_t colour) {
    const int32_t enemy = other_colour(colour);
    const int32_t chariot = enemy + kChariot;
    const int32_t cannon = enemy + kCannon;
    // Along the four lines: a chariot as the first piece, or a cannon as the
    // second with a screen that is not a cannon.
    constexpr int32_t kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& step : kSteps) {
        int32_t r = row + step[0];
        int32_t c = col + step[1];
        while (on_board(r, c) && m_pan[r][c].nType == kNone) {
            r += step[0];
            c += step[1];
        }
        if (!on_board(r, c)) continue;
        const int32_t first = m_pan[r][c].nType;
        if (first == chariot) return true;
        if (is_cannon_code(first)) continue;
        do {
            r += step[0];
            c += step[1];
        } while (on_board(r, c) && m_pan[r][c].nType == kNone);
        if (on_board(r, c) && m_pan[r][c].nType == cannon) return true;
    }
    // The palace diagonals.
    const int32_t top = palace_top(row, col);
    if (top >= 0) {
        const int32_t centre_row = top + 1;
        const _MSTONE& centre = m_pan[centre_row][4];
        if (row == centre_row && col == 4) {
            for (int32_t r : {top, top + 2}) {
                if (m_pan[r][3].nType == chariot || m_pan[r][5].nType == chariot) return true;
            }
        } else if (row != centre_row && col != 4) {
            const int32_t far_row = row == top ? top + 2 : top;
            const int32_t far_col = col == 3 ? 5 : 3;
            const int32_t far = m_pan[far_row][far_col].nType;
            if (centre.nType == chariot) return true;
            if (far == chariot && centre.nColor == kNone) return true;
            if (far == cannon && centre.nType != kNone && !is_cannon_code(centre.nType)) {
                return true;
            }
        }
    }
    // Horses and elephants whose steps towards the general are empty.
    const int32_t at = row * kCols + col;
    const LeapsIn& horses = kInverse.horse[at];
    for (int32_t k = 0; k < horses.count; ++k) {
        const LeapIn& l = horses.leap[k];
        if (cell_at(l.from).nType == enemy + kHorse && cell_at(l.via1).nType == kNone) return true;
    }
    const LeapsIn& elephants = kInverse.elephant[at];
    for (int32_t k = 0; k < elephants.count; ++k) {
        const LeapIn& l = elephants.leap[k];
        if (cell_at(l.from).nType == enemy + kElephant && cell_at(l.via1).nType == kNone &&
            cell_at(l.via2).nType == kNone) {
            return true;
        }
    }
    // Soldiers: beside it, behind it as the enemy goes forward, and the
    // palace diagonals by position.
    const int32_t soldier = enemy + kSoldier;
    const int32_t forward = enemy == m_eStone ? 1 : -1;
    if (holds(row, col - 1, soldier) || holds(row, col + 1, soldier) ||
        holds(row - forward, col, soldier)) {
        return true;
    }
    if ((row == 1 || row == 8) && col == 4) {
        const int32_t from_row = row == 1 ? 2 : 7;
        if (m_pan[from_row][3].nType == soldier || m_pan[from_row][5].nType == soldier) {
            return true;
        }
    }
    if ((row == 0 || row == 9) && (col == 3 || col == 5)) {
        if (m_pan[row == 0 ? 1 : 8][4].nType == soldier) return true;
    }
    return false;
}
