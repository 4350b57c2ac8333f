// [SECTION] Cell tables
// [SECTION] Keeping the view
// [SECTION] Captures
// [SECTION] Quiet moves
#include "engine/SearchBoard.h"

#include <bit>
#include <initializer_list>
#include <type_traits>

#include "engine/EngineState.h"
#include "engine/MoveGen.h"
#include "engine/PieceSteps.h"

namespace janggi {

namespace {

using janggi::steps::kElephantLeaps;
using janggi::steps::kHorseLeaps;
using janggi::steps::kPalaceSteps;

// [SECTION] Cell tables

constexpr int32_t kCells = kRows * kCols;

constexpr CellBits bit(int32_t cell) {
    return std::is_constant_evaluated() ? CellBits{1} << cell : kCellBits.of[cell];
}
constexpr int32_t cell_of(int32_t row, int32_t col) { return row * kCols + col; }

constexpr int32_t palace_top(int32_t row, int32_t col) {
    if (col < 3 || col > 5) return -1;
    if (row <= 2) return 0;
    if (row >= 7) return 7;
    return -1;
}

inline int32_t lowest(CellBits bits) {
    const auto low = static_cast<uint64_t>(bits);
    return low != 0 ? std::countr_zero(low)
                    : 64 + std::countr_zero(static_cast<uint64_t>(bits >> 64));
}

// A target of a piece on a cell, with up to two cells that must be empty
// (-1: none).
struct Step {
    int8_t to;
    int8_t via1;
    int8_t via2;
};

struct Steps {
    uint8_t count;
    Step step[8];
};

struct Tables {
    CellBits board;     // all 90 cells
    CellBits not_col0;  // cells that have a left neighbour
    CellBits not_col8;  // cells that have a right neighbour
    Steps horse[kCells];
    Steps elephant[kCells];
    Steps palace[kCells];  // general and guard
    // The chariot's palace diagonals: via1 is the centre when the target is
    // the far corner (the centre must then be empty).
    Steps chariot_diagonal[kCells];
    // The cannon's jump over the palace centre (via1), at most one.
    Steps cannon_diagonal[kCells];
    Steps soldier_diagonal[kCells];
    CellBits palaces[2];  // the nine cells of each palace
    CellBits palace_targets[kCells];
    CellBits horse_targets[kCells];
    CellBits elephant_targets[kCells];
    CellBits chariot_first[kCells];  // the cells a chariot reaches first
};

constexpr void add(Steps& steps, int32_t to, int32_t via1 = -1, int32_t via2 = -1) {
    steps.step[steps.count++] = {static_cast<int8_t>(to), static_cast<int8_t>(via1),
                                 static_cast<int8_t>(via2)};
}

constexpr Tables build_tables() {
    Tables t{};
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            const int32_t at = cell_of(row, col);
            t.board |= bit(at);
            if (col > 0) t.not_col0 |= bit(at);
            if (col < kCols - 1) t.not_col8 |= bit(at);
            for (const auto& l : kHorseLeaps) {
                if (!on_board(row + l[0], col + l[1])) continue;
                add(t.horse[at], cell_of(row + l[0], col + l[1]), cell_of(row + l[2], col + l[3]));
                t.horse_targets[at] |= bit(cell_of(row + l[0], col + l[1]));
            }
            for (const auto& l : kElephantLeaps) {
                if (!on_board(row + l[0], col + l[1])) continue;
                add(t.elephant[at], cell_of(row + l[0], col + l[1]),
                    cell_of(row + l[2], col + l[3]), cell_of(row + l[4], col + l[5]));
                t.elephant_targets[at] |= bit(cell_of(row + l[0], col + l[1]));
            }
            if (col > 0) t.chariot_first[at] |= bit(at - 1);
            if (col < kCols - 1) t.chariot_first[at] |= bit(at + 1);
            if (row > 0) t.chariot_first[at] |= bit(at - kCols);
            if (row < kRows - 1) t.chariot_first[at] |= bit(at + kCols);
            const int32_t top = palace_top(row, col);
            if (top < 0) continue;
            for (const auto& s : kPalaceSteps[row - top][col - 3]) {
                if (s[0] < 0) break;
                add(t.palace[at], cell_of(top + s[0], 3 + s[1]));
                t.palaces[top == 0 ? 0 : 1] |= bit(at);
                t.palace_targets[at] |= bit(cell_of(top + s[0], 3 + s[1]));
            }
            const int32_t centre = cell_of(top + 1, 4);
            const int32_t far_row = row == top ? top + 2 : top;
            const int32_t far_col = col == 3 ? 5 : 3;
            if (row == top + 1 && col == 4) {
                add(t.chariot_diagonal[at], cell_of(top + 2, 5));
                add(t.chariot_diagonal[at], cell_of(top, 3));
                add(t.chariot_diagonal[at], cell_of(top + 2, 3));
                add(t.chariot_diagonal[at], cell_of(top, 5));
            } else if (row != top + 1 && col != 4) {
                add(t.chariot_diagonal[at], centre);
                add(t.chariot_diagonal[at], cell_of(far_row, far_col), centre);
                add(t.cannon_diagonal[at], cell_of(far_row, far_col), centre);
            }
            for (int32_t k = 0; k < t.chariot_diagonal[at].count; ++k) {
                if (t.chariot_diagonal[at].step[k].via1 < 0) {
                    t.chariot_first[at] |= bit(t.chariot_diagonal[at].step[k].to);
                }
            }
        }
    }
    // A soldier's palace diagonals go by position only.
    add(t.soldier_diagonal[cell_of(2, 3)], cell_of(1, 4));
    add(t.soldier_diagonal[cell_of(2, 5)], cell_of(1, 4));
    add(t.soldier_diagonal[cell_of(1, 4)], cell_of(0, 3));
    add(t.soldier_diagonal[cell_of(1, 4)], cell_of(0, 5));
    add(t.soldier_diagonal[cell_of(7, 3)], cell_of(8, 4));
    add(t.soldier_diagonal[cell_of(7, 5)], cell_of(8, 4));
    add(t.soldier_diagonal[cell_of(8, 4)], cell_of(9, 3));
    add(t.soldier_diagonal[cell_of(8, 4)], cell_of(9, 5));
    return t;
}

