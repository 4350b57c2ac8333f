// [SECTION] Cell geometry
// [SECTION] Chariot and cannon
// [SECTION] Horse and elephant
// [SECTION] General, guard and soldier
// [SECTION] Side-wide list
// [SECTION] Check test
#include "bench/engine/reference/engine_reference/MoveGen.h"

#include <bit>
#include <cstdlib>

// The generators are written once over an output policy, so the search's
// capture nodes can skip writing the quiet moves they never look at.

namespace {

// [SECTION] Cell geometry

// Top row (0 or 7) of the palace that holds the cell, or -1 outside both.
constexpr int32_t palace_top(int32_t row, int32_t col) {
    if (col < 3 || col > 5) return -1;
    if (row <= 2) return 0;
    if (row >= 7) return 7;
    return -1;
}

inline bool is_cannon_code(int32_t code) {
    return code == kCho + kCannon || code == kHan + kCannon;
}

// Where generated moves go. ListOut appends every move; CaptureOut keeps
// only captures and remembers the first quiet move in generation order.
struct ListOut {
    static constexpr bool kCapturesOnly = false;
    _MMOVE* list;
    int32_t count;
    void add(int32_t row, int32_t col, int32_t tr, int32_t tc, int32_t code) {
        list[count++] = {col, row, tc, tr, code};
    }
};

struct CaptureOut {
    static constexpr bool kCapturesOnly = true;
    _MMOVE* list;
    int32_t count;
    _MMOVE first_quiet;
    bool has_quiet;
    // The other side's cells when known: a piece that can reach none of them
    // has no capture, and once a quiet move is known it can be passed over.
    const SideCells* enemy;
    void add_capture(int32_t row, int32_t col, int32_t tr, int32_t tc, int32_t code) {
        list[count++] = {col, row, tc, tr, code};
    }
    void note_quiet(int32_t row, int32_t col, int32_t tr, int32_t tc) {
        if (!has_quiet) {
            first_quiet = {col, row, tc, tr, kNone};
            has_quiet = true;
        }
    }
    void add(int32_t row, int32_t col, int32_t tr, int32_t tc, int32_t code) {
        // Written always, kept only for a capture: a branch on the target
        // would be mispredicted half the time.
        list[count] = {col, row, tc, tr, code};
        count += code != kNone ? 1 : 0;
        if (!has_quiet && code == kNone) {
            first_quiet = {col, row, tc, tr, code};
            has_quiet = true;
        }
    }
};

// Emits (tr, tc) unless it holds a piece of the mover's colour.
template <class Out>
inline void add_target(Out& out, int32_t row, int32_t col, int32_t tr, int32_t tc, int32_t colour) {
    const _MSTONE& target = m_pan[tr][tc];
    if (target.nColor != colour) out.add(row, col, tr, tc, target.nType);
}

// The geometry of every cell, worked out once at compile time: the cells
// along each of the four lines from it to the board's edge, and the horse and
// elephant leaps that stay on the board with the cells that must be empty.
// Generation then walks short tables instead of testing the board's edges.
struct Cell {
    uint8_t row, col;
};

struct Line {
    uint8_t length;
    Cell cells[kRows];
};

struct Leap {
    Cell to;
    Cell first;   // orthogonal step, must be empty
    Cell second;  // the elephant's diagonal step, must be empty
};

struct CellGeometry {
    Line lines[4];  // left, right, up, down
    uint8_t horse_count;
    Leap horse[8];
    uint8_t elephant_count;
    Leap elephant[8];
};

struct Geometry {
    CellGeometry at[kRows][kCols];
};

// Generation order as (row, col) offsets: target, first step, second step.
constexpr int8_t kHorseLeaps[8][4] = {
    {-2, -1, -1, 0}, {-2, 1, -1, 0}, {2, -1, 1, 0}, {2, 1, 1, 0},
    {-1, -2, 0, -1}, {1, -2, 0, -1}, {-1, 2, 0, 1}, {1, 2, 0, 1},
};
constexpr int8_t kElephantLeaps[8][6] = {
    {-3, -2, -1, 0, -2, -1}, {-3, 2, -1, 0, -2, 1}, {3, -2, 1, 0, 2, -1}, {3, 2, 1, 0, 2, 1},
    {-2, -3, 0, -1, -1, -2}, {2, -3, 0, -1, 1, -2}, {-2, 3, 0, 1, -1, 2}, {2, 3, 0, 1, 1, 2},
};
constexpr int8_t kLineSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

constexpr Cell cell_at(int32_t row, int32_t col) {
    return {static_cast<uint8_t>(row), static_cast<uint8_t>(col)};
}

constexpr Geometry build_geometry() {
    Geometry g{};
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            CellGeometry& cg = g.at[row][col];
            for (int32_t d = 0; d < 4; ++d) {
                Line& line = cg.lines[d];
                for (int32_t r = row + kLineSteps[d][0], c = col + kLineSteps[d][1]; on_board(r, c);
                     r += kLineSteps[d][0], c += kLineSteps[d][1]) {
                    line.cells[line.length++] = cell_at(r, c);
                }
            }
            for (const auto& l : kHorseLeaps) {
                if (!on_board(row + l[0], col + l[1])) continue;
                const Cell step = cell_at(row + l[2], col + l[3]);
                cg.horse[cg.horse_count++] = {cell_at(row + l[0], col + l[1]), step, step};
            }
            // Both steps lie between the cell and the target, so they are on
            // the board whenever the target is.
            for (const auto& l : kElephantLeaps) {
                if (!on_board(row + l[0], col + l[1])) continue;
                cg.elephant[cg.elephant_count++] = {cell_at(row + l[0], col + l[1]),
                                                    cell_at(row + l[2], col + l[3]),
                                                    cell_at(row + l[4], col + l[5])};
            }
        }
    }
    return g;
}

