#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vkutils {
namespace {

TEST(Utf8, RoundTripsEveryPlane) {
    const std::string texts[] = {"",
                                 "googlelogin",
                                 "장기 한판",
                                 "\xF0\x9F\x98\x80 emoji",
                                 std::string("nul\0inside", 10),
                                 "\xE2\x82\xAC",
                                 "\xF4\x8F\xBF\xBF"};
    for (const std::string& text : texts) {
        EXPECT_TRUE(isUtf8(text)) << text;
        EXPECT_EQ(utf32ToUtf8(utf8ToUtf32(text)), text);
    }
    EXPECT_EQ(utf8ToUtf32("a\xED\x95\x9C\xF0\x9F\x98\x80"),
              (std::u32string{U'a', 0xD55C, 0x1F600}));
}

// Each malformed sequence is one U+FFFD: the lead byte with the continuation
// bytes it announces, or up to the first byte that is not one.
TEST(Utf8, EachMalformedSequenceBecomesOneReplacementCharacter) {
    struct Case {
        std::string utf8;
        std::u32string codes;
    };
    const Case cases[] = {
        {"\xFF", U"\uFFFD"},
        {"a\xC3", U"a\uFFFD"},                  // cut short at the end
        {"\xC3(", U"\uFFFD("},                  // cut short by a plain byte
        {"\xE2\x82(", U"\uFFFD("},              // three-byte form cut short
        {"\xC0\xAF", U"\uFFFD"},                // overlong '/'
        {"\xE0\x80\x80", U"\uFFFD"},            // overlong NUL
        {"\xE0\x80\x80\x80", U"\uFFFD\uFFFD"},  // ... and a stray continuation byte
        {"\xED\xA0\x80", U"\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},        // beyond U+10FFFF
        {"\xF7\xBF\xBF\xBF", U"\uFFFD"},        // lead past U+10FFFF
        {"\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\x80x", U"\uFFFDx"},  // stray continuation byte
        {"\x80\x80", U"\uFFFD\uFFFD"},
        {"\xC3\xA9\xA9", U"\u00E9\uFFFD"},
        {"\xF0\x9F\x98", U"\uFFFD"},  // four-byte form cut short at the end
        {"\xF0\x9F\x98\xF0\x9F\x98\x80", U"\uFFFD\U0001F600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToUtf32(c.utf8), c.codes) << c.utf8;
        EXPECT_FALSE(isUtf8(c.utf8)) << c.utf8;
    }
}

TEST(Utf8, CodePointsThatAreNoCharactersAreWrittenAsReplacement) {
    EXPECT_EQ(utf32ToUtf8(std::u32string{0xD800, U'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(utf32ToUtf8(std::u32string{0x110000}), "\xEF\xBF\xBD");
    EXPECT_EQ(utf32ToUtf8(std::u32string{0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000}),
              "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80");
}

TEST(Utf8, WellFormedIsUnicodesTable) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"\xC2\x80", true},          {"\xC1\xBF", false},        {"\xDF\xBF", true},
        {"\xE0\xA0\x80", true},      {"\xE0\x9F\xBF", false},    {"\xED\x9F\xBF", true},
        {"\xED\xA0\x80", false},     {"\xEF\xBF\xBF", true},     {"\xF0\x90\x80\x80", true},
        {"\xF0\x8F\xBF\xBF", false}, {"\xF4\x8F\xBF\xBF", true}, {"\xF5\x80\x80\x80", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isUtf8(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace vkutils
