// [SECTION] Tables
// [SECTION] Setting a position
// [SECTION] Moves
// [SECTION] Check test
// [SECTION] Making moves
// [SECTION] Repetitions and score
#include "engine/MasterBoard.h"

#include "engine/PieceSteps.h"
#include "engine/Search.h"

namespace janggi::master {

namespace {

// [SECTION] Tables

constexpr int32_t cell(int32_t row, int32_t col) { return row * kCols + col; }
constexpr int32_t row_of(int32_t sq) { return sq / kCols; }
constexpr int32_t col_of(int32_t sq) { return sq % kCols; }
// Only meaningful for a piece code: the empty code kNone is not below kHan and would come out as
// han, so callers test for an empty cell first.
constexpr int32_t colour_of(int32_t code) { return code < kHan ? kCho : kHan; }
constexpr int32_t index_of(int32_t colour) { return colour == kCho ? 0 : 1; }

// In the forward tables `to` is where the piece lands; in the `_from` tables it is where the
// leaper stands. A via of -1 means no cell is passed. Cells run from 0 to 89, so int8_t holds
// them.
struct Leap {
    int8_t to;
    int8_t via1;
    int8_t via2;
};

// Entries from count on are zero, which reads as a leap to cell 0, so loops must stop at count.
struct Leaps {
    int8_t count;
    Leap leap[8];
};

// The top row of the palace holding the cell, or -1.
constexpr int32_t palace_top(int32_t row, int32_t col) {
    if (col < 3 || col > 5) return -1;
    if (row <= 2) return 0;
    if (row >= 7) return 7;
    return -1;
}

struct Tables {
    Leaps horse[kSquares];
    Leaps elephant[kSquares];
    Leaps palace[kSquares];
    // Along a palace diagonal from the cell: first the next cell, then the
    // one beyond it (via1 = the next cell), -1 when none.
    Leaps diagonal[kSquares];
    // Who could leap onto the cell: the source and the cells passed.
    Leaps horse_from[kSquares];
    // Leapers get tables of their own because the passed cells depend on the starting end: a horse
    // goes from (0,0) to (2,1) through (1,0), but back through (1,1).
    Leap elephant_from[kSquares][8];
    int8_t elephant_from_count[kSquares];
};

// Has no bounds test of its own; since kTables is built at compile time, a ninth leap for one cell
// would stop the build.
constexpr void add(Leaps& l, int32_t to, int32_t via1 = -1, int32_t via2 = -1) {
    l.leap[l.count++] = {static_cast<int8_t>(to), static_cast<int8_t>(via1),
                         static_cast<int8_t>(via2)};
}

constexpr Tables build() {
    Tables t{};
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            const int32_t at = cell(row, col);
            for (const auto& l : janggi::steps::kHorseLeaps) {
                // Testing the landing cell is enough: the cells passed lie between it and the
                // start.
                if (!on_board(row + l[0], col + l[1])) continue;
                const int32_t to = cell(row + l[0], col + l[1]);
                const int32_t via = cell(row + l[2], col + l[3]);
                add(t.horse[at], to, via);
                add(t.horse_from[to], at, via);
            }
            for (const auto& l : janggi::steps::kElephantLeaps) {
                if (!on_board(row + l[0], col + l[1])) continue;
                const int32_t to = cell(row + l[0], col + l[1]);
                const int32_t via1 = cell(row + l[2], col + l[3]);
                const int32_t via2 = cell(row + l[4], col + l[5]);
                add(t.elephant[at], to, via1, via2);
                t.elephant_from[to][t.elephant_from_count[to]++] = {
                    static_cast<int8_t>(at), static_cast<int8_t>(via1), static_cast<int8_t>(via2)};
            }
            const int32_t top = palace_top(row, col);
            if (top < 0) continue;
            for (const auto& s : janggi::steps::kPalaceSteps[row - top][col - 3]) {
                // A negative row ends a cell's list of palace steps.
                if (s[0] < 0) break;
                add(t.palace[at], cell(top + s[0], 3 + s[1]));
            }
            // The centre gets its four corners, a corner gets the centre and then the opposite
            // corner, and the middles of the sides get nothing. From (0,3), cell 3, the entries
            // are 13 with no via and 23 via 13.
            const int32_t centre = cell(top + 1, 4);
            if (at == centre) {
                add(t.diagonal[at], cell(top, 3));
                add(t.diagonal[at], cell(top, 5));
                add(t.diagonal[at], cell(top + 2, 3));
                add(t.diagonal[at], cell(top + 2, 5));
            } else if (row != top + 1 && col != 4) {
                const int32_t far = cell(row == top ? top + 2 : top, col == 3 ? 5 : 3);
                add(t.diagonal[at], centre);
                add(t.diagonal[at], far, centre);
            }
        }
    }
    return t;
}