constexpr Tables kTables = build_tables();

constexpr CellBits kSoldierDiagonalFrom = bit(cell_of(2, 3)) | bit(cell_of(2, 5)) |
                                          bit(cell_of(1, 4)) | bit(cell_of(7, 3)) |
                                          bit(cell_of(7, 5)) | bit(cell_of(8, 4));

inline bool is_cannon_code(int32_t code) {
    return code == kCho + kCannon || code == kHan + kCannon;
}

inline const _MSTONE& cell_at(int32_t cell) { return (&m_pan[0][0])[cell]; }

// Row and column of each cell number.
struct CellPlaces {
    uint8_t row[kCells];
    uint8_t col[kCells];
};

constexpr CellPlaces build_places() {
    CellPlaces p{};
    for (int32_t i = 0; i < kCells; ++i) {
        p.row[i] = static_cast<uint8_t>(i / kCols);
        p.col[i] = static_cast<uint8_t>(i % kCols);
    }
    return p;
}

constexpr CellPlaces kPlaces = build_places();

// Captures gathered with a key that restores find_captures' order: the
// captured code, then the mover's cell (generation visits cells in order),
// then the place of the move among the mover's own moves.
// The key holds the whole move (the target cell below the order's fields),
// so the sort moves single words and the list is written once, sorted.
struct CaptureList {
    explicit CaptureList(_MMOVE* out) : list(out) {}
    _MMOVE* list;
    uint32_t keys[kMovesPerSide];  // written before read: no need to clear
    int32_t count = 0;

    void add(int32_t from, int32_t to, int32_t code, int32_t seq) {
        keys[count++] = static_cast<uint32_t>(code) << 24 | static_cast<uint32_t>(from) << 16 |
                        static_cast<uint32_t>(seq) << 8 | static_cast<uint32_t>(to);
    }

