// [SECTION] Settings and clock
// [SECTION] Han's nodes (get_max)
// [SECTION] Cho's nodes (get_min)
// [SECTION] Root (J_play_ai)
#include "engine/Search.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "engine/EngineState.h"
#include "engine/MoveGen.h"
#include "engine/SearchBoard.h"

// [SECTION] Settings and clock

const int32_t G_LEVEL_CUTOFF[6] = {8, 7, 7, 6, 5, 5};
const int32_t G_LEVEL_CUTJOL[6] = {7, 6, 5, 4, 3, 0};
const int32_t G_LEVEL_CUTSANG[6] = {6, 5, 4, 3, 2, 0};
const int32_t G_LEVEL_CUTMA[6] = {5, 4, 3, 2, 1, 0};

int32_t G_CUTJOL = 5;
int32_t G_CUTSANG = 4;
int32_t G_CUTMA = 3;
int32_t m_nCutoff = 6;
int32_t m_nAILvl = 0;
int32_t m_nThinkTime = 0;
timeval m_tv = {0, 0};

namespace {

// The root's list slot; its children search from the slot below.
constexpr int32_t kRootSlot = kDepthSlots - 1;

std::atomic<bool> g_stop{false};
uint64_t g_nodes = 0;
int32_t g_score = 0;

timeval clock_now() {
    // The coarse monotonic clock costs a few nanoseconds and is far finer
    // than the whole seconds the search compares.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return {ts.tv_sec, ts.tv_nsec / 1000};
}

// The first coarse-clock instant, in nanoseconds, at which the whole seconds
// elapsed since m_tv reach m_nThinkTime - 1 (the lowest value when the think
// time leaves no second at all). Comparing with it is the same test as
// counting whole seconds of microseconds, without the divisions.
int64_t g_deadline_ns = 0;

void set_deadline() {
    const int64_t seconds = static_cast<int64_t>(m_nThinkTime) - 1;
    if (seconds <= 0) {
        g_deadline_ns = INT64_MIN;
        return;
    }
    const int64_t start_us = static_cast<int64_t>(m_tv.tv_sec) * 1000000 + m_tv.tv_usec;
    g_deadline_ns = (start_us + seconds * 1000000) * 1000;
}

// Reads the clock and the stop request: may this node still widen?
inline bool time_left() {
    if (g_stop.load(std::memory_order_relaxed)) return false;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec < g_deadline_ns;
}

inline int32_t mover_value(const _MMOVE& mv) {
    return G_STONEVAL[m_pan[mv.nFromY][mv.nFromX].nType];
}

// Each side's cells, kept up to date as the search makes and takes back
// moves on boards the bit-set view cannot take (g_fast false), so the
// capture nodes need not look for their pieces on every call.
SideCells g_cells[2];

// Where each kind stands, for the capture lists of plain boards (g_fast).
janggi::SearchBoard g_board;
bool g_fast = false;

inline SideCells& cells_of(int32_t colour) { return g_cells[colour == kHan ? 1 : 0]; }

inline void cell_bit(int32_t colour, int32_t row, int32_t col, bool on) {
    if (colour != kCho && colour != kHan) return;
    const int32_t i = row * kCols + col;
    const uint64_t bit = uint64_t{1} << (i & 63);
    uint64_t& word = cells_of(colour).bits[i >> 6];
    word = on ? (word | bit) : (word & ~bit);
}

// The most a stand-pat estimate adds to the score: half a chariot, the most
// valuable piece short of the general.
constexpr int32_t kMostStandPat = 1300 / 2;

// A node's moves short of a full list: the captures, sorted, and whether
// there is a quiet move, asked only when the node needs to know.
struct CaptureMoves {
    int32_t colour;
    int32_t count;
    bool quiet_known;
    bool quiet;

