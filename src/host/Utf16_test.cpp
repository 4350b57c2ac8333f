/*
 * Checks both conversions by round trip, by exact units for one surrogate pair, and by a table of
 * malformed inputs with the replacements expected.
 */
#include "host/Utf16.h"

#include <gtest/gtest.h>

namespace janggi::host {
namespace {

TEST(Utf16, RoundTripsEveryPlane) {
    // The string with a NUL is given its length of 10, because construction from a plain literal
    // would stop at the NUL.
    const std::string texts[] = {"",
                                 "googlelogin",
                                 "장기 한판",
                                 "\xF0\x9F\x98\x80 emoji",
                                 std::string("nul\0inside", 10),
                                 "\xE2\x82\xAC"};
    for (const std::string& text : texts) {
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text);
    }
    // Two errors that cancel out would survive the round trip, so the units themselves are
    // compared too.
    EXPECT_EQ(utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"\xFF", u"\uFFFD"},
        {"a\xC3", u"a\uFFFD"},            // cut short at the end
        {"\xC3(", u"\uFFFD("},            // cut short by a plain byte
        {"\xC0\xAF", u"\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD"},      // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // beyond U+10FFFF
        {"\x80x", u"\uFFFDx"},            // stray continuation byte
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    // The 'x' must survive: only the unpaired high surrogate is replaced.
    EXPECT_EQ(utf16ToUtf8(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(utf16ToUtf8(std::u16string{0xDC00}), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace janggi::host