constexpr Geometry kGeometry = build_geometry();

inline const _MSTONE& at(Cell cell) { return m_pan[cell.row][cell.col]; }

// [SECTION] Chariot and cannon

// Slides along a line: stops before an own cell and after the first cell that
// holds a piece.
template <class Out>
inline void slide(Out& out, int32_t row, int32_t col, const Line& line, int32_t colour) {
    if constexpr (Out::kCapturesOnly) {
        // The same walk without writing the quiet moves: only the cell that
        // ends it can be a capture.
        for (int32_t k = 0; k < line.length; ++k) {
            const Cell cell = line.cells[k];
            const _MSTONE& target = at(cell);
            if (target.nColor == colour) return;
            if (target.nType != kNone) {
                out.add_capture(row, col, cell.row, cell.col, target.nType);
                return;
            }
            out.note_quiet(row, col, cell.row, cell.col);
        }
        return;
    }
    for (int32_t k = 0; k < line.length; ++k) {
        const Cell cell = line.cells[k];
        const _MSTONE& target = at(cell);
        if (target.nColor == colour) break;
        out.add(row, col, cell.row, cell.col, target.nType);
        if (target.nType != kNone) break;
    }
}

template <class Out>
inline void gen_chariot(Out& out, int32_t row, int32_t col, int32_t colour) {
    const int32_t top = palace_top(row, col);
    if (top >= 0) {
        const int32_t centre = top + 1;
        const int32_t bottom = top + 2;
        // The run over the centre counts the centre as free only when its
        // colour is empty too, so an unplaced back-rank cell blocks it.
        const bool centre_free = m_pan[centre][4].nColor == kNone;
        if (row == top && col == 5) {
            add_target(out, row, col, centre, 4, colour);
            if (centre_free) add_target(out, row, col, bottom, 3, colour);
        } else if (row == top && col == 3) {
            add_target(out, row, col, centre, 4, colour);
            if (centre_free) add_target(out, row, col, bottom, 5, colour);
        } else if (row == centre && col == 4) {
            add_target(out, row, col, bottom, 5, colour);
            add_target(out, row, col, top, 3, colour);
            add_target(out, row, col, bottom, 3, colour);
            add_target(out, row, col, top, 5, colour);
        } else if (row == bottom && col == 5) {
            add_target(out, row, col, centre, 4, colour);
            if (centre_free) add_target(out, row, col, top, 3, colour);
        } else if (row == bottom && col == 3) {
            add_target(out, row, col, centre, 4, colour);
            if (centre_free) add_target(out, row, col, top, 5, colour);
        }
    }
    for (const Line& line : kGeometry.at[row][col].lines) {
        slide(out, row, col, line, colour);
    }
}

