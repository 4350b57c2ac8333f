/*
 * Turns win, draw and loss counts into points per game, an Elo difference and the half-width of
 * its 95% interval. The interval is built on the score and its ends are then converted, as the Elo
 * curve is not linear.
 */
#include "tools/janggi-match/Elo.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace janggi::match {

double elo_of_score(double score) {
    if (score <= 0.0) return -std::numeric_limits<double>::infinity();
    if (score >= 1.0) return std::numeric_limits<double>::infinity();
    // The logistic Elo curve solved for the difference: 0.75 gives -400 * log10(1/3), about +191.
    return -400.0 * std::log10(1.0 / score - 1.0);
}

EloEstimate estimate_elo(int64_t wins, int64_t draws, int64_t losses) {
    EloEstimate e;
    const auto games = static_cast<double>(wins + draws + losses);
    // Without games the zero defaults go back, before anything is divided by the count.
    if (games <= 0.0) return e;
    const auto w = static_cast<double>(wins);
    const auto d = static_cast<double>(draws);
    const auto l = static_cast<double>(losses);
    e.score = (w + d / 2.0) / games;
    e.elo = elo_of_score(e.score);
    // Mean squared distance of one game's points (1, 0.5 or 0) from the score: 50/0/50 gives 0.25,
    // so the spread is 1.96 * sqrt(0.25 / 100) = 0.098.
    const double variance = (w * (1.0 - e.score) * (1.0 - e.score) +
                             d * (0.5 - e.score) * (0.5 - e.score) + l * e.score * e.score) /
                            games;
    const double spread = 1.96 * std::sqrt(variance / games);
    // The interval is kept inside (0, 1) so a lopsided match still shows
    // a finite error.
    const double low = std::clamp(e.score - spread, 0.5 / games, 1.0 - 0.5 / games);
    const double high = std::clamp(e.score + spread, 0.5 / games, 1.0 - 0.5 / games);
    e.error = (elo_of_score(high) - elo_of_score(low)) / 2.0;
    return e;
}

}  // namespace janggi::match
