/*
 * Defines the engine's process-wide variables with the values they hold before any game is set up:
 * two boards without a piece, han as the bottom colour and cho as the top one, no last move and no
 * check. Two macros spell out the empty boards and are undefined straight after use.
 */
#include "bench/engine/reference/engine_reference/EngineState.h"

// Both boards start empty, so nothing stands anywhere before the first game.
#define JANGGI_EMPTY_ROW                                                                \
    {                                                                                   \
        {kNone, kNone}, {kNone, kNone}, {kNone, kNone}, {kNone, kNone}, {kNone, kNone}, \
            {kNone, kNone}, {kNone, kNone}, {kNone, kNone}, {                           \
            kNone, kNone                                                                \
        }                                                                               \
    }
#define JANGGI_EMPTY_BOARD                                                                        \
    {                                                                                             \
        JANGGI_EMPTY_ROW, JANGGI_EMPTY_ROW, JANGGI_EMPTY_ROW, JANGGI_EMPTY_ROW, JANGGI_EMPTY_ROW, \
            JANGGI_EMPTY_ROW, JANGGI_EMPTY_ROW, JANGGI_EMPTY_ROW, JANGGI_EMPTY_ROW,               \
            JANGGI_EMPTY_ROW                                                                      \
    }
// The explicit 14s matter: a zeroed cell would read as {0, 0}, the code and colour of a cho
// general.
_MSTONE m_pan[kRows][kCols] = JANGGI_EMPTY_BOARD;
_MSTONE m_dpan[kRows][kCols] = JANGGI_EMPTY_BOARD;
#undef JANGGI_EMPTY_BOARD
#undef JANGGI_EMPTY_ROW

int32_t m_uStone = kHan;
int32_t m_eStone = kCho;

_MMOVE m_move[kMovesPerPiece];
_MMOVE m_abmove[kDepthSlots][kMovesPerSide];
int32_t m_absize[kDepthSlots];

// -1 lies off the board, whereas 0 would name a real column or row.
int32_t m_nLastX = -1;
int32_t m_nLastY = -1;
int32_t m_nConfirm = kNone;
int32_t m_nConfirmN = 0;
bool m_bJang = false;
bool m_bEnd = false;
_MMOVE m_best_move = {0, 0, 0, 0, kNone};
int32_t m_lastJangX[2] = {-1, -1};
int32_t m_lastJangY[2] = {-1, -1};