    CaptureMoves(int32_t side, _MMOVE* list) : colour(side), quiet_known(!g_fast), quiet(false) {
        _MMOVE first_quiet;
        count = g_fast ? g_board.captures(side, list)
                       : find_captures_in(cells_of(side), cells_of(other_colour(side)), list,
                                          first_quiet, quiet);
    }
    // For a node that asked already.
    void know_quiet(bool has) {
        quiet = has;
        quiet_known = true;
    }
    bool has_quiet() {
        if (!quiet_known) {
            quiet = g_board.has_quiet(colour);
            quiet_known = true;
        }
        return quiet;
    }
};

// After do_move (or evaluate) of a move of the mover, whose destination held
// a cell of dest_colour.
inline void cells_made(const _MMOVE& mv, int32_t mover, int32_t dest_colour) {
    if (g_fast) {
        g_board.made(mv, m_pan[mv.nToY][mv.nToX].nType);
        return;
    }
    cell_bit(mover, mv.nFromY, mv.nFromX, false);
    cell_bit(dest_colour, mv.nToY, mv.nToX, false);
    cell_bit(mover, mv.nToY, mv.nToX, true);
}

// undo_move, and the cells it puts back.
inline void take_back(const _MMOVE& mv, int32_t mover) {
    undo_move(mv);
    if (g_fast) {
        g_board.taken_back(mv, m_pan[mv.nFromY][mv.nFromX].nType);
        return;
    }
    cell_bit(mover, mv.nToY, mv.nToX, false);
    cell_bit(mover, mv.nFromY, mv.nFromX, true);
    cell_bit(colour_of_code(mv.nConfirm), mv.nToY, mv.nToX, true);
}

inline int32_t dest_colour(const _MMOVE& mv) { return m_pan[mv.nToY][mv.nToX].nColor; }

[[maybe_unused]] bool cells_match_board() {
    if (g_fast) return g_board.matches_board();
    for (int32_t colour : {kCho, kHan}) {
        const SideCells board = side_cells(colour);
        const SideCells& kept = cells_of(colour);
        if (board.bits[0] != kept.bits[0] || board.bits[1] != kept.bits[1]) return false;
    }
    return true;
}

}  // namespace

void J_stop_ai(bool stop) { g_stop.store(stop, std::memory_order_relaxed); }
const std::atomic<bool>& J_stop_requested() { return g_stop; }
uint64_t J_ai_nodes() { return g_nodes; }
int32_t J_ai_score() { return g_score; }

// [SECTION] Han's nodes (get_max)

namespace {

// Captures of codes below the cut code are followed in han's capture nodes;
// in its full-width nodes a capture of exactly that code is scored by
// position.
int32_t cut_code(int32_t depth) {
    if (depth > 6 || m_nAILvl == 5) return kNone;
    if (G_CUTJOL < depth) return kCho + kSoldier;
    if (G_CUTSANG < depth) return kCho + kElephant;
    if (G_CUTMA < depth) return kCho + kHorse;
    return 0;
}

int32_t max_full_width(int32_t depth, int32_t alpha, int32_t beta, int32_t score,
                       const _MMOVE* list, int32_t count) {
    const int32_t cut = cut_code(depth);
    for (int32_t i = 0; i < count; ++i) {
        const _MMOVE mv = list[i];
        const int32_t old_colour = dest_colour(mv);
        int32_t value;
        if (mv.nConfirm == cut) {
            value = evaluate(mv);
        } else {
            do_move(mv);
            value = G_STONEVAL[mv.nConfirm];
        }
        cells_made(mv, kHan, old_colour);
        const int32_t v = get_min(depth - 1, alpha, beta, score + value);
        take_back(mv, kHan);
        if (v >= beta) return kWin;
        alpha = std::max(alpha, v);
    }
    return alpha;
}

int32_t min_full_width(int32_t depth, int32_t alpha, int32_t beta, int32_t score,
                       const _MMOVE* list, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const _MMOVE mv = list[i];
        const int32_t old_colour = dest_colour(mv);
        int32_t value;
        if (mv.nConfirm == kNone) {
            value = evaluate(mv);
        } else {
            do_move(mv);
            value = -G_STONEVAL[mv.nConfirm];
        }
        cells_made(mv, kCho, old_colour);
        const int32_t v = get_max(depth - 1, alpha, beta, score + value);
        take_back(mv, kCho);
        if (v <= alpha) return kLoss;
        beta = std::min(beta, v);
    }
    return beta;
}

}  // namespace

