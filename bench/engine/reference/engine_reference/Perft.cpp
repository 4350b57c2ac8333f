/*
 * Both counters recurse the same way: list the mover's moves, make one on the shared board, count
 * for the other colour, take it back. Each call keeps its own list on the stack, so deeper plies
 * cannot overwrite it.
 */
#include "bench/engine/reference/engine_reference/Perft.h"

#include "bench/engine/reference/engine_reference/MoveGen.h"

namespace janggi {

namespace {

inline bool takes_general(const _MMOVE& mv) {
    return mv.nConfirm == kCho + kGeneral || mv.nConfirm == kHan + kGeneral;
}

}  // namespace

uint64_t perft(int32_t depth, int32_t colour_to_move) {
    if (depth <= 0) return 1;
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, colour_to_move);
    if (depth == 1) return static_cast<uint64_t>(count);
    const int32_t next = other_colour(colour_to_move);
    uint64_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        // With 30 moves, one taking a general, depth 1 returns 30 but depth 2 sums only the other
        // 29.
        if (takes_general(list[i])) continue;
        do_move(list[i]);
        total += perft(depth - 1, next);
        undo_move(list[i]);
    }
    return total;
}

uint64_t perft_legal(int32_t depth, int32_t colour_to_move) {
    if (depth <= 0) return 1;
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, colour_to_move);
    const int32_t next = other_colour(colour_to_move);
    uint64_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        do_move(list[i]);
        // Tested after do_move because is_jangun reads m_pan; rejected moves still reach undo_move
        // below.
        if (!is_jangun(colour_to_move)) {
            if (depth == 1) {
                ++total;
            } else if (!takes_general(list[i])) {
                total += perft_legal(depth - 1, next);
            }
        }
        undo_move(list[i]);
    }
    return total;
}

}  // namespace janggi