constexpr Tables kTables = build();

constexpr int32_t kDirRow[4] = {0, 0, -1, 1};
constexpr int32_t kDirCol[4] = {-1, 1, 0, 0};

// Zobrist keys from a fixed sequence, the same in every run.
struct Keys {
    // There is no key for an empty cell, so kNone must never be used as the first index.
    uint64_t piece[kNone][kSquares];
    uint64_t han_to_move;
};

constexpr uint64_t split_mix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keys are drawn code by code, cell by cell, then the side to move; another order would change the
// key of every position.
constexpr Keys build_keys() {
    Keys k{};
    uint64_t state = 0x4A414E474749ull;
    for (auto& code : k.piece) {
        for (uint64_t& key : code) key = split_mix(state);
    }
    k.han_to_move = split_mix(state);
    return k;
}

constexpr Keys kKeys = build_keys();

// Indexed by kind_of_code; the limits add up to the 16 pieces of one side.
constexpr int32_t kMostOfKind[7] = {1, 2, 2, 2, 2, 2, 5};

}  // namespace

// [SECTION] Setting a position

int32_t Board::value(int32_t code) {
    // The range test comes first, so an empty cell or a code of -1 gives 0 and does not index
    // G_STONEVAL.
    if (code < 0 || code >= kNone || kind_of_code(code) == kGeneral) return 0;
    return G_STONEVAL[code];
}

bool Board::set(const int8_t (&cells)[kSquares], int32_t side_to_move, int32_t top_colour) {
    // Everything is checked against this local count before a member is written, so a refused
    // position leaves the board as it was.
    int32_t counts[kNone + 1] = {};
    for (int32_t sq = 0; sq < kSquares; ++sq) {
        const int32_t code = cells[sq];
        // Must come before the count, which uses the code as an index; kNone is allowed and has
        // its own slot.
        if (code < 0 || code > kNone) return false;
        ++counts[code];
        if (code < kNone && counts[code] > kMostOfKind[kind_of_code(code)]) return false;
    }
    if (counts[kCho + kGeneral] != 1 || counts[kHan + kGeneral] != 1) return false;
    top_ = top_colour == kCho ? kCho : kHan;
    side_ = side_to_move == kHan ? kHan : kCho;
    for (int32_t code = 0; code < kNone; ++code) {
        const int32_t kind = kind_of_code(code);
        const bool top_side = colour_of(code) == top_;
        for (int32_t sq = 0; sq < kSquares; ++sq) {
            // G_POSVAL is read from the top side's view, so the other side's cells are turned by
            // 180 degrees: its (9,0) reads row 0, column 8. The material value is added in, so one
            // lookup gives both.
            const int32_t row = top_side ? row_of(sq) : kRows - 1 - row_of(sq);
            const int32_t col = top_side ? col_of(sq) : kCols - 1 - col_of(sq);
            place_[code][sq] = static_cast<int16_t>(G_POSVAL[kind][row][col] + value(code));
        }
    }
    // The key, score, counts and generals start from nothing and put builds them up, so place_ has
    // to be filled before the loop below.
    key_ = side_ == kHan ? kKeys.han_to_move : 0;
    score_ = 0;
    for (int32_t& c : counts_) c = 0;
    general_[0] = general_[1] = -1;
    for (int32_t sq = 0; sq < kSquares; ++sq) {
        cells_[sq] = kNone;
        if (cells[sq] != kNone) put(sq, cells[sq]);
    }
    // put counts pieces only, so the number of empty cells is taken from the checking pass.
    counts_[kNone] = counts[kNone];
    stack_size_ = 0;
    past_ = 0;
    return true;
}