    // Sorts and writes the moves; returns the count.
    int32_t finish() {
        for (int32_t i = 1; i < count; ++i) {
            const uint32_t key = keys[i];
            int32_t j = i;
            while (j > 0 && keys[j - 1] > key) {
                keys[j] = keys[j - 1];
                --j;
            }
            keys[j] = key;
        }
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t key = keys[i];
            const auto from = static_cast<int32_t>(key >> 16 & 0xFF);
            const auto to = static_cast<int32_t>(key & 0xFF);
            list[i] = {kPlaces.col[from], kPlaces.row[from], kPlaces.col[to], kPlaces.row[to],
                       static_cast<int32_t>(key >> 24)};
        }
        return count;
    }
};

}  // namespace

// [SECTION] Keeping the view

void SearchBoard::load() {
    *this = SearchBoard{};
    bool plain = true;
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            const _MSTONE& cell = m_pan[row][col];
            if ((cell.nType == kNone) != (cell.nColor == kNone)) plain = false;
            if (cell.nType < 0 || cell.nType > kNone) plain = false;
            if (cell.nType < 0 || cell.nType >= kNone) continue;
            if (cell.nColor != colour_of_code(cell.nType)) plain = false;
            const int32_t at = cell_of(row, col);
            code_[cell.nType] |= bit(at);
            if (count_[cell.nType] < 16) {
                slot_[at] = static_cast<uint8_t>(count_[cell.nType]);
                at_[cell.nType][count_[cell.nType]++] = static_cast<uint8_t>(at);
            }
            side_[cell.nType < kHan ? 0 : 1] |= bit(at);
            flip(cell.nType < kHan ? 0 : 1, row, col);
        }
    }
    const auto pieces = [](CellBits bits) {
        return std::popcount(static_cast<uint64_t>(bits)) +
               std::popcount(static_cast<uint64_t>(bits >> 64));
    };
    // No more of a kind than a side starts with: then no list can come near
    // its room, and the generator's guard against that never acts.
    constexpr int32_t kStartCounts[7] = {1, 2, 2, 2, 2, 2, 5};
    bool counts_ok = true;
    for (int32_t code = 0; code < 14; ++code) {
        counts_ok = counts_ok && pieces(code_[code]) <= kStartCounts[code % 7];
    }
    usable_ = plain && counts_ok;
}

bool SearchBoard::matches_board() const {
    SearchBoard fresh;
    fresh.load();
    for (int32_t code = 0; code < 14; ++code) {
        if (fresh.count_[code] != count_[code]) return false;
        if (kKeepsBits[code] && fresh.code_[code] != code_[code]) return false;
        CellBits listed = 0;
        for (int32_t k = 0; k < count_[code]; ++k) {
            if (slot_[at_[code][k]] != k) return false;
            listed |= bit(at_[code][k]);
        }
        if (listed != fresh.code_[code]) return false;
    }
    for (int32_t col = 0; col < kCols; ++col) {
        if (fresh.cols_[0][col] != cols_[0][col] || fresh.cols_[1][col] != cols_[1][col]) {
            return false;
        }
    }
    for (int32_t row = 0; row < kRows; ++row) {
        if (fresh.rows_[0][row] != rows_[0][row] || fresh.rows_[1][row] != rows_[1][row]) {
            return false;
        }
    }
    return fresh.side_[0] == side_[0] && fresh.side_[1] == side_[1];
}

// [SECTION] Captures

