// The program's small random generator: two 32-bit words of state, seeded from
// the clock at launch. Reproducible from a seed, which the tests rely on. Not
// for anything that needs to be unpredictable. Main thread only.
#pragma once

#include <cstdint>

namespace vkutils {

// Seeds from the current time.
void srand();
// Seeds from seed: a = seed, b = seed XOR 0x49616e42.
void srand(std::uint32_t seed);
// r = (a >> 2) + (a << 2) + b; then a = r, b = b + r; returns r.
std::uint32_t rand();

}  // namespace vkutils