bool Board::set(const _MSTONE (&cells)[kRows][kCols], int32_t side_to_move, int32_t top_colour) {
    int8_t flat[kSquares];
    for (int32_t sq = 0; sq < kSquares; ++sq) {
        const int32_t code = cells[row_of(sq)][col_of(sq)].nType;
        // Any code outside the pieces becomes empty here, so the call below can refuse the
        // position only for its piece counts.
        flat[sq] = static_cast<int8_t>(code >= 0 && code < kNone ? code : kNone);
    }
    return set(flat, side_to_move, top_colour);
}

void Board::add_past(uint64_t key) {
    // Past positions must lie below all moves on the stack: with a move on it, or with kMaxPast
    // entries recorded, the call does nothing.
    if (stack_size_ != past_ || stack_size_ >= kMaxPast) return;
    // Marked as taking nothing, so the repetition scans read it like a quiet move and carry on to
    // older entries.
    stack_[stack_size_++] = {key, kNoMove, static_cast<int8_t>(kNone)};
    ++past_;
}

void Board::put(int32_t sq, int32_t code) {
    // The cell must be empty beforehand: a piece overwritten here would stay in the key, the
    // counts and the score.
    cells_[sq] = static_cast<int8_t>(code);
    key_ ^= kKeys.piece[code][sq];
    ++counts_[code];
    // place_ holds each side's values from its own view; han's are subtracted because score_ is
    // cho minus han.
    score_ += colour_of(code) == kCho ? place_[code][sq] : -place_[code][sq];
    if (kind_of_code(code) == kGeneral) general_[index_of(colour_of(code))] = sq;
}

void Board::lift(int32_t sq) {
    // The cell must hold a piece, as its code indexes the keys and place_. XOR with the same key
    // undoes what put did.
    const int32_t code = cells_[sq];
    cells_[sq] = kNone;
    key_ ^= kKeys.piece[code][sq];
    --counts_[code];
    score_ -= colour_of(code) == kCho ? place_[code][sq] : -place_[code][sq];
    if (kind_of_code(code) == kGeneral && general_[index_of(colour_of(code))] == sq) {
        // in_check reads -1 as a general that has been taken.
        general_[index_of(colour_of(code))] = -1;
    }
}

// [SECTION] Moves

