/*
 * Keeps the keys of the game's positions since the last capture and hands them to the searcher
 * when the computer has to move. A last key equal to the current position is left out, since it
 * would count as a repetition of itself. The move goes out through m_best_move and m_bEnd, the
 * score and depth through globals behind two getters.
 */
#include "engine/MasterPlay.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "engine/EngineState.h"
#include "engine/MasterSearch.h"
#include "engine/Search.h"

namespace {

using janggi::master::Board;
using janggi::master::kMaxPast;

uint64_t g_keys[kMaxPast];
int32_t g_key_count = 0;
int32_t g_score = 0;
int32_t g_depth = 0;

janggi::master::Searcher& searcher() {
    // Built on first use and kept, so later moves can reuse what the table holds.
    static janggi::master::Searcher instance(janggi::master::kDefaultHashMb);
    return instance;
}

}  // namespace

void master_history_clear() { g_key_count = 0; }

void master_history_note(int32_t side_to_move, bool captured) {
    if (captured) g_key_count = 0;
    // A full list drops its oldest key, which keeps the latest positions.
    if (g_key_count == kMaxPast) {
        std::copy(g_keys + 1, g_keys + kMaxPast, g_keys);
        --g_key_count;
    }
    g_keys[g_key_count++] = janggi::master::position_key(m_pan, side_to_move);
}

void J_play_master(double seconds, int32_t threads) {
    m_best_move = {0, 0, 0, 0, kNone};
    g_score = 0;
    g_depth = 0;
    Board board;
    if (!board.set(m_pan, m_eStone, m_eStone)) return;
    // Every noted position but the current one came before it.
    const int32_t past =
        g_key_count > 0 && g_keys[g_key_count - 1] == board.key() ? g_key_count - 1 : g_key_count;
    for (int32_t i = 0; i < past; ++i) board.add_past(g_keys[i]);
    janggi::master::Limits limits;
    limits.seconds = seconds;
    limits.threads = threads > 0
                         ? threads
                         : std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()));
    limits.external_stop = &J_stop_requested();
    const janggi::master::Result r = searcher().search(board, limits);
    if (r.move == janggi::master::kNoMove) return;
    m_best_move = janggi::master::to_record(board, r.move);
    if (r.takes_general) m_bEnd = true;
    g_score = r.score;
    g_depth = r.depth;
}

int32_t J_master_score() { return g_score; }
int32_t J_master_depth() { return g_depth; }
