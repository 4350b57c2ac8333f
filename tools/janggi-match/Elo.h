// The Elo difference a match result shows and its 95% error, from the
// first engine's view.
#pragma once

#include <cstdint>

namespace janggi::match {

struct EloEstimate {
    double score = 0.0;  // points per game, 0..1
    double elo = 0.0;    // difference; +-inf when every game went one way
    double error = 0.0;  // half the 95% interval (normal approximation)
};

EloEstimate estimate_elo(int64_t wins, int64_t draws, int64_t losses);

// The Elo difference of a score per game (0 < score < 1).
double elo_of_score(double score);

}  // namespace janggi::match
