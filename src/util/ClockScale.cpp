/*
 * Holds the process-wide clock scale in one atomic and divides wall-time limits by it.
 */
#include "util/ClockScale.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace janggi::util {
namespace {

std::atomic<double> s_scale{1.0};

}  // namespace

void setClockScale(double scale) {
    // This must come before the clamp: NaN would pass through std::clamp unchanged. Infinity also
    // becomes 1, not the maximum.
    if (!std::isfinite(scale)) scale = 1.0;
    s_scale.store(std::clamp(scale, 1.0, kMaxClockScale));
}

double clockScale() { return s_scale.load(); }

std::chrono::milliseconds scaledWallLimit(std::chrono::milliseconds limit) {
    const double scaled = static_cast<double>(limit.count()) / clockScale();
    // At scale 4, 10000 ms becomes 2500 ms, while 1 ms gives 0.25, rounds to 0 and is raised to 1,
    // so a limit never vanishes.
    return std::chrono::milliseconds(std::max<long long>(1, std::llround(scaled)));
}

}  // namespace janggi::util
