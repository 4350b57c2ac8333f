// How many times faster than the wall clock the game's clocks run: 1 in
// play. A test run may set more (`janggi --time-scale N`) so that limits of a
// minute (an opponent's pause, the service's time-outs) pass in seconds; game
// time then advances N seconds per wall second and wall-time limits are cut
// by N.
//
// Owner: the process; set once at start-up, before any thread reads it.
// Thread: any.
#pragma once

#include <chrono>

namespace janggi::util {

inline constexpr double kMaxClockScale = 20.0;

// The scale, 1..kMaxClockScale; values outside are clamped.
void setClockScale(double scale);
double clockScale();

// A wall-time limit under the scale (at least 1 ms).
std::chrono::milliseconds scaledWallLimit(std::chrono::milliseconds limit);

}  // namespace janggi::util
