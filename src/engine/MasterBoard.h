// The master strength's own board: a position of its own (no engine
// globals, so every search thread and the match runner's referee can hold
// one), its moves by the game's rules, the check test, making and taking
// back moves with a position key, the positions seen before (repetitions)
// and an incremental score.
//
// A cell holds a piece code (0..13) or 14 for empty; cells are numbered
// row * 9 + col as on the engine's boards. The side whose colour is `top`
// plays from rows 0..3 (its soldiers step towards row 9). Nothing here
// allocates; a Board belongs to one thread at a time.
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"

namespace janggi::master {

// from | to << 7; 0 is no move (no move starts and ends on cell 0).
using Move = uint16_t;
inline constexpr Move kNoMove = 0;
constexpr Move make_move(int32_t from, int32_t to) { return static_cast<Move>(from | (to << 7)); }
constexpr int32_t move_from(Move m) { return m & 127; }
constexpr int32_t move_to(Move m) { return m >> 7; }

inline constexpr int32_t kSquares = kRows * kCols;
// Room for one side's moves (the game's own bound).
inline constexpr int32_t kMaxMoves = kMovesPerSide;
// Moves a board can make and take back, past positions included.
inline constexpr int32_t kMaxStack = 1024;

// Positions seen before this board's own moves, as keys, oldest first.
inline constexpr int32_t kMaxPast = 512;
// Moves (and past positions) a game may put on a board: the rest of the
// stack is the search's, which goes at most 128 plies deep.
inline constexpr int32_t kMaxGameMoves = kMaxStack - 128;

class Board {
  public:
    // Sets the position. False (board unchanged in meaning) when it has no
    // general of either colour or more pieces than a side owns.
    bool set(const int8_t (&cells)[kSquares], int32_t side_to_move, int32_t top_colour);
    bool set(const _MSTONE (&cells)[kRows][kCols], int32_t side_to_move, int32_t top_colour);
    // Records a position that came before the current one (for repetitions);
    // call before any move is made, oldest first, every position since the
    // last capture.
    void add_past(uint64_t key);

    [[nodiscard]] int32_t at(int32_t sq) const { return cells_[sq]; }
    [[nodiscard]] int32_t side() const { return side_; }
    [[nodiscard]] int32_t top() const { return top_; }
    [[nodiscard]] uint64_t key() const { return key_; }
    [[nodiscard]] int32_t general(int32_t colour) const { return general_[colour == kCho ? 0 : 1]; }
    [[nodiscard]] int32_t count(int32_t code) const { return counts_[code]; }

    // Pseudo-legal moves of the side to move (a move may leave its own
    // general attacked); captures only when asked. Returns the count.
    int32_t generate(Move* list, bool captures_only) const;
    // Is the cell attacked by a chariot, cannon, horse, elephant or soldier
    // of the colour (generals and guards never give check)?
    [[nodiscard]] bool attacked(int32_t sq, int32_t by) const;
    // Is the colour's general attacked (or gone)?
    [[nodiscard]] bool in_check(int32_t colour) const;
    // Would the move leave the mover's general attacked? (Makes and takes
    // it back.)
    [[nodiscard]] bool leaves_check(Move m);
    // Legal moves of the side to move; returns the count.
    int32_t legal_moves(Move* list);

    void make(Move m);
    void unmake();
    // A pass for the search's null-move test (never a move of the game).
    void make_null();
    void unmake_null();

    // Has the current position stood on the board before, with the same side
    // to move, since the last capture?
    [[nodiscard]] bool repeated() const;
    // How many times the current position has stood on the board before.
    [[nodiscard]] int32_t repetitions() const;
    // Material and placement, from the side to move's view.
    [[nodiscard]] int32_t evaluate() const;
    // Value of a piece code for ordering and the score (general 0).
    static int32_t value(int32_t code);
    // Moves made since set (past positions not counted).
    [[nodiscard]] int32_t moves_made() const { return stack_size_ - past_; }
    // Can a game still make a move on this board (see kMaxGameMoves)?
    [[nodiscard]] bool has_room() const { return stack_size_ < kMaxGameMoves; }

  private:
    void put(int32_t sq, int32_t code);
    void lift(int32_t sq);

    struct Undo {
        uint64_t key;  // the position before the move
        Move move;     // kNoMove for a pass or a past position
        int8_t taken;  // code taken by the move (14 none, -1 a pass)
    };

    int8_t cells_[kSquares] = {};
    int32_t side_ = kCho;
    int32_t top_ = kHan;
    uint64_t key_ = 0;
    int32_t general_[2] = {-1, -1};
    int32_t counts_[kNone + 1] = {};
    // Cho's score minus han's.
    int32_t score_ = 0;
    // Placement values by code and cell for this board's orientation.
    int16_t place_[kNone][kSquares] = {};
    Undo stack_[kMaxStack] = {};
    int32_t stack_size_ = 0;
    int32_t past_ = 0;
};

// The key of a position as Board::key gives it.
uint64_t position_key(const _MSTONE (&cells)[kRows][kCols], int32_t side_to_move);

}  // namespace janggi::master
