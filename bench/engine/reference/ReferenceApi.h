// The engine as it stood before the search and the check test were made
// faster (commit 165a6ce), kept buildable in its own namespace so that one
// program can time it beside today's engine and check that both give the
// same moves, scores, node counts and perft figures.
//
// The reference engine has its own global state, separate from the real
// engine's; these calls touch only that state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace janggi_reference {

// Loads a FEN with the given colour (0 cho, 7 han) at the bottom; returns
// the side to move, or -1 with error set.
int32_t load_fen(std::string_view fen, int32_t bottom_colour, std::string& error);

// The start position (J_init_ready) with the given colour at the bottom.
void load_start(int32_t bottom_colour, int32_t bottom_arrangement, int32_t top_arrangement);

// The computer's move for the top side, as J_play_ai finds it.
struct SearchResult {
    int32_t from_row;
    int32_t from_col;
    int32_t to_row;
    int32_t to_col;
    int32_t captured;
    int32_t score;
    uint64_t nodes;
    bool takes_general;
};

// Seeds the tie-break with the seed and searches at the level.
SearchResult search(int32_t level, long seed, int32_t think_seconds);

uint64_t perft(int32_t depth, int32_t colour_to_move);
uint64_t perft_legal(int32_t depth, int32_t colour_to_move);
bool is_jang(int32_t colour);
// The colour's check test after each of its moves (made and taken back);
// returns how many leave its general attacked.
int32_t check_test_one_ply(int32_t colour);

}  // namespace janggi_reference
