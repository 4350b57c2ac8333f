// Positions and moves as Janggi engines speak them over UCI
// (UCI_Variant janggi): cho is white and plays from the bottom, files a..i
// from the left, ranks 1..10 from the bottom (row 9 is rank 1), a move is
// the two cells ("h3e3", "a10a9"), a pass is the general's cell twice. The
// start position puts both sides' horses on columns 1 and 7.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/MasterBoard.h"

namespace janggi::uci {

inline constexpr const char* kStartFen =
    "rnba1abnr/4k4/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/4K4/RNBA1ABNR w - - 0 1";

// "e2", "a10" for a cell number (row * 9 + col).
std::string cell_text(int32_t sq);
std::string move_text(master::Move m);

// Reads "e2e3": from and to cells; false on anything else.
bool parse_move(std::string_view text, int32_t& from, int32_t& to);

// A UCI position: the board as the FEN gives it (cho at the bottom) and the
// moves played from it, refereed by the game's rules.
struct Game {
    master::Board board;
    // Plies played from the FEN (passes included).
    int32_t plies = 0;
};

// Sets up "startpos" or "fen <FEN>" (cho at the bottom); false with error.
bool set_position(std::string_view fen, Game& game, std::string& error);

// Plays one move of the side to move: a legal move, or a pass (the
// general's own cell twice). False when it is neither.
bool play(std::string_view move, Game& game, std::string& error);

}  // namespace janggi::uci
