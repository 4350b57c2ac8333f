/*
 * Checks that limits are unchanged at scale 1, are divided at higher scales, and that odd scales
 * are brought into range.
 */
#include "util/ClockScale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using janggi::util::clockScale;
using janggi::util::scaledWallLimit;
using janggi::util::setClockScale;
using std::chrono::milliseconds;

class ClockScaleTest : public ::testing::Test {
  protected:
    // The scale is shared by the whole process, so it is put back to 1 for the test that runs
    // next.
    void TearDown() override { setClockScale(1.0); }
};

TEST_F(ClockScaleTest, PlayRunsAtTheWallClockAndLimitsStandAsWritten) {
    EXPECT_EQ(clockScale(), 1.0);
    EXPECT_EQ(scaledWallLimit(milliseconds(10000)), milliseconds(10000));
}

TEST_F(ClockScaleTest, AScaleCutsWallLimitsAndStaysInRange) {
    setClockScale(4.0);
    EXPECT_EQ(scaledWallLimit(milliseconds(10000)), milliseconds(2500));
    // A quarter of a millisecond would round to 0; the lower bound keeps it at 1.
    EXPECT_EQ(scaledWallLimit(milliseconds(1)), milliseconds(1));
    // Pairs of the scale given and the scale kept: too small goes up to 1, too large comes down to
    // the maximum, and a value that is not finite counts as 1.
    const struct {
        double given;
        double kept;
    } cases[] = {{0.5, 1.0},
                 {-3.0, 1.0},
                 {100.0, janggi::util::kMaxClockScale},
                 {std::numeric_limits<double>::quiet_NaN(), 1.0},
                 {std::numeric_limits<double>::infinity(), 1.0},
                 {8.0, 8.0}};
    for (const auto& c : cases) {
        setClockScale(c.given);
        EXPECT_EQ(clockScale(), c.kept) << c.given;
    }
}

}  // namespace
