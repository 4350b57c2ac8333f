// The computer opponent: a fixed-depth minimax with alpha-beta bounds for the
// side at the top of the board (colour m_eStone), over the search board.
//
// J_play_ai runs on the match controller's worker thread and uses m_pan, the
// depth lists m_abmove/m_absize, the level globals and m_best_move without
// locks; nothing else may touch them until it returns. It allocates nothing
// and leaves m_pan exactly as it found it. Another thread may ask it to stop
// (J_stop_ai); the request is seen where the search reads its clock.
#pragma once

#include <sys/time.h>

#include <cstdint>

#include "bench/engine/reference/engine_reference/EngineTypes.h"

// Scores favour han when positive; these two stand for a won and a lost game.
inline constexpr int32_t kWin = 99999;
inline constexpr int32_t kLoss = -99999;

// Piece values by code (14: no piece).
extern const int32_t G_STONEVAL[15];
// Positional values by kind, as seen by a side whose back rank is row 0.
extern const int8_t G_POSVAL[7][kRows][kCols];

// What the level sets (index 0..5).
extern const int32_t G_LEVEL_CUTOFF[6];
extern const int32_t G_LEVEL_CUTJOL[6];
extern const int32_t G_LEVEL_CUTSANG[6];
extern const int32_t G_LEVEL_CUTMA[6];

// The running search's settings. m_nCutoff: the depth at and below which a
// node no longer searches every move; the three cut values: which captures
// are still followed by han's nodes below depth 7.
extern int32_t G_CUTJOL;
extern int32_t G_CUTSANG;
extern int32_t G_CUTMA;
extern int32_t m_nCutoff;
extern int32_t m_nAILvl;
extern int32_t m_nThinkTime;
// When the search began (monotonic clock, seconds and microseconds).
extern timeval m_tv;

// Chooses the computer's move at the level (0..5; any other value keeps the
// previous settings) within the think time in whole seconds and stores it in
// m_best_move ({0, 0, 0, 0, 14} when there is none). Sets m_bEnd when the
// move takes the general. The second argument is not used.
void J_play_ai(int32_t level, int32_t unused, int32_t think_seconds);

// Asks a running (or the next) search to stop as soon as possible (true), or
// lets searches run their course again (false). A stopped search leaves the
// best root move found so far, or the first root move, in m_best_move. The
// caller clears the request before starting the next search.
void J_stop_ai(bool stop);

// get_max and get_min calls of the last search, and its root score.
uint64_t J_ai_nodes();
int32_t J_ai_score();

// The search itself, open for tests.
int32_t get_max(int32_t depth, int32_t alpha, int32_t beta, int32_t score);
int32_t get_min(int32_t depth, int32_t alpha, int32_t beta, int32_t score);
// Score change of the move (the move is left made on m_pan).
int32_t evaluate(const _MMOVE& mv);
// Positional value of the piece on the cell (never empty), han positive.
int32_t evaluate_xy(int32_t row, int32_t col);
