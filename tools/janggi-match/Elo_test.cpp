/*
 * Checks the Elo estimate against worked results, the narrowing of the error with more games, and
 * one-sided and empty matches.
 */
#include "tools/janggi-match/Elo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using janggi::match::estimate_elo;

TEST(Elo, KnownResults) {
    struct Case {
        int64_t w, d, l;
        double elo, error;
    };
    // Even: 0. Three quarters of the points: +191, a quarter -191.
    const Case cases[] = {
        {50, 0, 50, 0.0, 69.0},
        {150, 0, 50, 190.8, 56.5},
        {0, 200, 0, 0.0, 0.0},
        {20, 10, 70, -190.8, 75.2},
    };
    for (const Case& c : cases) {
        // 20/10/70 is 25 points in 100 games, so the score is 0.25; the 0.5 tolerance covers the
        // table's rounding.
        const auto e = estimate_elo(c.w, c.d, c.l);
        EXPECT_NEAR(e.elo, c.elo, 0.5) << c.w << "/" << c.d << "/" << c.l;
        EXPECT_NEAR(e.error, c.error, 0.5) << c.w << "/" << c.d << "/" << c.l;
    }
    // Four times the games, half the error.
    EXPECT_NEAR(estimate_elo(200, 0, 200).error * 2.0, estimate_elo(50, 0, 50).error, 1.0);
}

TEST(Elo, OneSidedMatchesStayFinite) {
    // A score of 1.0 makes elo infinite, but both interval ends are clamped to 0.95, so their
    // difference is finite.
    const auto e = estimate_elo(10, 0, 0);
    EXPECT_TRUE(std::isinf(e.elo));
    EXPECT_TRUE(std::isfinite(e.error));
    EXPECT_EQ(estimate_elo(0, 0, 0).score, 0.0);
}

}  // namespace