// Walks to the first piece along the line (the screen), then moves beyond
// it; a cannon can neither jump over nor take a cannon.
template <class Out>
inline void cannon_line(Out& out, int32_t row, int32_t col, const Line& line, int32_t colour) {
    int32_t k = 0;
    while (k < line.length && at(line.cells[k]).nType == kNone) ++k;
    if (k == line.length || is_cannon_code(at(line.cells[k]).nType)) return;
    if constexpr (Out::kCapturesOnly) {
        for (++k; k < line.length; ++k) {
            const Cell cell = line.cells[k];
            const _MSTONE& target = at(cell);
            if (is_cannon_code(target.nType) || target.nColor == colour) return;
            if (target.nType != kNone) {
                out.add_capture(row, col, cell.row, cell.col, target.nType);
                return;
            }
            out.note_quiet(row, col, cell.row, cell.col);
        }
        return;
    }
    for (++k; k < line.length; ++k) {
        const Cell cell = line.cells[k];
        const _MSTONE& target = at(cell);
        if (is_cannon_code(target.nType) || target.nColor == colour) break;
        out.add(row, col, cell.row, cell.col, target.nType);
        if (target.nType != kNone) break;
    }
}

template <class Out>
inline void gen_cannon(Out& out, int32_t row, int32_t col, int32_t colour) {
    const int32_t top = palace_top(row, col);
    if (top >= 0 && col != 4 && row != top + 1) {
        // From a corner, over the centre, to the opposite corner.
        const int32_t tr = row == top ? top + 2 : top;
        const int32_t tc = col == 3 ? 5 : 3;
        const _MSTONE& screen = m_pan[top + 1][4];
        const _MSTONE& target = m_pan[tr][tc];
        if (screen.nType != kNone && !is_cannon_code(screen.nType) &&
            !is_cannon_code(target.nType) && target.nColor != colour) {
            out.add(row, col, tr, tc, target.nType);
        }
    }
    for (const Line& line : kGeometry.at[row][col].lines) {
        cannon_line(out, row, col, line, colour);
    }
}

// [SECTION] Horse and elephant

template <class Out>
inline void gen_horse(Out& out, int32_t row, int32_t col, int32_t colour) {
    const CellGeometry& cg = kGeometry.at[row][col];
    for (int32_t k = 0; k < cg.horse_count; ++k) {
        const Leap& leap = cg.horse[k];
        if (at(leap.first).nType != kNone) continue;
        const _MSTONE& target = at(leap.to);
        if (target.nColor != colour) {
            out.add(row, col, leap.to.row, leap.to.col, target.nType);
        }
    }
}

