// The master strength in the game: searches the engine's search board for
// the side at the top (the computer) as J_play_ai does for the six levels,
// with the real game's earlier positions so it never walks a won game in
// circles, and stores its move in m_best_move for J_set_ai.
//
// J_play_master runs on the match controller's worker thread like
// J_play_ai; J_stop_ai stops either. The game's positions are noted on the
// thread that plays the real moves.
#pragma once

#include <cstdint>

#include "engine/EngineTypes.h"

// The level number the match and the menus use for the master strength,
// above the six levels 0..5.
inline constexpr int32_t kMasterLevel = 6;

// Default think time of a master move in the game, in seconds.
inline constexpr double kMasterSeconds = 3.0;

// Searches for the top side within the time on the given number of threads
// (0: one per core) and stores the move in m_best_move ({0, 0, 0, 0, 14}
// when there is none); sets m_bEnd when it takes the general.
void J_play_master(double seconds, int32_t threads);

// Score of the last master search from the computer's view (forced wins
// beyond janggi::master::kMateBound), and its depth.
int32_t J_master_score();
int32_t J_master_depth();

// The real game's positions: forgotten when a game starts, one noted after
// every real move (the side to move given), all of them forgotten after a
// capture (nothing earlier can come back).
void master_history_clear();
void master_history_note(int32_t side_to_move, bool captured);