namespace {

inline int32_t top_bit(uint32_t mask) {
    return mask == 0 ? -1 : static_cast<int32_t>(std::bit_width(mask)) - 1;
}
inline int32_t low_bit(uint32_t mask) { return mask == 0 ? -1 : std::countr_zero(mask); }

// The first and the second piece from a cell along each line (left, right,
// up, down), as cell numbers, -1 for none.
struct LinePieces {
    int32_t first[4];
    int32_t second[4];
};

inline LinePieces line_pieces(uint32_t row_mask, uint32_t col_mask, int32_t row, int32_t col) {
    LinePieces p;
    const int32_t base = row * kCols;
    uint32_t m = row_mask & ((1u << col) - 1);
    int32_t a = top_bit(m);
    int32_t b = top_bit(m & ~(a < 0 ? 0u : 1u << a));
    p.first[0] = a < 0 ? -1 : base + a;
    p.second[0] = b < 0 ? -1 : base + b;
    m = row_mask & ~((2u << col) - 1);
    a = low_bit(m);
    b = low_bit(m & (m - 1));
    p.first[1] = a < 0 ? -1 : base + a;
    p.second[1] = b < 0 ? -1 : base + b;
    m = col_mask & ((1u << row) - 1);
    a = top_bit(m);
    b = top_bit(m & ~(a < 0 ? 0u : 1u << a));
    p.first[2] = a < 0 ? -1 : a * kCols + col;
    p.second[2] = b < 0 ? -1 : b * kCols + col;
    m = col_mask & ~((2u << row) - 1);
    a = low_bit(m);
    b = low_bit(m & (m - 1));
    p.first[3] = a < 0 ? -1 : a * kCols + col;
    p.second[3] = b < 0 ? -1 : b * kCols + col;
    return p;
}

// For a cell at `at` along a line of `length` cells and the line's
// occupancy, the first piece each way and the second piece each way, as bit
// sets of the line (the cell's own bit is ignored).
struct LineTables {
    uint16_t row_first[kCols][1 << kCols];
    uint16_t row_second[kCols][1 << kCols];
    uint16_t col_first[kRows][1 << kRows];
    uint16_t col_second[kRows][1 << kRows];
};

constexpr void line_entry(int32_t at, int32_t length, uint32_t mask, uint16_t& first,
                          uint16_t& second) {
    uint32_t f = 0;
    uint32_t s = 0;
    for (int32_t step : {-1, 1}) {
        int32_t seen = 0;
        for (int32_t i = at + step; i >= 0 && i < length && seen < 2; i += step) {
            if ((mask & (1u << i)) == 0) continue;
            (seen == 0 ? f : s) |= 1u << i;
            ++seen;
        }
    }
    first = static_cast<uint16_t>(f);
    second = static_cast<uint16_t>(s);
}

constexpr LineTables build_line_tables() {
    LineTables t{};
    for (int32_t at = 0; at < kCols; ++at) {
        for (uint32_t mask = 0; mask < (1u << kCols); ++mask) {
            line_entry(at, kCols, mask, t.row_first[at][mask], t.row_second[at][mask]);
        }
    }
    for (int32_t at = 0; at < kRows; ++at) {
        for (uint32_t mask = 0; mask < (1u << kRows); ++mask) {
            line_entry(at, kRows, mask, t.col_first[at][mask], t.col_second[at][mask]);
        }
    }
    return t;
}

constexpr LineTables kLineTables = build_line_tables();

// A horse's or elephant's leap by the difference of the target's and the
// mover's cell numbers (unique among one kind's leaps): its place in the
// generation order and the offsets of the cells that must be empty.
struct LeapBack {
    int8_t seq;
    int8_t via1;
    int8_t via2;  // 0 for the horse
};

struct LeapsBack {
    LeapBack horse[2 * 19 + 1];
    LeapBack elephant[2 * 29 + 1];
};

constexpr LeapsBack build_leaps_back() {
    LeapsBack b{};
    for (int32_t k = 0; k < 8; ++k) {
        const auto& h = kHorseLeaps[k];
        b.horse[h[0] * kCols + h[1] + 19] = {static_cast<int8_t>(k),
                                             static_cast<int8_t>(h[2] * kCols + h[3]), 0};
        const auto& e = kElephantLeaps[k];
        b.elephant[e[0] * kCols + e[1] + 29] = {static_cast<int8_t>(k),
                                                static_cast<int8_t>(e[2] * kCols + e[3]),
                                                static_cast<int8_t>(e[4] * kCols + e[5])};
    }
    return b;
}

constexpr LeapsBack kLeapsBack = build_leaps_back();

}  // namespace

int32_t SearchBoard::all_moves(int32_t colour, _MMOVE* list) const {
    return quiet_moves(colour, list, captures(colour, list));
}

