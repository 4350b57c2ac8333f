// Piece values and the positional score of a piece on its cell, the two
// ingredients of the computer's score (han positive, cho negative).
#include <cstdint>

#include "bench/engine/reference/engine_reference/EngineState.h"
#include "bench/engine/reference/engine_reference/MoveGen.h"
#include "bench/engine/reference/engine_reference/Search.h"

// Indexed by piece code, with a last entry for 14 so that the value of any cell can be looked up
// without first testing whether it is empty. Both colours have the same positive values; the sign
// is up to the code that uses them.
const int32_t G_STONEVAL[15] = {
    99999, 1300, 700, 500, 300, 290, 200,  // cho: general .. soldier
    99999, 1300, 700, 500, 300, 290, 200,  // han
    0,                                     // no piece
};

// Read at (row, col) for a piece of the top side and at (9 - row, 8 - col)
// for the bottom side, so each table is written from its owner's back rank.
const int8_t G_POSVAL[7][kRows][kCols] = {
    // general
    {
        {0, 0, 0, 15, 20, 15, 0, 0, 0},
        {0, 0, 0, -10, 10, -10, 0, 0, 0},
        {0, 0, 0, -45, -45, -45, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
    },
    // chariot
    {
        {0, 0, 10, 0, 0, 0, 10, 0, 0},
        {0, 0, 10, 0, -15, 0, 10, 0, 0},
        {0, 0, 10, -25, -25, -25, 10, 0, 0},
        {0, 0, 10, 0, 0, 0, 10, 0, 0},
        {10, 10, 10, 35, 35, 35, 10, 10, 10},
        {0, 0, 10, 0, 0, 0, 10, 0, 0},
        {0, 0, 10, 0, 0, 0, 10, 0, 0},
        {35, 35, 35, 40, 40, 40, 35, 35, 35},
        {35, 35, 35, 15, 10, 15, 35, 35, 35},
        {35, 35, 35, 40, 40, 40, 35, 35, 35},
    },
    // cannon
    {
        {0, 0, 0, 10, 10, 10, 0, 0, 0},
        {0, 0, 0, 0, -45, 0, 0, 0, 0},
        {0, 0, 0, 25, 45, 25, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {25, 25, 25, 0, 0, 0, 25, 25, 25},
        {25, 25, 25, 0, 0, 0, 25, 25, 25},
        {25, 25, 25, 0, 0, 0, 25, 25, 25},
    },
    // horse
    {
        {0, -10, -15, -20, -20, -20, -15, -10, 0},
        {0, 0, 0, -10, -45, -10, 0, 0, 0},
        {-10, 0, 15, 15, -20, 15, 15, 0, -10},
        {-10, 0, 10, 10, 10, 10, 10, 0, -10},
        {-10, 0, 0, 0, 0, 0, 0, 0, -10},
        {0, 0, 30, 30, 30, 30, 30, 0, 0},
        {0, 15, 35, 35, 35, 35, 35, 15, 0},
        {0, 15, 35, 10, 10, 10, 35, 15, 0},
        {0, 15, 20, 10, 10, 10, 20, 15, 0},
        {0, 15, 15, 10, 10, 10, 15, 15, 0},
    },
    // guard
    {
        {0, 0, 0, 10, -10, 10, 0, 0, 0},
        {0, 0, 0, 0, 20, 0, 0, 0, 0},
        {0, 0, 0, -10, -10, -10, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
    },
    // elephant
    {
        {0, 0, 0, -10, -10, -10, 0, 0, 0},
        {0, 0, 0, -10, -45, -10, 0, 0, 0},
        {0, 0, 0, -15, -15, -15, 0, 0, 0},
        {10, 0, 0, 25, 25, 25, 0, 0, 10},
        {10, 0, 0, 0, 0, 0, 0, 0, 10},
        {10, 30, 30, 30, 30, 30, 30, 30, 10},
        {10, 30, 30, 0, 0, 0, 30, 30, 10},
        {10, 30, 30, 0, 0, 0, 30, 30, 10},
        {10, 15, 15, 0, 0, 0, 15, 15, 10},
        {10, 10, 10, 0, 0, 0, 10, 10, 10},
    },
    // soldier
    {
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {-20, 10, 10, 10, 10, 10, 10, 10, -20},
        {-20, 15, 15, 15, 15, 15, 15, 15, -20},
        {0, 20, 20, 20, 20, 20, 20, 20, 0},
        {0, 25, 25, 25, 25, 25, 25, 25, 0},
        {0, 30, 30, 35, 35, 35, 30, 30, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
    },
};

namespace {

// The board test comes first, so evaluate_xy can probe neighbours past the edge: such a cell
// simply does not hold the piece.
inline bool holds(int32_t row, int32_t col, int32_t code) {
    return on_board(row, col) && m_pan[row][col].nType == code;
}

// Compares the colour and not the code, so a back-rank cell still waiting for its horse or
// elephant, {14, side colour}, also counts as own.
inline bool own_piece(int32_t row, int32_t col, int32_t colour) {
    return on_board(row, col) && m_pan[row][col].nColor == colour;
}

}  // namespace

// Adds the table entry and the neighbour adjustments, then negates the sum for cho. The cell must
// hold a piece: code 14 would give kind 7, past the end of G_POSVAL. Example with cho at the
// bottom: a cho soldier on (6, 0) reads the soldier table at (3, 8), which is -20; another cho
// soldier on (6, 1) adds 10, giving -10, and the result is +10, a score that favours han.
int32_t evaluate_xy(int32_t row, int32_t col) {
    const int32_t code = m_pan[row][col].nType;
    const int32_t colour = code < kHan ? kCho : kHan;
    const int32_t kind = code - colour;
    const bool top = colour == m_eStone;
    const int32_t table = top ? G_POSVAL[kind][row][col] : G_POSVAL[kind][9 - row][8 - col];
    // Steps towards the opponent's side and towards the piece's own back rank.
    const int32_t forward = top ? 1 : -1;
    int32_t tens = 0;  // adjustments in the piece's favour, 10 points each
    switch (kind) {
        case kGeneral:
            // One bonus at most, even with own cannons on both cells in front. The cell between is
            // not examined when the cannon stands two steps away.
            if (holds(row + forward, col, colour + kCannon) ||
                holds(row + 2 * forward, col, colour + kCannon)) {
                tens = 1;
            }
            break;
        case kCannon:
            // Mirror of the general's case, looking backwards from the cannon. A general and
            // cannon lined up like this therefore earn 10 points twice, once when each of them is
            // scored.
            if (holds(row - forward, col, colour + kGeneral)) ++tens;
            if (holds(row - 2 * forward, col, colour + kGeneral)) ++tens;
            break;
        case kSoldier:
            // Each neighbour counts, so the middle soldier of three side by side gets 20 and the
            // outer two get 10 each.
            if (holds(row, col - 1, colour + kSoldier)) ++tens;
            if (holds(row, col + 1, colour + kSoldier)) ++tens;
            break;
        case kChariot:
            // A chariot hemmed in along its rank by its own pieces.
            if (col == 0) {
                // On an edge file there is only one neighbour along the rank, so one own piece is
                // enough for the deduction; elsewhere both sides must be taken.
                if (own_piece(row, 1, colour)) tens = -1;
            } else if (col == kCols - 1) {
                if (own_piece(row, kCols - 2, colour)) tens = -1;
            } else if (own_piece(row, col - 1, colour) && own_piece(row, col + 1, colour)) {
                tens = -1;
            }
            break;
        default:
            break;
    }
    const int32_t value = table + 10 * tens;
    return colour == kHan ? value : -value;
}

// Plays the move on the search board and returns how the mover's positional score changed, han
// positive, less the term f. The move stays played on return, since nothing here takes it back.
// Only the moving piece is rescored: a soldier that leaves its neighbour also changes that
// neighbour's bonus, but this difference does not include it.
int32_t evaluate(const _MMOVE& mv) {
    const int32_t code = m_pan[mv.nFromY][mv.nFromX].nType;
    const int32_t colour = code < kHan ? kCho : kHan;
    const int32_t kind = code - colour;
    const int32_t step = colour == kHan ? 1 : -1;  // in the mover's favour
    int32_t f = 0;
    // Has to be read before do_move, while the destination still shows what stood there. An empty
    // destination is worth 0, less than any piece, so a quiet move leaves f at 0 here.
    if (G_STONEVAL[m_pan[mv.nToY][mv.nToX].nType] > G_STONEVAL[code]) f = 10 * step;
    // The computer's attacking pieces pay for stepping down the board and for
    // entering the palace columns.
    if (colour == m_eStone &&
        (kind == kChariot || kind == kHorse || kind == kElephant || kind == kSoldier)) {
        // For the top side a larger row is a step forward; pieces already on rows 7 to 9 are
        // exempt. Example: a han horse of the top side going from (2, 2) to (4, 3) meets both
        // conditions, so f is 6 and the result drops by 6. For cho, step turns the sign and the
        // result rises by 6, which is equally worse for the mover.
        if (mv.nFromY <= 6 && mv.nToY > mv.nFromY) f += 3 * step;
        // Looks at the destination column alone, so a move within these columns pays as well, on
        // any row.
        if (mv.nToX >= 3 && mv.nToX <= 5) f += 3 * step;
    }
    // The origin must be scored before do_move: once the piece has left, its cell no longer has a
    // valid kind for evaluate_xy.
    const int32_t before = evaluate_xy(mv.nFromY, mv.nFromX);
    do_move(mv);
    return evaluate_xy(mv.nToY, mv.nToX) - f - before;
}
