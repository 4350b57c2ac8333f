// The fixed leaps and palace steps of the pieces, as (row, col) offsets, in the
// order the move generator lists moves. The generator, the check test and the
// search's bit-set board all read them, so the three agree on every move.
#pragma once

#include <cstdint>

namespace janggi::steps {

// Horse: the target, then the one cell it passes.
inline constexpr std::int8_t kHorseLeaps[8][4] = {
    {-2, -1, -1, 0}, {-2, 1, -1, 0}, {2, -1, 1, 0}, {2, 1, 1, 0},
    {-1, -2, 0, -1}, {1, -2, 0, -1}, {-1, 2, 0, 1}, {1, 2, 0, 1},
};
// Elephant: the target, then the two cells it passes.
inline constexpr std::int8_t kElephantLeaps[8][6] = {
    {-3, -2, -1, 0, -2, -1}, {-3, 2, -1, 0, -2, 1}, {3, -2, 1, 0, 2, -1}, {3, 2, 1, 0, 2, 1},
    {-2, -3, 0, -1, -1, -2}, {2, -3, 0, -1, 1, -2}, {-2, 3, 0, 1, -1, 2}, {2, 3, 0, 1, 1, 2},
};
// Palace steps by position inside the palace (row - top, col - 3), as
// (row, col) offsets inside the palace; -1 ends a list.
inline constexpr std::int8_t kPalaceSteps[3][3][8][2] = {
    {
        {{1, 0}, {0, 1}, {1, 1}, {-1, -1}},
        {{0, 0}, {0, 2}, {1, 1}, {-1, -1}},
        {{0, 1}, {1, 2}, {1, 1}, {-1, -1}},
    },
    {
        {{0, 0}, {2, 0}, {1, 1}, {-1, -1}},
        {{0, 1}, {2, 1}, {1, 2}, {1, 0}, {2, 2}, {0, 0}, {2, 0}, {0, 2}},
        {{0, 2}, {2, 2}, {1, 1}, {-1, -1}},
    },
    {
        {{2, 1}, {1, 0}, {1, 1}, {-1, -1}},
        {{1, 1}, {2, 2}, {2, 0}, {-1, -1}},
        {{2, 1}, {1, 2}, {1, 1}, {-1, -1}},
    },
};

}  // namespace janggi::steps