int32_t Board::generate(Move* list, bool captures_only) const {
    const int32_t me = side_;
    int32_t n = 0;
    // Adds the move unless the cell holds an own piece, or is empty when only captures are wanted.
    // The callers below therefore check only the path, and the list must have room for kMaxMoves.
    auto target = [&](int32_t from, int32_t to) {
        const int32_t code = cells_[to];
        if (code == kNone) {
            if (!captures_only) list[n++] = make_move(from, to);
        } else if (colour_of(code) != me) {
            list[n++] = make_move(from, to);
        }
    };
    const int32_t forward = me == top_ ? 1 : -1;
    for (int32_t from = 0; from < kSquares; ++from) {
        const int32_t code = cells_[from];
        if (code == kNone || colour_of(code) != me) continue;
        const int32_t row = row_of(from);
        const int32_t col = col_of(from);
        switch (kind_of_code(code)) {
            case kGeneral:
            case kGuard: {
                const Leaps& l = kTables.palace[from];
                for (int32_t i = 0; i < l.count; ++i) target(from, l.leap[i].to);
                break;
            }
            case kChariot: {
                const Leaps& d = kTables.diagonal[from];
                for (int32_t i = 0; i < d.count; ++i) {
                    // Only the opposite corner has a via: the chariot reaches it when the centre
                    // is empty, while a piece on the centre can itself be taken through the other
                    // entry.
                    if (d.leap[i].via1 >= 0 && cells_[d.leap[i].via1] != kNone) continue;
                    target(from, d.leap[i].to);
                }
                for (int32_t dir = 0; dir < 4; ++dir) {
                    int32_t r = row + kDirRow[dir];
                    int32_t c = col + kDirCol[dir];
                    while (on_board(r, c)) {
                        const int32_t to = cell(r, c);
                        // The target is offered before the stop, so the first piece met can be
                        // captured and nothing behind it is reached.
                        target(from, to);
                        if (cells_[to] != kNone) break;
                        r += kDirRow[dir];
                        c += kDirCol[dir];
                    }
                }
                break;
            }
            case kCannon: {
                const Leaps& d = kTables.diagonal[from];
                for (int32_t i = 0; i < d.count; ++i) {
                    const int32_t via = d.leap[i].via1;
                    // A cannon has to jump, so the neighbouring cell on the diagonal is out; only
                    // corner to corner over the centre remains.
                    if (via < 0) continue;
                    const int32_t screen = cells_[via];
                    const int32_t dest = cells_[d.leap[i].to];
                    if (screen == kNone || kind_of_code(screen) == kCannon) continue;
                    if (dest != kNone && kind_of_code(dest) == kCannon) continue;
                    target(from, d.leap[i].to);
                }
                for (int32_t dir = 0; dir < 4; ++dir) {
                    int32_t r = row + kDirRow[dir];
                    int32_t c = col + kDirCol[dir];
                    // Looks for the screen. With a cannon on (0,0), a soldier on (3,0) and an
                    // enemy chariot on (6,0), the moves down the column are (4,0), (5,0) and the
                    // capture on (6,0).
                    while (on_board(r, c) && cells_[cell(r, c)] == kNone) {
                        r += kDirRow[dir];
                        c += kDirCol[dir];
                    }
                    // A cannon of either colour cannot be the screen.
                    if (!on_board(r, c) || kind_of_code(cells_[cell(r, c)]) == kCannon) continue;
                    r += kDirRow[dir];
                    c += kDirCol[dir];
                    while (on_board(r, c)) {
                        const int32_t to = cell(r, c);
                        const int32_t there = cells_[to];
                        // Nor can a cannon be captured by one; it ends the line without a move.
                        if (there != kNone && kind_of_code(there) == kCannon) break;
                        target(from, to);
                        if (there != kNone) break;
                        r += kDirRow[dir];
                        c += kDirCol[dir];
                    }
                }
                break;
            }
            case kHorse: {
                const Leaps& l = kTables.horse[from];
                for (int32_t i = 0; i < l.count; ++i) {
                    if (cells_[l.leap[i].via1] == kNone) target(from, l.leap[i].to);
                }
                break;
            }
            case kElephant: {
                const Leaps& l = kTables.elephant[from];
                for (int32_t i = 0; i < l.count; ++i) {
                    if (cells_[l.leap[i].via1] == kNone && cells_[l.leap[i].via2] == kNone) {
                        target(from, l.leap[i].to);
                    }
                }
                break;
            }
            case kSoldier: {
                // The palace diagonals go by position only, as the game's rules say.
                if (from == cell(2, 3) || from == cell(2, 5)) target(from, cell(1, 4));
                // From the centre the soldier goes to the corners on the board's edge, row 0 here
                // and row 9 below. attacked tests the same steps from the landing cell, so the two
                // must change together.
                if (from == cell(1, 4)) {
                    target(from, cell(0, 3));
                    target(from, cell(0, 5));
                }
                if (from == cell(7, 3) || from == cell(7, 5)) target(from, cell(8, 4));
                if (from == cell(8, 4)) {
                    target(from, cell(9, 3));
                    target(from, cell(9, 5));
                }
                // Without the column tests a step would wrap to another row: cell 9 is (1,0), but
                // cell 8 is (0,8).
                if (col > 0) target(from, from - 1);
                if (col < kCols - 1) target(from, from + 1);
                if (on_board(row + forward, col)) target(from, cell(row + forward, col));
                break;
            }
            default:
                break;
        }
    }
    return n;
}

