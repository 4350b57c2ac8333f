/*
 * Steps two words of process-wide state with wrapping 32-bit sums, so a seed fixes the whole
 * sequence.
 */
#include "util/Random.h"

#include <chrono>

namespace vkutils {
namespace {

struct State {
    std::uint32_t a = 0;
    std::uint32_t b = 0x49616e42u;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void srand() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    // The low 32 bits of the microsecond count repeat about every 71.6 minutes.
    srand(static_cast<std::uint32_t>(static_cast<std::uint64_t>(micros)));
}

void srand(std::uint32_t seed) {
    state().a = seed;
    state().b = seed ^ 0x49616e42u;
}

std::uint32_t rand() {
    State& s = state();
    // With seed 1 this is 0 + 4 + 0x49616e43 = 0x49616e47.
    const std::uint32_t r = (s.a >> 2) + (s.a << 2) + s.b;
    s.a = r;
    s.b += r;
    return r;
}

}  // namespace vkutils
