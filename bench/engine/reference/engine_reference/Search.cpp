// [SECTION] Settings and clock
// [SECTION] Han's nodes (get_max)
// [SECTION] Cho's nodes (get_min)
// [SECTION] Root (J_play_ai)
#include "bench/engine/reference/engine_reference/Search.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <initializer_list>

#include "bench/engine/reference/engine_reference/EngineState.h"
#include "bench/engine/reference/engine_reference/MoveGen.h"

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

// Reads the clock and the stop request: may this node still widen?
inline bool time_left() {
    if (g_stop.load(std::memory_order_relaxed)) return false;
    const timeval now = clock_now();
    const int64_t elapsed_us = (static_cast<int64_t>(now.tv_sec) - m_tv.tv_sec) * 1000000 +
                               (static_cast<int64_t>(now.tv_usec) - m_tv.tv_usec);
    return elapsed_us / 1000000 < m_nThinkTime - 1;
}

inline int32_t mover_value(const _MMOVE& mv) {
    return G_STONEVAL[m_pan[mv.nFromY][mv.nFromX].nType];
}

// Each side's cells, kept up to date as the search makes and takes back
// moves, so the capture nodes need not look for their pieces on every call.
SideCells g_cells[2];

inline SideCells& cells_of(int32_t colour) { return g_cells[colour == kHan ? 1 : 0]; }

inline void cell_bit(int32_t colour, int32_t row, int32_t col, bool on) {
    if (colour != kCho && colour != kHan) return;
    const int32_t i = row * kCols + col;
    const uint64_t bit = uint64_t{1} << (i & 63);
    uint64_t& word = cells_of(colour).bits[i >> 6];
    word = on ? (word | bit) : (word & ~bit);
}

// After do_move (or evaluate) of a move of the mover, whose destination held
// a cell of dest_colour.
inline void cells_made(const _MMOVE& mv, int32_t mover, int32_t dest_colour) {
    cell_bit(mover, mv.nFromY, mv.nFromX, false);
    cell_bit(dest_colour, mv.nToY, mv.nToX, false);
    cell_bit(mover, mv.nToY, mv.nToX, true);
}

// undo_move, and the cells it puts back.
inline void take_back(const _MMOVE& mv, int32_t mover) {
    undo_move(mv);
    cell_bit(mover, mv.nToY, mv.nToX, false);
    cell_bit(mover, mv.nFromY, mv.nFromX, true);
    cell_bit(colour_of_code(mv.nConfirm), mv.nToY, mv.nToX, true);
}

inline int32_t dest_colour(const _MMOVE& mv) { return m_pan[mv.nToY][mv.nToX].nColor; }

[[maybe_unused]] bool cells_match_board() {
    for (int32_t colour : {kCho, kHan}) {
        const SideCells board = side_cells(colour);
        const SideCells& kept = cells_of(colour);
        if (board.bits[0] != kept.bits[0] || board.bits[1] != kept.bits[1]) return false;
    }
    return true;
}

}  // namespace

void J_stop_ai(bool stop) { g_stop.store(stop, std::memory_order_relaxed); }
uint64_t J_ai_nodes() { return g_nodes; }
int32_t J_ai_score() { return g_score; }

// [SECTION] Han's nodes (get_max)