template <class Out>
inline void gen_elephant(Out& out, int32_t row, int32_t col, int32_t colour) {
    const CellGeometry& cg = kGeometry.at[row][col];
    for (int32_t k = 0; k < cg.elephant_count; ++k) {
        const Leap& leap = cg.elephant[k];
        if (at(leap.first).nType != kNone || at(leap.second).nType != kNone) continue;
        const _MSTONE& target = at(leap.to);
        if (target.nColor != colour) {
            out.add(row, col, leap.to.row, leap.to.col, target.nType);
        }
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

template <class Out>
inline void gen_palace_piece(Out& out, int32_t row, int32_t col, int32_t colour) {
    const int32_t top = palace_top(row, col);
    if (top < 0) return;
    const auto& steps = kPalaceSteps[row - top][col - 3];
    for (const auto& step : steps) {
        if (step[0] < 0) break;
        add_target(out, row, col, top + step[0], 3 + step[1], colour);
    }
}

template <class Out>
inline void gen_soldier(Out& out, int32_t row, int32_t col, int32_t colour) {
    // Palace diagonals go by position only: a soldier stands on these cells
    // only inside the enemy palace, where each of them leads forward.
    if (row == 2 && (col == 3 || col == 5)) {
        add_target(out, row, col, 1, 4, colour);
    } else if (row == 1 && col == 4) {
        add_target(out, row, col, 0, 3, colour);
        add_target(out, row, col, 0, 5, colour);
    } else if (row == 7 && (col == 3 || col == 5)) {
        add_target(out, row, col, 8, 4, colour);
    } else if (row == 8 && col == 4) {
        add_target(out, row, col, 9, 3, colour);
        add_target(out, row, col, 9, 5, colour);
    }
    if (col > 0) add_target(out, row, col, row, col - 1, colour);
    if (col < kCols - 1) add_target(out, row, col, row, col + 1, colour);
    const int32_t forward = row + (colour == m_eStone ? 1 : -1);
    if (forward >= 0 && forward < kRows) {
        add_target(out, row, col, forward, col, colour);
    }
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

// Every cell a piece of each kind on each cell could ever move to (a
// superset: lines to the edges, all leap targets, the whole palace, the
// eight neighbours of a soldier).
struct Reach {
    SideCells at[7][kRows][kCols];
};

constexpr void mark(SideCells& cells, int32_t row, int32_t col) {
    if (!on_board(row, col)) return;
    const int32_t i = row * kCols + col;
    cells.bits[i >> 6] |= uint64_t{1} << (i & 63);
}

constexpr Reach build_reach() {
    Reach reach{};
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            const int32_t top = palace_top(row, col);
            SideCells palace{};
            if (top >= 0) {
                for (int32_t r = top; r < top + 3; ++r) {
                    for (int32_t c = 3; c <= 5; ++c) mark(palace, r, c);
                }
            }
            SideCells lines = palace;
            for (int32_t r = 0; r < kRows; ++r) mark(lines, r, col);
            for (int32_t c = 0; c < kCols; ++c) mark(lines, row, c);
            SideCells horse{};
            for (const auto& l : kHorseLeaps) mark(horse, row + l[0], col + l[1]);
            SideCells elephant{};
            for (const auto& l : kElephantLeaps) mark(elephant, row + l[0], col + l[1]);
            SideCells soldier{};
            for (int32_t dr = -1; dr <= 1; ++dr) {
                for (int32_t dc = -1; dc <= 1; ++dc) mark(soldier, row + dr, col + dc);
            }
            reach.at[kGeneral][row][col] = palace;
            reach.at[kGuard][row][col] = palace;
            reach.at[kChariot][row][col] = lines;
            reach.at[kCannon][row][col] = lines;
            reach.at[kHorse][row][col] = horse;
            reach.at[kElephant][row][col] = elephant;
            reach.at[kSoldier][row][col] = soldier;
        }
    }
    return reach;
}

constexpr Reach kReach = build_reach();

template <class Out>
[[gnu::noinline]] void gen_piece(Out& out, int32_t row, int32_t col) {
    const int32_t code = m_pan[row][col].nType;
    if (code > kHan + kSoldier || code < 0) return;
    const int32_t colour = code < kHan ? kCho : kHan;
    if constexpr (Out::kCapturesOnly) {
        if (out.enemy != nullptr && out.has_quiet) {
            const SideCells& reach = kReach.at[code - colour][row][col];
            if (((out.enemy->bits[0] & reach.bits[0]) | (out.enemy->bits[1] & reach.bits[1])) ==
                0) {
                return;
            }
        }
    }
    switch (code - colour) {
        case kChariot:
            gen_chariot(out, row, col, colour);
            break;
        case kCannon:
            gen_cannon(out, row, col, colour);
            break;
        case kHorse:
            gen_horse(out, row, col, colour);
            break;
        case kElephant:
            gen_elephant(out, row, col, colour);
            break;
        case kGeneral:
        case kGuard:
            gen_palace_piece(out, row, col, colour);
            break;
        case kSoldier:
            gen_soldier(out, row, col, colour);
            break;
        default:
            break;
    }
}

// Generates the moves of every piece of the colour, cells in row-major order.
// The side's cells are gathered first without a branch per cell: which cells
// are the side's is unpredictable, and mispredicted branches would cost more
// than the moves themselves.
template <class Out>
inline void gen_side(Out& out, int32_t colour) {
    Cell own[kRows * kCols];
    int32_t nown = 0;
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            own[nown] = cell_at(row, col);
            nown += m_pan[row][col].nColor == colour ? 1 : 0;
        }
    }
    for (int32_t k = 0; k < nown; ++k) {
        // No position with a side's real piece set comes near this (see the
        // capacity test); boards made up of extra pieces stop here instead of
        // writing past the list.
        if (out.count > kMovesPerSide - kMovesPerPiece) break;
        gen_piece(out, own[k].row, own[k].col);
    }
}

