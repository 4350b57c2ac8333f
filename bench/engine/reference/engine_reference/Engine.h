// The engine interface the rest of the game calls: set-up of a new game,
// what stands where, the destinations of a piece, applying real moves, the
// check and game-end state, and the computer's move.
//
// Threads: while the computer searches on its worker thread, the main thread
// may only call J_get_type, J_get_color and the bookkeeping getters
// (J_get_lastX/Y, J_get_confirm, J_is_jang(), J_is_end). Everything else
// belongs to whichever thread is not searching.
#pragma once

#include <cstdint>

#include "bench/engine/reference/engine_reference/EngineState.h"
#include "bench/engine/reference/engine_reference/EngineTypes.h"

// New game: seeds the tie-break generator, clears the bookkeeping, sets the
// two colours and lays out both boards with the two arrangements (0..3, -1
// for not chosen yet).
void J_init_ready(int32_t user_colour, int32_t enemy_colour, int32_t user_arrangement,
                  int32_t enemy_arrangement);
// Lays out the initial position on both boards.
void set_pojin(int32_t user_arrangement, int32_t enemy_arrangement);
// Places the horses and elephants on both boards; nothing if either is -1.
void update_pojin(int32_t user_arrangement, int32_t enemy_arrangement);

// Piece code and colour on the display board (14 when empty or off the board).
int32_t J_get_type(int32_t row, int32_t col);
int32_t J_get_color(int32_t row, int32_t col);

// Generates the moves of the piece on (row, col) of the search board into
// m_move and copies the destination rows and columns, in generation order,
// into the two arrays (each with room for kMovesPerPiece). Returns the count.
int32_t J_find_point(int32_t* rows, int32_t* cols, int32_t row, int32_t col);

// Applies a person's move to both boards and updates the bookkeeping. The
// move is not checked for legality; a move with a cell off the board is
// ignored.
void J_set_move(int32_t from_row, int32_t from_col, int32_t to_row, int32_t to_col);
// Applies the move found by the last search (m_best_move).
void J_set_ai();
// Reads m_best_move.
void J_Find_Move(int32_t* from_col, int32_t* from_row, int32_t* to_col, int32_t* to_row);

int32_t J_get_lastX();
int32_t J_get_lastY();
int32_t J_get_confirm();
void J_set_confirm(int32_t code);
// Did the last real move give check?
bool J_is_jang();
// Is the general of the colour attacked now on the search board?
bool J_is_jang(int32_t colour);
// Has a general been captured?
bool J_is_end();

// Empties a cell on both boards (handicap removal).
void J_update_jubjangi(int32_t row, int32_t col);
// Writes a cell on both boards (putting pieces back when a record steps
// backwards). A code outside 0..14 or a colour other than 0, 7, 14 is ignored.
void J_update_kimul(int32_t row, int32_t col, int32_t code, int32_t colour);
