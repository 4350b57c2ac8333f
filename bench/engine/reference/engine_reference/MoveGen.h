// Move generation on the search board m_pan, the check test, and making and
// taking back a move in place.
//
// The generated moves are pseudo-legal: a move that leaves the mover's own
// general attacked is produced like any other. Generation order is part of
// the game's behaviour (the computer's choices and the screen's destination
// list follow it), so every rule appends its targets in one fixed order.
//
// Nothing here allocates; all of it reads and writes m_pan directly, so it
// belongs to whichever thread owns the search board at the time.
#pragma once

#include <cstdint>

#include "bench/engine/reference/engine_reference/EngineState.h"
#include "bench/engine/reference/engine_reference/EngineTypes.h"

// Appends the moves of the piece on (row, col) of m_pan to list[count...] and
// returns the new count; an empty cell yields nothing. A piece has at most
// kMovesPerPiece moves, so the caller must leave that much room.
int32_t find_move(_MMOVE* list, int32_t count, int32_t row, int32_t col);

// Appends the moves of every piece of the colour (cells visited row by row,
// column by column), then sorts the whole list by nConfirm with a stable
// insertion sort: captures first, most valuable victim first, quiet moves
// last, each group in generation order. list must hold kMovesPerSide moves.
int32_t find_allmove(_MMOVE* list, int32_t count, int32_t colour);

// The capture part of find_allmove's list, for nodes that look no further:
// only the captures, sorted the same way, and the first quiet move in
// generation order (has_quiet false when there is none). With the quiet
// moves after the captures this is exactly find_allmove's list.
int32_t find_captures(_MMOVE* list, int32_t colour, _MMOVE& first_quiet, bool& has_quiet);

// The cells whose nColor is one colour, as bits row * 9 + col in two words,
// for a caller that keeps them up to date as it makes and takes back moves.
struct SideCells {
    uint64_t bits[2];
};

// The cells of the colour on m_pan now.
SideCells side_cells(int32_t colour);

// find_captures for the pieces on the given cells, which must be exactly the
// colour's cells on m_pan; enemy must be exactly the other colour's cells.
int32_t find_captures_in(const SideCells& cells, const SideCells& enemy, _MMOVE* list,
                         _MMOVE& first_quiet, bool& has_quiet);

// True when the general of the colour (the piece whose code equals it) is the
// destination of some chariot, cannon, horse, elephant or soldier move of the
// other colour on m_pan. Generals and guards never give check.
bool is_jangun(int32_t colour);

// The destination takes the source cell; the source becomes empty.
inline void do_move(const _MMOVE& mv) {
    m_pan[mv.nToY][mv.nToX] = m_pan[mv.nFromY][mv.nFromX];
    m_pan[mv.nFromY][mv.nFromX] = {kNone, kNone};
}

// The source takes the destination cell back; the destination gets the
// captured code (and its colour) or becomes empty.
inline void undo_move(const _MMOVE& mv) {
    m_pan[mv.nFromY][mv.nFromX] = m_pan[mv.nToY][mv.nToX];
    m_pan[mv.nToY][mv.nToX] = {mv.nConfirm, colour_of_code(mv.nConfirm)};
}