// Row and column of each cell number row * 9 + col.
struct CellNumbers {
    Cell of[kRows * kCols];
};

constexpr CellNumbers build_cell_numbers() {
    CellNumbers numbers{};
    for (int32_t i = 0; i < kRows * kCols; ++i) numbers.of[i] = cell_at(i / kCols, i % kCols);
    return numbers;
}

constexpr CellNumbers kCellNumbers = build_cell_numbers();

// gen_side for a known set of the side's cells, visited in increasing cell
// number, which is the same row-major order.
template <class Out>
inline void gen_cells(Out& out, const SideCells& cells) {
    for (int32_t half = 0; half < 2; ++half) {
        uint64_t bits = cells.bits[half];
        while (bits != 0) {
            const int32_t i = half * 64 + std::countr_zero(bits);
            bits &= bits - 1;
            if (out.count > kMovesPerSide - kMovesPerPiece) return;
            gen_piece(out, kCellNumbers.of[i].row, kCellNumbers.of[i].col);
        }
    }
}

// Stable insertion sort by captured code.
inline void sort_by_capture(_MMOVE* list, int32_t count) {
    for (int32_t i = 1; i < count; ++i) {
        const _MMOVE mv = list[i];
        int32_t j = i;
        while (j > 0 && list[j - 1].nConfirm > mv.nConfirm) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = mv;
    }
}

}  // namespace

int32_t find_move(_MMOVE* list, int32_t count, int32_t row, int32_t col) {
    ListOut out{list, count};
    gen_piece(out, row, col);
    return out.count;
}

// [SECTION] Side-wide list

int32_t find_allmove(_MMOVE* list, int32_t count, int32_t colour) {
    ListOut out{list, count};
    gen_side(out, colour);
    count = out.count;
    // The stable sort by nConfirm. Most moves are quiet (14, the largest
    // code), so the quiet tail after the last capture already stands where
    // it belongs; before it, quiet moves slide back in order and the few
    // captures are sorted at the front.
    int32_t end = count;
    while (end > 0 && list[end - 1].nConfirm == kNone) --end;
    _MMOVE captures[kMovesPerSide];
    int32_t ncaptures = 0;
    int32_t back = end;
    for (int32_t i = end - 1; i >= 0; --i) {
        if (list[i].nConfirm == kNone) {
            list[--back] = list[i];
        } else {
            captures[ncaptures++] = list[i];
        }
    }
    for (int32_t i = 0; i < ncaptures; ++i) list[i] = captures[ncaptures - 1 - i];
    sort_by_capture(list, ncaptures);
    return count;
}

int32_t find_captures(_MMOVE* list, int32_t colour, _MMOVE& first_quiet, bool& has_quiet) {
    CaptureOut out{list, 0, {0, 0, 0, 0, kNone}, false, nullptr};
    gen_side(out, colour);
    sort_by_capture(list, out.count);
    first_quiet = out.first_quiet;
    has_quiet = out.has_quiet;
    return out.count;
}

SideCells side_cells(int32_t colour) {
    SideCells cells{{0, 0}};
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            if (m_pan[row][col].nColor != colour) continue;
            const int32_t i = row * kCols + col;
            cells.bits[i >> 6] |= uint64_t{1} << (i & 63);
        }
    }
    return cells;
}

int32_t find_captures_in(const SideCells& cells, const SideCells& enemy, _MMOVE* list,
                         _MMOVE& first_quiet, bool& has_quiet) {
    CaptureOut out{list, 0, {0, 0, 0, 0, kNone}, false, &enemy};
    gen_cells(out, cells);
    sort_by_capture(list, out.count);
    first_quiet = out.first_quiet;
    has_quiet = out.has_quiet;
    return out.count;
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
