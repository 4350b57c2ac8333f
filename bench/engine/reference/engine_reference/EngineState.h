// The one engine state of the process: the search board, the display board,
// the move lists and the bookkeeping of the real game.
//
// Owned by nobody in particular: these are process globals that live from
// start-up to exit. The computer's worker thread changes m_pan, m_abmove,
// m_absize and m_best_move while it searches; meanwhile the main thread reads
// only m_dpan and the bookkeeping counters (see Engine.h).
#pragma once

#include <cstdint>

#include "bench/engine/reference/engine_reference/EngineTypes.h"

// The search board: the position the rules and the computer's search work on.
extern _MSTONE m_pan[kRows][kCols];
// The display board: the real position, changed only by real moves.
extern _MSTONE m_dpan[kRows][kCols];

// Colour of the side whose pieces start at the bottom (the local player) and
// at the top (computer, online opponent or second local player).
extern int32_t m_uStone;
extern int32_t m_eStone;

// Destinations of one piece (J_find_point).
extern _MMOVE m_move[kMovesPerPiece];
// One side-wide move list per search depth and their counts.
extern _MMOVE m_abmove[kDepthSlots][kMovesPerSide];
extern int32_t m_absize[kDepthSlots];

// Bookkeeping of the real game.
extern int32_t m_nLastX;
extern int32_t m_nLastY;
extern int32_t m_nConfirm;
extern int32_t m_nConfirmN;
extern bool m_bJang;
extern bool m_bEnd;
extern _MMOVE m_best_move;
// Two-slot memory of the computer's consecutive checks (cells it checked from).
extern int32_t m_lastJangX[2];
extern int32_t m_lastJangY[2];
