/*
 * Builds a version 1 UUID from a time and two seeds. M_Create_UUID() reads the clock and passes
 * the values to makeUuidText(), which does the layout and depends only on its arguments.
 */
#include "util/Uuid.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>

namespace vkutils {
namespace {

// 100-nanosecond steps between 1582-10-15 and 1970-01-01.
constexpr std::uint64_t kGregorianToUnix = 0x01B21DD213814000ull;

// The C library's classic 15-bit generator, kept here so the UUID does not
// disturb the program's own random sequence.
struct Lcg15 {
    std::uint32_t s;
    std::uint32_t next() {
        s = s * 214013u + 2531011u;
        // Doubling drops the top bit, so bits 16 to 30 remain, a value up to 0x7FFF. From seed 0,
        // s becomes 2531011 and the result is 38.
        return (s * 2u) >> 17;
    }
};

}  // namespace

void makeUuidText(char* buffer, std::uint64_t now100ns, std::uint32_t nodeSeed,
                  std::uint32_t clockSeed) {
    if (buffer == nullptr) return;
    unsigned char node[14];
    Lcg15 nodeRandom{nodeSeed};
    // Seven draws fill 14 bytes, of which the first six are printed.
    for (int i = 0; i < 7; ++i) {
        const std::uint32_t r = nodeRandom.next();
        node[2 * i] = static_cast<unsigned char>(r & 0xFF);
        node[2 * i + 1] = static_cast<unsigned char>((r >> 8) & 0xFF);
    }
    node[0] |= 0x01;  // multicast bit: marks the node as not a real network address

    Lcg15 clockRandom{clockSeed};
    const std::uint32_t r = clockRandom.next();
    // Keeps six bits and sets the top two to binary 10, so the first digit is 8, 9, A or B.
    const unsigned clockHigh = ((r >> 8) & 0x3Fu) | 0x80u;
    const unsigned clockLow = r & 0xFFu;

    const auto low = static_cast<unsigned>(now100ns & 0xFFFFFFFFu);
    const auto mid = static_cast<unsigned>((now100ns >> 32) & 0xFFFFu);
    // The top four bits of the time give way to version 1: 0x0123 becomes 0x1123.
    const auto high = static_cast<unsigned>(((now100ns >> 48) & 0x0FFFu) | 0x1000u);
    // The widths pad with zeros and always total 36 characters, so 37 bytes hold the text and its
    // zero.
    std::snprintf(buffer, 37, "%8.8X-%4.4X-%4.4X-%2.2X%2.2X-%2.2X%2.2X%2.2X%2.2X%2.2X%2.2X", low,
                  mid, high, clockHigh, clockLow, unsigned{node[0]}, unsigned{node[1]},
                  unsigned{node[2]}, unsigned{node[3]}, unsigned{node[4]}, unsigned{node[5]});
}

}  // namespace vkutils

void M_Create_UUID(char* buffer) {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    // Seconds and microseconds both become 100-nanosecond steps before the shift to the 1582
    // epoch.
    const std::uint64_t t = static_cast<std::uint64_t>(now.tv_sec) * 10000000ull +
                            static_cast<std::uint64_t>(now.tv_usec) * 10ull +
                            vkutils::kGregorianToUnix;
    const auto seconds = static_cast<std::uint32_t>(std::time(nullptr));
    // Calls within the same second share both seeds, so only their time groups can differ.
    vkutils::makeUuidText(buffer, t, seconds, seconds);
}
