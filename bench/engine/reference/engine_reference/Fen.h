// Positions as text: a Janggi FEN reader and writer, and loading a position
// into the engine.
//
// The board field lists the ranks from the top (row 0) to the bottom (row 9),
// separated by '/'; within a rank, columns 0..8 from the left. Letters name
// pieces (r chariot, n horse, b elephant, a guard, k general, c cannon,
// p soldier; upper case cho, lower case han) and digits 1..9 runs of empty
// cells. An optional second field gives the side to move: 'w' cho, 'b' han.
// Further fields (as other programs write them) are accepted and ignored.
//
// Plain functions with no state of their own; load_position writes the
// engine's global state, so it belongs to the thread that owns the engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bench/engine/reference/engine_reference/EngineTypes.h"

namespace janggi {

struct Position {
    _MSTONE board[kRows][kCols];
    int32_t side_to_move = kCho;
};

// The longest text parse_fen looks at; anything longer is refused.
inline constexpr std::size_t kMaxFenLength = 256;

// Reads a FEN. On failure returns false, leaves out unspecified and puts one
// line saying what is wrong into error. Refuses more pieces of a kind than a
// side owns at the start (1 general, 5 soldiers, 2 of every other kind).
[[nodiscard]] bool parse_fen(std::string_view text, Position& out, std::string& error);

// Writes the board field and the side to move ("... w" or "... b").
std::string format_fen(const _MSTONE (&board)[kRows][kCols], int32_t side_to_move);

// The letter of a piece code (' ' for 14).
char piece_letter(int32_t code);

// Puts the position on both boards with the given colour at the bottom (the
// other at the top) and clears the game's bookkeeping, as a new game does.
void load_position(const Position& position, int32_t bottom_colour);

}  // namespace janggi