// [SECTION] Check test

bool Board::attacked(int32_t sq, int32_t by) const {
    // Looks outwards from the cell and never reads what stands on it. The rule that cannons do not
    // take cannons is thus not applied to the target, which makes no difference for a general.
    const int32_t chariot = by + kChariot;
    const int32_t cannon = by + kCannon;
    const int32_t row = row_of(sq);
    const int32_t col = col_of(sq);
    for (int32_t dir = 0; dir < 4; ++dir) {
        int32_t r = row + kDirRow[dir];
        int32_t c = col + kDirCol[dir];
        while (on_board(r, c) && cells_[cell(r, c)] == kNone) {
            r += kDirRow[dir];
            c += kDirCol[dir];
        }
        if (!on_board(r, c)) continue;
        const int32_t first = cells_[cell(r, c)];
        if (first == chariot) return true;
        // A cannon met first neither attacks without a screen nor serves as one, so the line is
        // closed.
        if (kind_of_code(first) == kCannon) continue;
        r += kDirRow[dir];
        c += kDirCol[dir];
        while (on_board(r, c) && cells_[cell(r, c)] == kNone) {
            r += kDirRow[dir];
            c += kDirCol[dir];
        }
        if (on_board(r, c) && cells_[cell(r, c)] == cannon) return true;
    }
    // Diagonals read the same from both ends, so the forward table serves here.
    const Leaps& d = kTables.diagonal[sq];
    for (int32_t i = 0; i < d.count; ++i) {
        const int32_t to = d.leap[i].to;
        const int32_t via = d.leap[i].via1;
        if (via < 0) {
            if (cells_[to] == chariot) return true;
            continue;
        }
        // For the opposite corner the centre decides: empty lets a chariot through, a piece other
        // than a cannon is the screen a cannon needs.
        if (cells_[via] == kNone) {
            if (cells_[to] == chariot) return true;
        } else if (kind_of_code(cells_[via]) != kCannon && cells_[to] == cannon) {
            return true;
        }
    }
    const Leaps& h = kTables.horse_from[sq];
    for (int32_t i = 0; i < h.count; ++i) {
        if (cells_[h.leap[i].to] == by + kHorse && cells_[h.leap[i].via1] == kNone) return true;
    }
    for (int32_t i = 0; i < kTables.elephant_from_count[sq]; ++i) {
        const Leap& l = kTables.elephant_from[sq][i];
        if (cells_[l.to] == by + kElephant && cells_[l.via1] == kNone && cells_[l.via2] == kNone) {
            return true;
        }
    }
    const int32_t soldier = by + kSoldier;
    if (col > 0 && cells_[sq - 1] == soldier) return true;
    if (col < kCols - 1 && cells_[sq + 1] == soldier) return true;
    // The cell a soldier would step forward from: the top side moves down the rows, so for a
    // target on row 8 its soldier stands on row 7.
    const int32_t behind = by == top_ ? row - 1 : row + 1;
    if (behind >= 0 && behind < kRows && cells_[cell(behind, col)] == soldier) return true;
    if (sq == cell(1, 4)) {
        if (cells_[cell(2, 3)] == soldier || cells_[cell(2, 5)] == soldier) return true;
    } else if (sq == cell(0, 3) || sq == cell(0, 5)) {
        if (cells_[cell(1, 4)] == soldier) return true;
    } else if (sq == cell(8, 4)) {
        if (cells_[cell(7, 3)] == soldier || cells_[cell(7, 5)] == soldier) return true;
    } else if (sq == cell(9, 3) || sq == cell(9, 5)) {
        if (cells_[cell(8, 4)] == soldier) return true;
    }
    return false;
}