// The moves onto empty cells, piece by piece in cell order and each piece's
// in the generator's order.
int32_t SearchBoard::quiet_moves(int32_t colour, _MMOVE* list, int32_t count) const {
    // The board itself answers single cells faster than the bit sets.
    const auto empty = [](int32_t cell) { return cell_at(cell).nType == kNone; };
    const auto emit = [&](int32_t from, int32_t to) {
        list[count++] = {kPlaces.col[from], kPlaces.row[from], kPlaces.col[to], kPlaces.row[to],
                         kNone};
    };
    // The empty cells from the cell towards `stop` (the first piece that
    // way, or one past the edge), stepping by `step`.
    const auto run = [&](int32_t from, int32_t first, int32_t stop, int32_t step) {
        for (int32_t to = first; to != stop; to += step) emit(from, to);
    };
    const int32_t forward = colour == m_eStone ? kCols : -kCols;
    const CellBits own = side_[colour == kHan ? 1 : 0];
    for (int32_t half = 0; half < 2; ++half) {
        for (auto bits = static_cast<uint64_t>(half == 0 ? own : own >> 64); bits != 0;
             bits &= bits - 1) {
            const int32_t at = half * 64 + std::countr_zero(bits);
            const int32_t row = kPlaces.row[at];
            const int32_t col = kPlaces.col[at];
            switch (cell_at(at).nType - colour) {
                case kChariot: {
                    const Steps& diagonal = kTables.chariot_diagonal[at];
                    for (int32_t k = 0; k < diagonal.count; ++k) {
                        const Step& st = diagonal.step[k];
                        if (st.via1 >= 0 && !empty(st.via1)) continue;
                        if (empty(st.to)) emit(at, st.to);
                    }
                    const uint32_t rm = row_taken(row);
                    const uint32_t cm = col_taken(col);
                    const int32_t left = top_bit(rm & ((1u << col) - 1));
                    const int32_t right = low_bit(rm & ~((2u << col) - 1));
                    const int32_t up = top_bit(cm & ((1u << row) - 1));
                    const int32_t down = low_bit(cm & ~((2u << row) - 1));
                    const int32_t base = row * kCols;
                    run(at, at - 1, base + left, -1);
                    run(at, at + 1, base + (right < 0 ? kCols : right), 1);
                    run(at, at - kCols, (up < 0 ? -1 : up) * kCols + col, -kCols);
                    run(at, at + kCols, (down < 0 ? kRows : down) * kCols + col, kCols);
                    break;
                }
                case kCannon: {
                    const Steps& diagonal = kTables.cannon_diagonal[at];
                    if (diagonal.count != 0) {
                        const Step& st = diagonal.step[0];
                        if (!empty(st.via1) && !is_cannon_code(cell_at(st.via1).nType) &&
                            empty(st.to)) {
                            emit(at, st.to);
                        }
                    }
                    const LinePieces lines = line_pieces(row_taken(row), col_taken(col), row, col);
                    constexpr int32_t kStep[4] = {-1, 1, -kCols, kCols};
                    for (int32_t dir = 0; dir < 4; ++dir) {
                        const int32_t screen = lines.first[dir];
                        if (screen < 0 || is_cannon_code(cell_at(screen).nType)) continue;
                        int32_t stop = lines.second[dir];
                        if (stop < 0) {
                            // One past the edge along this line.
                            stop = dir == 0   ? row * kCols - 1
                                   : dir == 1 ? row * kCols + kCols
                                   : dir == 2 ? col - kCols
                                              : kRows * kCols + col;
                        }
                        run(at, screen + kStep[dir], stop, kStep[dir]);
                    }
                    break;
                }
                case kHorse:
                case kElephant: {
                    const Steps& leaps = cell_at(at).nType - colour == kHorse
                                             ? kTables.horse[at]
                                             : kTables.elephant[at];
                    for (int32_t k = 0; k < leaps.count; ++k) {
                        const Step& st = leaps.step[k];
                        if (!empty(st.to) || !empty(st.via1)) continue;
                        if (st.via2 < 0 || empty(st.via2)) emit(at, st.to);
                    }
                    break;
                }
                case kGeneral:
                case kGuard: {
                    const Steps& steps = kTables.palace[at];
                    for (int32_t k = 0; k < steps.count; ++k) {
                        if (empty(steps.step[k].to)) emit(at, steps.step[k].to);
                    }
                    break;
                }
                case kSoldier: {
                    const Steps& diagonal = kTables.soldier_diagonal[at];
                    for (int32_t k = 0; k < diagonal.count; ++k) {
                        if (empty(diagonal.step[k].to)) emit(at, diagonal.step[k].to);
                    }
                    if (col > 0 && empty(at - 1)) emit(at, at - 1);
                    if (col < kCols - 1 && empty(at + 1)) emit(at, at + 1);
                    const int32_t ahead = at + forward;
                    if (ahead >= 0 && ahead < kCells && empty(ahead)) emit(at, ahead);
                    break;
                }
                default:
                    break;
            }
        }
    }
    return count;
}