namespace {

// Han's stand-pat estimate from the reference move (nullptr: a quiet move,
// worth 10 whoever makes it), guessing what the best remaining move is worth.
inline int32_t max_stand_pat(const _MMOVE* reference, int32_t alpha, int32_t beta, int32_t score) {
    int32_t estimate = score + 10;
    if (reference != nullptr) {
        const int32_t mover = mover_value(*reference);
        const int32_t victim = G_STONEVAL[reference->nConfirm];
        if (reference->nConfirm == kCho + kGeneral) {
            estimate = score + mover / 2;
        } else if (reference->nConfirm != kCho + kSoldier && mover < victim) {
            estimate = score + victim / 2;
        }
    }
    if (estimate >= beta) return kWin;
    return std::max(alpha, estimate);
}

inline int32_t min_stand_pat(const _MMOVE* reference, int32_t alpha, int32_t beta, int32_t score) {
    int32_t estimate = score - 10;
    if (reference != nullptr) {
        const int32_t mover = mover_value(*reference);
        const int32_t victim = G_STONEVAL[reference->nConfirm];
        if (reference->nConfirm != kHan + kSoldier && mover < victim) {
            estimate = score - victim / 2;
        }
    }
    if (estimate <= alpha) return kLoss;
    return std::min(beta, estimate);
}

// Han's node that only stands pat (the frontier, or out of time): no move
// is made. When every estimate it could make lies beyond the bounds, the
// answer is known without its captures (estimates run from score + 10 to
// score + 650, half a chariot).
int32_t max_stands(int32_t depth, int32_t alpha, int32_t beta, int32_t score) {
    _MMOVE* list = m_abmove[depth];
    // The bounds are compared first: the quiet-move question is asked only
    // when an answer could follow from them.
    const bool above = score + 10 >= beta;
    const bool below = score + kMostStandPat <= alpha && score + kMostStandPat < beta;
    const bool asked = g_fast && (above || below);
    const bool quiet = asked && g_board.has_quiet(kHan);
    if (quiet) {
        if (above) return kWin;
        if (!g_board.takes_general(kHan)) return alpha;
    }
    CaptureMoves moves(kHan, list);
    if (asked) moves.know_quiet(quiet);
    const int32_t count = moves.count;
    m_absize[depth] = count;
    if (count == 0 && !moves.has_quiet()) return score;
    if (count > 0 && list[0].nConfirm == kCho + kGeneral) return kWin;
    return max_stand_pat(count > 0 ? &list[0] : nullptr, alpha, beta, score);
}

int32_t min_stands(int32_t depth, int32_t alpha, int32_t beta, int32_t score) {
    _MMOVE* list = m_abmove[depth];
    const bool below = score - 10 <= alpha;
    const bool above = score - kMostStandPat >= beta && score - kMostStandPat > alpha;
    const bool asked = g_fast && (above || below);
    const bool quiet = asked && g_board.has_quiet(kCho);
    if (quiet) {
        if (below) return kLoss;
        if (!g_board.takes_general(kCho)) return beta;
    }
    CaptureMoves moves(kCho, list);
    if (asked) moves.know_quiet(quiet);
    const int32_t count = moves.count;
    m_absize[depth] = count;
    if (count == 0 && !moves.has_quiet()) return score;
    if (count > 0 && list[0].nConfirm == kHan + kGeneral) return kLoss;
    return min_stand_pat(count > 0 ? &list[0] : nullptr, alpha, beta, score);
}

}  // namespace

int32_t get_max(int32_t depth, int32_t alpha, int32_t beta, int32_t score) {
    ++g_nodes;
    assert(cells_match_board() && "the search changed m_pan without keeping its cell sets");
    // A frontier node (depth 0) neither widens nor follows captures, so it
    // has no use for the clock.
    if (depth <= 0 || !time_left()) return max_stands(depth, alpha, beta, score);
    _MMOVE* list = m_abmove[depth];
    if (m_nCutoff < depth) {
        const int32_t count = g_fast ? g_board.all_moves(kHan, list) : find_allmove(list, 0, kHan);
        m_absize[depth] = count;
        if (count == 0) return score;
        if (list[0].nConfirm == kCho + kGeneral) return kWin;
        return max_full_width(depth, alpha, beta, score, list, count);
    }
    // The other nodes need only the captures, and whether a quiet move
    // exists: those cost far less than the whole list, in the same order.
    CaptureMoves moves(kHan, list);
    const int32_t count = moves.count;
    m_absize[depth] = count;
    if (count == 0 && !moves.has_quiet()) return score;
    if (count > 0 && list[0].nConfirm == kCho + kGeneral) return kWin;

    const int32_t cut = cut_code(depth);
    int32_t i = 0;
    for (; i < count && list[i].nConfirm < cut; ++i) {
        const _MMOVE mv = list[i];
        const int32_t old_colour = dest_colour(mv);
        do_move(mv);
        cells_made(mv, kHan, old_colour);
        const int32_t v = get_min(depth - 1, alpha, beta, score + G_STONEVAL[mv.nConfirm]);
        take_back(mv, kHan);
        if (v >= beta) return kWin;
        alpha = std::max(alpha, v);
    }
    if (i < count) return max_stand_pat(&list[i], alpha, beta, score);
    if (moves.has_quiet()) return max_stand_pat(nullptr, alpha, beta, score);
    return alpha;
}

