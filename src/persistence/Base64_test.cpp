/*
 * Pins the encoder and decoder to fixed vectors, to each other by round trip, and to the decoder's
 * stopping rule for malformed text. The tests share no state, so their order does not matter.
 */
#include "persistence/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64, Rfc4648Vectors) {
    // In the last row the explicit length keeps the leading zero byte. Its bytes 00 ff fe split
    // into the six-bit values 0, 15, 63 and 62, so both ends of the alphabet are used.
    struct Case {
        std::string bytes, text;
    } const cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base64_encode(c.bytes), c.text);
        EXPECT_EQ(base64_decode(c.text), c.bytes) << c.text;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    // 37 leaves remainder 1 when divided by 3, so the lengths 0, 37, 74 and on cycle through no
    // padding, two "=" and one "=".
    for (std::size_t length = 0; length <= all.size(); length += 37) {
        const std::string part = all.substr(0, length);
        EXPECT_EQ(base64_decode(base64_encode(part)), part) << length;
    }
}

TEST(Base64, DecodingStopsAtTheFirstBadCharacter) {
    struct Case {
        std::string text, bytes;
    } const cases[] = {
        {"Zm9v=YmFy", "foo"},  // "=" in the middle
        {"Zm9v*YmFy", "foo"},  // a character outside the alphabet
        {"Zm9v YmFy", "foo"},  // whitespace is outside it too
        {"Zm9vYg", "foob"},    // missing padding
        {"Zm9vY", "foo"},      // a lone last character holds no byte
        {"=Zm9v", ""},
        {std::string("Zm\0v", 4), "f"},
        {"\xc3\xa9Zm9v", ""},  // UTF-8 bytes
        {"Zm9vYmFy====", "foobar"},
    };
    for (const Case& c : cases) EXPECT_EQ(base64_decode(c.text), c.bytes) << c.text;
}

TEST(Base64, NullInputEncodesToEmpty) { EXPECT_EQ(base64_encode(nullptr, 5), ""); }

}  // namespace