int32_t SearchBoard::captures(int32_t colour, _MMOVE* list) const {
    return colour == kHan ? captures_of<kHan>(list) : captures_of<kCho>(list);
}

// Written once for both colours; each gets its own copy with the piece codes
// known.
template <int32_t Colour>
int32_t SearchBoard::captures_of(_MMOVE* list) const {
    constexpr int32_t colour = Colour;
    const int32_t me = colour == kHan ? 1 : 0;
    const CellBits enemy = side_[1 - me];
    const CellBits occupied = side_[0] | side_[1];
    const int32_t them = other_colour(colour);
    CaptureList out(list);

    // Chariots: palace diagonals first, then the first piece of each line.
    for (int32_t n = 0; n < count_[colour + kChariot]; ++n) {
        const int32_t at = at_[colour + kChariot][n];
        const Steps& diagonal = kTables.chariot_diagonal[at];
        for (int32_t k = 0; k < diagonal.count; ++k) {
            const Step& s = diagonal.step[k];
            if (s.via1 >= 0 && (occupied & bit(s.via1)) != 0) continue;
            if ((enemy & bit(s.to)) != 0) out.add(at, s.to, cell_at(s.to).nType, k);
        }
        // The first piece each way along the row and the column, looked up
        // from the lines' occupancy; the enemy ones are the captures, left
        // and up (lower bits) before right and down.
        const int32_t row = kPlaces.row[at];
        const int32_t col = kPlaces.col[at];
        for (uint32_t hits = kLineTables.row_first[col][row_taken(row)] & rows_[1 - me][row];
             hits != 0; hits &= hits - 1) {
            const int32_t c = std::countr_zero(hits);
            const int32_t to = row * kCols + c;
            out.add(at, to, cell_at(to).nType, c < col ? 4 : 5);
        }
        for (uint32_t hits = kLineTables.col_first[row][col_taken(col)] & cols_[1 - me][col];
             hits != 0; hits &= hits - 1) {
            const int32_t r = std::countr_zero(hits);
            const int32_t to = r * kCols + col;
            out.add(at, to, cell_at(to).nType, r < row ? 6 : 7);
        }
    }
    // Cannons: the jump over the palace centre, then over the first piece of
    // each line to the second; neither piece may be a cannon.
    for (int32_t n = 0; n < count_[colour + kCannon]; ++n) {
        const int32_t at = at_[colour + kCannon][n];
        const Steps& diagonal = kTables.cannon_diagonal[at];
        if (diagonal.count != 0) {
            const Step& s = diagonal.step[0];
            if ((occupied & bit(s.via1)) != 0 && !is_cannon_code(cell_at(s.via1).nType) &&
                (enemy & bit(s.to)) != 0 && !is_cannon_code(cell_at(s.to).nType)) {
                out.add(at, s.to, cell_at(s.to).nType, 0);
            }
        }
        // The second piece each way, looked up; its screen is the first
        // piece on the same side.
        const int32_t row = kPlaces.row[at];
        const int32_t col = kPlaces.col[at];
        const uint32_t row_mask = row_taken(row);
        const uint32_t row_screens = kLineTables.row_first[col][row_mask];
        for (uint32_t hits = kLineTables.row_second[col][row_mask] & rows_[1 - me][row]; hits != 0;
             hits &= hits - 1) {
            const int32_t c = std::countr_zero(hits);
            const int32_t screen =
                c < col ? std::countr_zero(row_screens) : 31 - std::countl_zero(row_screens);
            const int32_t to = row * kCols + c;
            const int32_t code = cell_at(to).nType;
            if (is_cannon_code(code) || is_cannon_code(m_pan[row][screen].nType)) continue;
            out.add(at, to, code, c < col ? 1 : 2);
        }
        const uint32_t col_mask = col_taken(col);
        const uint32_t col_screens = kLineTables.col_first[row][col_mask];
        for (uint32_t hits = kLineTables.col_second[row][col_mask] & cols_[1 - me][col]; hits != 0;
             hits &= hits - 1) {
            const int32_t r = std::countr_zero(hits);
            const int32_t screen =
                r < row ? std::countr_zero(col_screens) : 31 - std::countl_zero(col_screens);
            const int32_t to = r * kCols + col;
            const int32_t code = cell_at(to).nType;
            if (is_cannon_code(code) || is_cannon_code(m_pan[screen][col].nType)) continue;
            out.add(at, to, code, r < row ? 3 : 4);
        }
    }
    // Horses and elephants: the enemy pieces a leap away whose steps are
    // empty.
    for (int32_t n = 0; n < count_[colour + kHorse]; ++n) {
        const int32_t at = at_[colour + kHorse][n];
        for (CellBits hits = kTables.horse_targets[at] & enemy; hits != 0; hits &= hits - 1) {
            const int32_t to = lowest(hits);
            const LeapBack& leap = kLeapsBack.horse[to - at + 19];
            if (cell_at(at + leap.via1).nType != kNone) continue;
            out.add(at, to, cell_at(to).nType, leap.seq);
        }
    }
    for (int32_t n = 0; n < count_[colour + kElephant]; ++n) {
        const int32_t at = at_[colour + kElephant][n];
        for (CellBits hits = kTables.elephant_targets[at] & enemy; hits != 0; hits &= hits - 1) {
            const int32_t to = lowest(hits);
            const LeapBack& leap = kLeapsBack.elephant[to - at + 29];
            if (cell_at(at + leap.via1).nType != kNone || cell_at(at + leap.via2).nType != kNone) {
                continue;
            }
            out.add(at, to, cell_at(to).nType, leap.seq);
        }
    }
    // General and guards: the palace steps, only in a palace that holds an
    // enemy piece (they stay in their palace, and rarely meet one there).
    const CellBits palace_pieces = code_[colour + kGeneral] | code_[colour + kGuard];
    for (const CellBits palace : kTables.palaces) {
        if ((palace_pieces & palace) == 0 || (enemy & palace) == 0) continue;
        for (CellBits bits = palace_pieces & palace; bits != 0; bits &= bits - 1) {
            const int32_t at = lowest(bits);
            if ((kTables.palace_targets[at] & enemy) == 0) continue;
            const Steps& steps = kTables.palace[at];
            for (int32_t k = 0; k < steps.count; ++k) {
                const _MSTONE& target = cell_at(steps.step[k].to);
                if (target.nColor == them) out.add(at, steps.step[k].to, target.nType, k);
            }
        }
    }
    // Soldiers, all at once: sideways and forward by shifting the set; the
    // palace diagonals (by position) first, cell by cell.
    const CellBits soldiers = code_[colour + kSoldier];
    if (soldiers != 0) {
        for (CellBits bits = soldiers & kSoldierDiagonalFrom; bits != 0; bits &= bits - 1) {
            const int32_t at = lowest(bits);
            const Steps& diagonal = kTables.soldier_diagonal[at];
            for (int32_t k = 0; k < diagonal.count; ++k) {
                const int32_t to = diagonal.step[k].to;
                if ((enemy & bit(to)) != 0) out.add(at, to, cell_at(to).nType, k);
            }
        }
        const bool down = colour == m_eStone;
        const CellBits left = ((soldiers & kTables.not_col0) >> 1) & enemy;
        const CellBits right = ((soldiers & kTables.not_col8) << 1) & enemy;
        const CellBits forward =
            (down ? (soldiers << kCols) & kTables.board : soldiers >> kCols) & enemy;
        // Most nodes have no soldier capture at all: one test for the three.
        if ((left | right | forward) != 0) {
            for (CellBits hits = left; hits != 0; hits &= hits - 1) {
                const int32_t to = lowest(hits);
                out.add(to + 1, to, cell_at(to).nType, 2);
            }
            for (CellBits hits = right; hits != 0; hits &= hits - 1) {
                const int32_t to = lowest(hits);
                out.add(to - 1, to, cell_at(to).nType, 3);
            }
            for (CellBits hits = forward; hits != 0; hits &= hits - 1) {
                const int32_t to = lowest(hits);
                out.add(down ? to - kCols : to + kCols, to, cell_at(to).nType, 4);
            }
        }
    }
    return out.finish();
}