// [SECTION] Cho's nodes (get_min)

int32_t get_min(int32_t depth, int32_t alpha, int32_t beta, int32_t score) {
    ++g_nodes;
    assert(cells_match_board() && "the search changed m_pan without keeping its cell sets");
    // The clock is read before the moves are made; with no move the node
    // returns at once either way. A frontier node needs no clock (as above).
    if (depth <= 0 || !time_left()) return min_stands(depth, alpha, beta, score);
    _MMOVE* list = m_abmove[depth];
    if (m_nCutoff < depth) {
        const int32_t count = g_fast ? g_board.all_moves(kCho, list) : find_allmove(list, 0, kCho);
        m_absize[depth] = count;
        if (count == 0) return score;
        if (list[0].nConfirm == kHan + kGeneral) return kLoss;
        return min_full_width(depth, alpha, beta, score, list, count);
    }
    CaptureMoves moves(kCho, list);
    const int32_t count = moves.count;
    m_absize[depth] = count;
    if (count == 0 && !moves.has_quiet()) return score;
    if (count > 0 && list[0].nConfirm == kHan + kGeneral) return kLoss;

    for (int32_t i = 0; i < count; ++i) {
        const _MMOVE mv = list[i];
        const int32_t old_colour = dest_colour(mv);
        do_move(mv);
        cells_made(mv, kCho, old_colour);
        const int32_t v = get_max(depth - 1, alpha, beta, score - G_STONEVAL[mv.nConfirm]);
        take_back(mv, kCho);
        if (v <= alpha) return kLoss;
        beta = std::min(beta, v);
    }
    if (!moves.has_quiet()) return beta;
    return min_stand_pat(nullptr, alpha, beta, score);
}

// [SECTION] Root (J_play_ai)

namespace {

void load_level(int32_t level) {
    if (level < 0 || level > 5) return;
    m_nCutoff = G_LEVEL_CUTOFF[level];
    G_CUTJOL = G_LEVEL_CUTJOL[level];
    G_CUTSANG = G_LEVEL_CUTSANG[level];
    G_CUTMA = G_LEVEL_CUTMA[level];
}

// Thinner material searches deeper at the two strongest levels.
void adjust_for_material(int32_t level) {
    if (m_nConfirmN >= 19) --m_nCutoff;
    if (level == 4 || level == 5) {
        int32_t kinds[7] = {};
        for (const auto& row : m_pan) {
            for (const _MSTONE& cell : row) {
                if (cell.nType >= 0 && cell.nType < kNone) ++kinds[kind_of_code(cell.nType)];
            }
        }
        if (kinds[kCannon] < 3 || kinds[kChariot] < 3) --m_nCutoff;
        if (kinds[kSoldier] < 5 || kinds[kElephant] < 2 || kinds[kHorse] < 3) --m_nCutoff;
    }
    // Depth 0 must stay a frontier: the lists end there. Only repeated calls
    // with a level outside 0..5 late in a game could push it lower.
    m_nCutoff = std::max(m_nCutoff, 0);
}

bool repeats_check(const _MMOVE& mv) {
    return m_lastJangX[1] != -1 && mv.nFromX == m_lastJangX[1] && mv.nFromY == m_lastJangY[1] &&
           mv.nToX == m_lastJangX[0] && mv.nToY == m_lastJangY[0];
}

}  // namespace

