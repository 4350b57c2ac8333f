/*
 * Checks the packing functions against hand-written byte sequences and by round trips. The tables
 * cover widths below, at and above the size of the type, where truncation, sign repetition and
 * skipped leading bytes come into play. Null, zero and negative widths are tested for leaving
 * memory alone or reading as 0.
 */
#include "util/BytePacking.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// readBack is separate from value because a narrow field loses information: -1 written in 2 bytes
// reads back as 65535.
struct IntCase {
    int value;
    int n;
    std::vector<unsigned char> bytes;
    int readBack;  // bytesToInt of the written bytes
};

TEST(BytePacking, IntToByteWritesLowBytesMostSignificantFirst) {
    const IntCase cases[] = {
        {0x01020304, 2, {0x03, 0x04}, 0x0304},
        {0x01020304, 4, {0x01, 0x02, 0x03, 0x04}, 0x01020304},
        {0x01020304, 1, {0x04}, 0x04},
        {0x000000FF, 1, {0xFF}, 255},
        {-1, 4, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {-1, 2, {0xFF, 0xFF}, 0xFFFF},  // short fields come back unsigned
        {INT_MIN, 4, {0x80, 0x00, 0x00, 0x00}, INT_MIN},
        {INT_MAX, 4, {0x7F, 0xFF, 0xFF, 0xFF}, INT_MAX},
        {-2, 6, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, -2},  // beyond four bytes: the sign
        {5, 6, {0x00, 0x00, 0x00, 0x00, 0x00, 0x05}, 5},
    };
    for (const IntCase& c : cases) {
        // One extra byte filled with 0xAA follows the field, so a write past n bytes becomes
        // visible.
        std::vector<unsigned char> buffer(c.bytes.size() + 1, 0xAA);
        intToByte(c.value, buffer.data(), c.n);
        EXPECT_EQ(std::vector<unsigned char>(buffer.begin(), buffer.begin() + c.n), c.bytes)
            << "value " << c.value << " n " << c.n;
        EXPECT_EQ(buffer[static_cast<std::size_t>(c.n)], 0xAA) << "wrote past n bytes";
        EXPECT_EQ(bytesToInt(buffer.data(), c.n), c.readBack) << "value " << c.value;
    }
}

// Six bytes drop 0x12 and 0x34, while three bytes are all used and fill the low 24 bits.
TEST(BytePacking, ReadingCombinesOnlyTheLastFourBytes) {
    const unsigned char bytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    EXPECT_EQ(bytesTouInt(bytes, 6), 0x56789ABCu);
    EXPECT_EQ(bytesTouInt(bytes, 3), 0x123456u);
    EXPECT_EQ(bytesToInt(bytes, 0), 0);
    EXPECT_EQ(bytesToInt(bytes, -3), 0);
    EXPECT_EQ(bytesToInt(nullptr, 4), 0);
    const unsigned char ff[] = {0xFF};
    EXPECT_EQ(bytesToInt(ff, 1), 255);
    EXPECT_EQ(bytesTouInt(ff, 1), 255u);
}

TEST(BytePacking, NothingIsWrittenForZeroOrNegativeWidth) {
    unsigned char buffer[2] = {0xAA, 0xAA};
    intToByte(7, buffer, 0);
    intToByte(7, buffer, -1);
    LongLongToByte(7, buffer, 0);
    // Passes if it returns without touching memory, since the null check comes before the loop.
    intToByte(7, nullptr, 4);
    EXPECT_EQ(buffer[0], 0xAA);
    EXPECT_EQ(buffer[1], 0xAA);
}

TEST(BytePacking, LongLongRoundTrips) {
    // The extremes set or clear just the top bit against the rest, which would expose a sign error
    // in the shifts.
    const long long values[] = {
        0, 1, -1, 0x0102030405060708LL, LLONG_MIN, LLONG_MAX, 1700000000123LL};
    for (long long v : values) {
        unsigned char buffer[8];
        LongLongToByte(v, buffer, 8);
        EXPECT_EQ(bytesToLongLong(buffer, 8), v);
    }
    unsigned char buffer[8];
    // Three bytes keep the low 24 bits, 06 07 08, so the read returns 0x060708 and not the
    // original value.
    LongLongToByte(0x0102030405060708LL, buffer, 3);
    EXPECT_EQ(buffer[0], 0x06);
    EXPECT_EQ(buffer[2], 0x08);
    EXPECT_EQ(bytesToLongLong(buffer, 3), 0x060708);
    // Nine bytes are one too many for 64 bits: the leading 0x01 is skipped and 0x80 becomes the
    // top byte.
    const unsigned char nine[] = {0x01, 0x80, 0, 0, 0, 0, 0, 0, 0x02};
    EXPECT_EQ(bytesToLongLong(nine, 9), static_cast<long long>(0x8000000000000002ULL));
}

TEST(BytePacking, BinaryTextRoundTrips) {
    EXPECT_STREQ(intToBinary(5), "00000000000000000000000000000101");
    EXPECT_STREQ(intToBinary(-1), "11111111111111111111111111111111");
    EXPECT_STREQ(uintToBinary(0x80000000u), "10000000000000000000000000000000");
    EXPECT_EQ(binaryToInt("101"), 5);
    // The static text is parsed before another call can overwrite it, so nesting the calls works.
    EXPECT_EQ(binaryToInt(intToBinary(-123456)), -123456);
    EXPECT_EQ(binaryToUint(uintToBinary(0xDEADBEEFu)), 0xDEADBEEFu);
    // The leading '1' is shifted out by the 32 digits after it, leaving binary 11, which is 3.
    EXPECT_EQ(binaryToUint("1"
                           "00000000000000000000000000000011"),
              3u);  // 33 bits
    EXPECT_EQ(binaryToInt(""), 0);
    EXPECT_EQ(binaryToInt(nullptr), 0);
}

}  // namespace