bool SearchBoard::takes_general(int32_t colour) const {
    const int32_t them = other_colour(colour);
    const CellBits palace_pieces = code_[colour + kGeneral] | code_[colour + kGuard];
    for (CellBits bits = code_[them + kGeneral]; bits != 0; bits &= bits - 1) {
        const int32_t at = lowest(bits);
        // Palace steps go both ways, so the general and guards that could
        // step onto it are those a step away from it.
        if ((kTables.palace_targets[at] & palace_pieces) != 0) return true;
        if (general_attacked(kPlaces.row[at], kPlaces.col[at], them)) return true;
    }
    return false;
}

// [SECTION] Quiet moves

bool SearchBoard::has_quiet(int32_t colour) const {
    const CellBits occupied = side_[0] | side_[1];
    const CellBits empty = ~occupied & kTables.board;
    const CellBits soldiers = code_[colour + kSoldier];
    const CellBits forward =
        colour == m_eStone ? (soldiers << kCols) & kTables.board : soldiers >> kCols;
    if (((((soldiers & kTables.not_col0) >> 1) | ((soldiers & kTables.not_col8) << 1) | forward) &
         empty) != 0) {
        return true;
    }
    for (CellBits bits = soldiers & kSoldierDiagonalFrom; bits != 0; bits &= bits - 1) {
        const Steps& diagonal = kTables.soldier_diagonal[lowest(bits)];
        for (int32_t k = 0; k < diagonal.count; ++k) {
            if ((empty & bit(diagonal.step[k].to)) != 0) return true;
        }
    }
    for (CellBits bits = code_[colour + kGeneral] | code_[colour + kGuard]; bits != 0;
         bits &= bits - 1) {
        if ((kTables.palace_targets[lowest(bits)] & empty) != 0) return true;
    }
    // A chariot moves quietly exactly when a cell it reaches first is empty
    // (its far palace corner needs the empty centre, itself a quiet move).
    for (int32_t n = 0; n < count_[colour + kChariot]; ++n) {
        if ((kTables.chariot_first[at_[colour + kChariot][n]] & empty) != 0) return true;
    }
    for (int32_t kind : {kHorse, kElephant}) {
        const Steps* table = kind == kHorse ? kTables.horse : kTables.elephant;
        for (int32_t n = 0; n < count_[colour + kind]; ++n) {
            const Steps& leaps = table[at_[colour + kind][n]];
            for (int32_t k = 0; k < leaps.count; ++k) {
                const Step& s = leaps.step[k];
                if (cell_at(s.to).nType != kNone || cell_at(s.via1).nType != kNone) continue;
                if (s.via2 < 0 || cell_at(s.via2).nType == kNone) return true;
            }
        }
    }
    // A cannon moves quietly onto an empty cell just beyond a screen that is
    // not a cannon, or jumps the palace centre onto an empty corner.
    for (int32_t n = 0; n < count_[colour + kCannon]; ++n) {
        const int32_t at = at_[colour + kCannon][n];
        const Steps& diagonal = kTables.cannon_diagonal[at];
        if (diagonal.count != 0) {
            const Step& s = diagonal.step[0];
            if ((occupied & bit(s.via1)) != 0 && !is_cannon_code(cell_at(s.via1).nType) &&
                (empty & bit(s.to)) != 0) {
                return true;
            }
        }
        const int32_t row = kPlaces.row[at];
        const int32_t col = kPlaces.col[at];
        const LinePieces lines = line_pieces(row_taken(row), col_taken(col), row, col);
        constexpr int32_t kStep[4] = {-1, 1, -kCols, kCols};
        for (int32_t dir = 0; dir < 4; ++dir) {
            const int32_t screen = lines.first[dir];
            if (screen < 0 || is_cannon_code(cell_at(screen).nType)) continue;
            const int32_t along = dir < 2 ? kPlaces.col[screen] : kPlaces.row[screen];
            const bool at_edge = along == (dir == 0 || dir == 2 ? 0
                                           : dir == 1           ? kCols - 1
                                                                : kRows - 1);
            if (!at_edge && (empty & bit(screen + kStep[dir])) != 0) return true;
        }
    }
    return false;
}

}  // namespace janggi
