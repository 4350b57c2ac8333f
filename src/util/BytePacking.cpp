/*
 * Converts integers to and from big-endian bytes, and to and from text of binary digits. The
 * public functions are thin wrappers: two templates do the byte work for 32 and 64 bits, and two
 * helpers do the text. Reading works on unsigned types and casts at the end, so shifting never
 * touches a sign bit.
 */
#include "util/BytePacking.h"

#include <cstddef>

namespace {

template <typename Unsigned>
Unsigned combine(const unsigned char* buffer, int n) {
    if (buffer == nullptr || n <= 0) return 0;
    constexpr int kWidth = static_cast<int>(sizeof(Unsigned));
    // Leading bytes beyond the type's width are skipped: with n = 6 and 4-byte results, reading
    // starts at index 2.
    const int first = n > kWidth ? n - kWidth : 0;
    Unsigned result = 0;
    for (int i = first; i < n; ++i) {
        result = static_cast<Unsigned>(result << 8) | buffer[i];
    }
    return result;
}

template <typename Signed>
void splitBytes(Signed value, unsigned char* buffer, int n) {
    if (buffer == nullptr) return;
    constexpr int kMaxShift = static_cast<int>(sizeof(Signed)) * 8 - 1;
    for (int i = 0; i < n; ++i) {
        int shift = 8 * (n - 1 - i);
        // Shifting by the type's width or more is undefined, so the shift stops at the sign bit.
        // For the int -2 with n = 6, the first two shifts, 40 and 32, become 31 and give 0xFF.
        if (shift > kMaxShift) shift = kMaxShift;
        buffer[i] = static_cast<unsigned char>((value >> shift) & 0xFF);
    }
}

unsigned int parseBits(const char* text) {
    if (text == nullptr) return 0;
    unsigned int result = 0;
    for (; *text != '\0'; ++text) result = (result << 1) | (*text == '1' ? 1u : 0u);
    return result;
}

void formatBits(unsigned int v, char (&out)[33]) {
    for (int i = 0; i < 32; ++i) out[i] = (v >> (31 - i)) & 1u ? '1' : '0';
    out[32] = '\0';
}

}  // namespace

void intToByte(int value, unsigned char* buffer, int n) { splitBytes(value, buffer, n); }

void LongLongToByte(long long value, unsigned char* buffer, int n) { splitBytes(value, buffer, n); }

int bytesToInt(const unsigned char* buffer, int n) {
    return static_cast<int>(combine<std::uint32_t>(buffer, n));
}

unsigned int bytesTouInt(const unsigned char* buffer, int n) {
    return combine<std::uint32_t>(buffer, n);
}

long long bytesToLongLong(const unsigned char* buffer, int n) {
    return static_cast<long long>(combine<std::uint64_t>(buffer, n));
}

// The buffer is overwritten by the next call, so copy the text if it must last.
const char* intToBinary(int v) {
    static char text[33];
    formatBits(static_cast<unsigned int>(v), text);
    return text;
}

const char* uintToBinary(unsigned int v) {
    static char text[33];
    formatBits(v, text);
    return text;
}

int binaryToInt(const char* text) { return static_cast<int>(parseBits(text)); }

unsigned int binaryToUint(const char* text) { return parseBits(text); }