bool Board::in_check(int32_t colour) const {
    const int32_t at = general(colour);
    // The test for a missing general comes first, since attacked cannot take -1 as a cell.
    return at < 0 || attacked(at, other_colour(colour));
}

bool Board::leaves_check(Move m) {
    // Kept before make, which passes the turn to the other side.
    const int32_t me = side_;
    make(m);
    const bool bad = in_check(me);
    unmake();
    return bad;
}

int32_t Board::legal_moves(Move* list) {
    // Pseudo-legal moves go to a local list, so the caller's receives legal ones only, in the same
    // order; 0 means there are none.
    Move all[kMaxMoves];
    const int32_t n = generate(all, false);
    int32_t legal = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (!leaves_check(all[i])) list[legal++] = all[i];
    }
    return legal;
}

// [SECTION] Making moves

void Board::make(Move m) {
    const int32_t from = move_from(m);
    const int32_t to = move_to(m);
    const int32_t code = cells_[from];
    const int32_t taken = cells_[to];
    // Saved before anything changes, as unmake restores this key. The stack's size is not tested
    // here: has_room stops a game at 896 entries, which leaves 128 for the search.
    stack_[stack_size_++] = {key_, m, static_cast<int8_t>(taken)};
    // The captured piece has to be lifted before put writes over its cell.
    if (taken != kNone) lift(to);
    lift(from);
    put(to, code);
    side_ = other_colour(side_);
    key_ ^= kKeys.han_to_move;
}

void Board::unmake() {
    // The entry stays readable after the pop, because lift and put do not touch the stack.
    const Undo& u = stack_[--stack_size_];
    const int32_t from = move_from(u.move);
    const int32_t to = move_to(u.move);
    const int32_t code = cells_[to];
    lift(to);
    put(from, code);
    if (u.taken != kNone) put(to, u.taken);
    side_ = other_colour(side_);
    // Has to come last: lift and put have altered the key on the way, and the saved one also
    // brings back the side to move.
    key_ = u.key;
}

void Board::make_null() {
    // A taken code of -1 differs from kNone, so the repetition scans stop at a pass. The entry
    // must be popped by unmake_null; unmake would treat kNoMove as a move on cell 0.
    stack_[stack_size_++] = {key_, kNoMove, -1};
    side_ = other_colour(side_);
    key_ ^= kKeys.han_to_move;
}

void Board::unmake_null() {
    const Undo& u = stack_[--stack_size_];
    side_ = other_colour(side_);
    key_ = u.key;
}

// [SECTION] Repetitions and score

bool Board::repeated() const {
    // Goes from the newest entry back. If both sides move a horse out and back, the key saved four
    // entries down equals the current one. The key includes the side to move, so a match has the
    // same side to play.
    for (int32_t i = stack_size_ - 1; i >= 0; --i) {
        const Undo& u = stack_[i];
        if (u.taken != kNone) break;  // a capture or a pass: nothing earlier repeats
        if (u.key == key_) return true;
    }
    return false;
}

int32_t Board::repetitions() const {
    // The current standing is not counted, so a position on the board for the third time gives 2.
    int32_t n = 0;
    for (int32_t i = stack_size_ - 1; i >= 0; --i) {
        const Undo& u = stack_[i];
        if (u.taken != kNone) break;
        if (u.key == key_) ++n;
    }
    return n;
}

int32_t Board::evaluate() const { return side_ == kCho ? score_ : -score_; }

uint64_t position_key(const _MSTONE (&cells)[kRows][kCols], int32_t side_to_move) {
    // Has to follow the same conventions as set and put, or keys given to add_past would not match
    // the board's: any side but han counts as cho, and codes outside the pieces count as empty.
    uint64_t key = side_to_move == kHan ? kKeys.han_to_move : 0;
    for (int32_t sq = 0; sq < kSquares; ++sq) {
        const int32_t code = cells[row_of(sq)][col_of(sq)].nType;
        if (code >= 0 && code < kNone) key ^= kKeys.piece[code][sq];
    }
    return key;
}

}  // namespace janggi::master