int32_t get_max(int32_t depth, int32_t alpha, int32_t beta, int32_t score) {
    ++g_nodes;
    const bool in_time = time_left();
    const bool full_width = m_nCutoff < depth && in_time;
    _MMOVE* list = m_abmove[depth];
    // Only a full-width node walks its quiet moves; the others need the
    // captures and the first quiet move, which find_captures_in gives at less
    // cost, in the same order.
    _MMOVE first_quiet;
    bool has_quiet = false;
    assert(cells_match_board() && "the search changed m_pan without keeping g_cells");
    const int32_t count =
        full_width ? find_allmove(list, 0, kHan)
                   : find_captures_in(cells_of(kHan), cells_of(kCho), list, first_quiet, has_quiet);
    m_absize[depth] = count;
    if (count == 0 && !has_quiet) return score;
    if (count > 0 && list[0].nConfirm == kCho + kGeneral) return kWin;

    // Captures of codes below the cut code are followed in capture nodes; in
    // full-width nodes a capture of exactly that code is scored by position.
    int32_t cut = 0;
    if (depth > 6 || m_nAILvl == 5) {
        cut = kNone;
    } else if (G_CUTJOL < depth) {
        cut = kCho + kSoldier;
    } else if (G_CUTSANG < depth) {
        cut = kCho + kElephant;
    } else if (G_CUTMA < depth) {
        cut = kCho + kHorse;
    }

    if (full_width) {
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

    const _MMOVE* reference = count > 0 ? &list[0] : &first_quiet;
    if (depth >= 1 && in_time) {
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
        if (i < count) {
            reference = &list[i];
        } else if (has_quiet) {
            reference = &first_quiet;
        } else {
            return alpha;
        }
    }

    // Stand pat, guessing what the best remaining move is worth.
    const int32_t mover = mover_value(*reference);
    const int32_t victim = G_STONEVAL[reference->nConfirm];
    int32_t estimate;
    if (reference->nConfirm == kCho + kSoldier) {
        estimate = score + 10;
    } else if (reference->nConfirm == kCho + kGeneral) {
        estimate = score + mover / 2;
    } else if (mover >= victim) {
        estimate = score + 10;
    } else {
        estimate = score + victim / 2;
    }
    if (estimate >= beta) return kWin;
    return std::max(alpha, estimate);
}

// [SECTION] Cho's nodes (get_min)

int32_t get_min(int32_t depth, int32_t alpha, int32_t beta, int32_t score) {
    ++g_nodes;
    // The clock is read before the moves are made; with no move the node
    // returns at once either way.
    const bool in_time = time_left();
    const bool full_width = m_nCutoff < depth && in_time;
    _MMOVE* list = m_abmove[depth];
    _MMOVE first_quiet;
    bool has_quiet = false;
    assert(cells_match_board() && "the search changed m_pan without keeping g_cells");
    const int32_t count =
        full_width ? find_allmove(list, 0, kCho)
                   : find_captures_in(cells_of(kCho), cells_of(kHan), list, first_quiet, has_quiet);
    m_absize[depth] = count;
    if (count == 0 && !has_quiet) return score;
    if (count > 0 && list[0].nConfirm == kHan + kGeneral) return kLoss;

    if (full_width) {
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

    const _MMOVE* reference = count > 0 ? &list[0] : &first_quiet;
    if (depth >= 1 && in_time) {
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
        if (!has_quiet) return beta;
        reference = &first_quiet;
    }

    const int32_t mover = mover_value(*reference);
    const int32_t victim = G_STONEVAL[reference->nConfirm];
    int32_t estimate;
    if (reference->nConfirm == kHan + kSoldier || mover >= victim) {
        estimate = score - 10;
    } else {
        estimate = score - victim / 2;
    }
    if (estimate <= alpha) return kLoss;
    return std::min(beta, estimate);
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

void J_play_ai(int32_t level, int32_t /*unused*/, int32_t think_seconds) {
    m_best_move = {0, 0, 0, 0, kNone};
    g_nodes = 0;
    g_score = 0;
    load_level(level);
    adjust_for_material(level);
    m_nThinkTime = think_seconds;
    m_tv = clock_now();
    m_nAILvl = level;
    g_cells[0] = side_cells(kCho);
    g_cells[1] = side_cells(kHan);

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

    int32_t best = han ? kLoss : kWin;
    int32_t candidate = -1;
    int32_t first_alt = -1;
    int32_t second_alt = -1;
    bool stopped = false;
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
        const int32_t result = han ? get_min(kRootSlot - 1, best, kWin, value)
                                   : get_max(kRootSlot - 1, kLoss, best, value);
        take_back(mv, me);
        // A move whose search was cut short by a stop request proves nothing.
        if (g_stop.load(std::memory_order_relaxed)) {
            stopped = true;
            break;
        }
        if (han ? result > best : result < best) {
            candidate = i;
            best = result;
            first_alt = second_alt = -1;
        } else if (result == best) {
            if (first_alt < 0) {
                first_alt = i;
            } else if (second_alt < 0) {
                second_alt = i;
            }
        }
    }
    if (candidate < 0) candidate = 0;
    int32_t pick = candidate;
    if (!stopped) {
        const long r = lrand48();
        if (second_alt >= 0) {
            if (r % 3 == 0) {
                pick = first_alt;
            } else if (r % 3 == 1) {
                pick = second_alt;
            }
        } else if (first_alt >= 0 && r % 2 == 0) {
            pick = first_alt;
        }
    }
    m_best_move = root[pick];
    g_score = best;
}
