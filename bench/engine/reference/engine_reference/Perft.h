// Perft: the number of move sequences of a given length from the position on
// the search board, the standard check of a move generator.
//
// A move that captures a general ends the game, so nothing is counted below
// it. The counting runs on m_pan (made and taken back in place) and leaves it
// as it found it; it belongs to the thread that owns the search board.
#pragma once

#include <cstdint>

namespace janggi {

// Every pseudo-legal move, exactly as find_allmove lists them. The last ply
// is counted without being played.
uint64_t perft(int32_t depth, int32_t colour_to_move);

// Only moves after which the mover's own general is not attacked.
uint64_t perft_legal(int32_t depth, int32_t colour_to_move);

}  // namespace janggi