namespace {

// One pass over the root list at the current settings: the best result, the
// candidate that reached it and the first two moves that equalled it.
struct RootPass {
    int32_t best;
    int32_t candidate = -1;
    int32_t first_alt = -1;
    int32_t second_alt = -1;
    bool stopped = false;
};

RootPass search_root(int32_t me) {
    const bool han = me == kHan;
    _MMOVE* root = m_abmove[kRootSlot];
    RootPass pass{han ? kLoss : kWin};
    for (int32_t i = 0; i < m_absize[kRootSlot]; ++i) {
        const _MMOVE mv = root[i];
        if (repeats_check(mv)) continue;
        const int32_t old_colour = dest_colour(mv);
        int32_t value;
        if (mv.nConfirm == kNone) {
            value = evaluate(mv);
        } else {
            do_move(mv);
            value = han ? G_STONEVAL[mv.nConfirm] : -G_STONEVAL[mv.nConfirm];
        }
        cells_made(mv, me, old_colour);
        const int32_t result = han ? get_min(kRootSlot - 1, pass.best, kWin, value)
                                   : get_max(kRootSlot - 1, kLoss, pass.best, value);
        take_back(mv, me);
        // A move whose search was cut short by a stop request proves nothing.
        if (g_stop.load(std::memory_order_relaxed)) {
            pass.stopped = true;
            break;
        }
        if (han ? result > pass.best : result < pass.best) {
            pass.candidate = i;
            pass.best = result;
            pass.first_alt = pass.second_alt = -1;
        } else if (result == pass.best) {
            if (pass.first_alt < 0) {
                pass.first_alt = i;
            } else if (pass.second_alt < 0) {
                pass.second_alt = i;
            }
        }
    }
    return pass;
}

// A proven result scores every move that keeps it the same, so the full
// search alone cannot tell a quick win from an endless one, nor a long
// defence from handing the general over. These passes search the root again
// with fewer full-width plies (a higher cutoff), shallowest first: the first
// depth at which a move wins is the soonest win; the deepest depth at which
// a move still escapes is the longest defence. Returns the root index to
// play, or -1 to keep the full search's choice. The level's cutoff is put
// back afterwards.
int32_t proven_result_move(int32_t me, int32_t best) {
    const bool han = me == kHan;
    const int32_t win = han ? kWin : kLoss;
    const int32_t loss = han ? kLoss : kWin;
    if (best != win && best != loss) return -1;
    const int32_t level_cutoff = m_nCutoff;
    int32_t pick = -1;
    for (int32_t cutoff = kRootSlot - 1; cutoff > level_cutoff; --cutoff) {
        m_nCutoff = cutoff;
        const RootPass pass = search_root(me);
        if (pass.stopped) {
            pick = -1;
            break;
        }
        if (best == win && pass.best == win) {
            pick = pass.candidate;
            break;
        }
        if (best == loss) {
            if (pass.best == loss) break;
            pick = pass.candidate;
        }
    }
    m_nCutoff = level_cutoff;
    return pick;
}

}  // namespace

void J_play_ai(int32_t level, int32_t /*unused*/, int32_t think_seconds) {
    m_best_move = {0, 0, 0, 0, kNone};
    g_nodes = 0;
    g_score = 0;
    load_level(level);
    adjust_for_material(level);
    m_nThinkTime = think_seconds;
    m_tv = clock_now();
    set_deadline();
    m_nAILvl = level;
    g_cells[0] = side_cells(kCho);
    g_cells[1] = side_cells(kHan);
    g_board.load();
    g_fast = g_board.usable();

    const int32_t me = m_eStone;
    const bool han = me == kHan;
    _MMOVE* root = m_abmove[kRootSlot];
    m_absize[kRootSlot] = find_allmove(root, 0, me);
    if (m_absize[kRootSlot] == 0) return;
    if (root[0].nConfirm == other_colour(me) + kGeneral) {
        m_bEnd = true;
        m_best_move = root[0];
        g_score = han ? kWin : kLoss;
        return;
    }

    const RootPass pass = search_root(me);
    int32_t pick = pass.candidate < 0 ? 0 : pass.candidate;
    if (!pass.stopped) {
        const long r = lrand48();
        if (pass.second_alt >= 0) {
            if (r % 3 == 0) {
                pick = pass.first_alt;
            } else if (r % 3 == 1) {
                pick = pass.second_alt;
            }
        } else if (pass.first_alt >= 0 && r % 2 == 0) {
            pick = pass.first_alt;
        }
        const int32_t proven = proven_result_move(me, pass.best);
        if (proven >= 0) pick = proven;
    }
    m_best_move = root[pick];
    g_score = pass.best;
}
