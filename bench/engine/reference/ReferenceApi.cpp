/*
 * Wraps the reference engine in a few plain calls by including its headers inside
 * janggi_reference, so that names such as J_play_ai and m_best_move mean that engine's own. A
 * caller first loads a position with load_fen or load_start, which fill its globals, and then
 * calls search, perft or the check tests on it. The prelude must stay ahead of the namespace, or
 * system headers would be opened inside it.
 */
#include "bench/engine/reference/ReferenceApi.h"

#include "bench/engine/reference/ReferencePrelude.h"

namespace janggi_reference {
#include "bench/engine/reference/engine_reference/Engine.h"
#include "bench/engine/reference/engine_reference/Fen.h"
#include "bench/engine/reference/engine_reference/MoveGen.h"
#include "bench/engine/reference/engine_reference/Perft.h"
#include "bench/engine/reference/engine_reference/Search.h"

int32_t load_fen(std::string_view fen, int32_t bottom_colour, std::string& error) {
    janggi::Position position;
    if (!janggi::parse_fen(fen, position, error)) return -1;
    janggi::load_position(position, bottom_colour);
    return position.side_to_move;
}

void load_start(int32_t bottom_colour, int32_t bottom_arrangement, int32_t top_arrangement) {
    // The top side gets the other colour code: bottom 0 gives top 7, and bottom 7 gives top 0.
    J_init_ready(bottom_colour, bottom_colour == 7 ? 0 : 7, bottom_arrangement, top_arrangement);
}

SearchResult search(int32_t level, long seed, int32_t think_seconds) {
    J_stop_ai(false);
    srand48(seed);
    m_bEnd = false;
    J_play_ai(level, 0, think_seconds);
    return {m_best_move.nFromY,   m_best_move.nFromX, m_best_move.nToY, m_best_move.nToX,
            m_best_move.nConfirm, J_ai_score(),       J_ai_nodes(),     m_bEnd};
}

uint64_t perft(int32_t depth, int32_t colour_to_move) {
    return janggi::perft(depth, colour_to_move);
}

uint64_t perft_legal(int32_t depth, int32_t colour_to_move) {
    return janggi::perft_legal(depth, colour_to_move);
}

bool is_jang(int32_t colour) { return J_is_jang(colour); }

int32_t check_test_one_ply(int32_t colour) {
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, colour);
    int32_t attacked = 0;
    // Each move is undone before the next is tried, so the board ends as it began.
    for (int32_t i = 0; i < count; ++i) {
        do_move(list[i]);
        attacked += is_jangun(colour) ? 1 : 0;
        undo_move(list[i]);
    }
    return attacked;
}

}  // namespace janggi_reference
