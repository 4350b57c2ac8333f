// BMFont text descriptions: a good file with kerning, and the malformed
// files the parser refuses or partly skips.
#include "engine2d/label/BMFontConfiguration.h"

#include <gtest/gtest.h>

namespace e2d {
namespace {

// Mixes a CRLF line with LF lines, and carries tags (info, chars, kernings) and keys (packed,
// chnl) that parse does not use, so it also shows that these do no harm. The last character leaves
// out chnl; 44032 is the code point of 가.
constexpr const char* kGood =
    "info face=\"Num\" size=32 bold=0\r\n"
    "common lineHeight=40 base=32 scaleW=64 scaleH=32 pages=1 packed=0\n"
    "page id=0 file=\"num1.png\"\n"
    "chars count=3\n"
    "char id=48 x=0 y=0 width=10 height=20 xoffset=1 yoffset=4 xadvance=12 page=0 chnl=15\n"
    "char id=49 x=10 y=0 width=8 height=20 xoffset=0 yoffset=4 xadvance=9 page=0 chnl=15\n"
    "char id=44032 x=20 y=0 width=30 height=30 xoffset=0 yoffset=2 xadvance=31 page=0\n"
    "kernings count=1\n"
    "kerning first=48 second=49 amount=-2\n";

// Checks that each kind of line reaches its own table, using different numbers for neighbouring
// fields so that a mix-up would show.
TEST(BMFontConfiguration, ReadsCommonPagesCharsAndKerning) {
    const auto font = BMFontConfiguration::parse(kGood, "good");
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(font->lineHeight(), 40);
    EXPECT_FLOAT_EQ(font->base(), 32);
    ASSERT_EQ(font->pages().size(), 1u);
    EXPECT_EQ(font->pages()[0], "num1.png");
    EXPECT_EQ(font->charCount(), 3u);
    const BMFontChar* zero = font->findChar(U'0');
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->rect, Rect(0, 0, 10, 20));
    EXPECT_FLOAT_EQ(zero->xOffset, 1);
    EXPECT_FLOAT_EQ(zero->yOffset, 4);
    EXPECT_FLOAT_EQ(font->advance(U'1'), 9);
    EXPECT_FLOAT_EQ(font->advance(U'가'), 31);
    EXPECT_FLOAT_EQ(font->kerning(U'0', U'1'), -2);
    // Only 48 followed by 49 is listed; the reverse order has to stay without kerning.
    EXPECT_FLOAT_EQ(font->kerning(U'1', U'0'), 0);
    // A space the font lacks still has a width.
    EXPECT_GT(font->advance(U' '), 0);
}

// Separates the two outcomes of bad input: loads is false where the whole font is refused, and
// true with chars 0 where only the bad line is dropped.
TEST(BMFontConfiguration, RefusesOrSkipsMalformedLines) {
    // Valid lines to build on, so that most cases contain a single defect.
    const std::string common = "common lineHeight=40 base=32 scaleW=64 scaleH=32 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    struct Case {
        const char* what;
        std::string text;
        bool loads;
        std::size_t chars;
    };
    // The numbers sit just past a limit: x=60 with width 10 ends at 70 on a page 64 wide, page id
    // 1 is beyond the only page 0, and 1114112 is 0x110000, one above the last code point. The
    // unterminated quote loads because the name then runs to the end of its line.
    const Case cases[] = {
        {"no common line", page, false, 0},
        {"zero pages", "common lineHeight=40 base=32 scaleW=64 scaleH=32 pages=0\n", false, 0},
        {"page id out of range", common + "page id=1 file=\"p.png\"\n", false, 0},
        {"page leaving its folder", common + "page id=0 file=\"../x.png\"\n", false, 0},
        {"page not named", common, false, 0},
        {"char outside the page",
         common + page +
             "char id=65 x=60 y=0 width=10 height=5 "
             "xoffset=0 yoffset=0 xadvance=5\n",
         true, 0},
        {"char with garbage numbers",
         common + page +
             "char id=6x5 x=0 y=0 width=1 height=1 "
             "xoffset=0 yoffset=0 xadvance=5\n",
         true, 0},
        {"char naming a missing page",
         common + page +
             "char id=65 x=0 y=0 width=1 height=1 "
             "xoffset=0 yoffset=0 xadvance=5 page=3\n",
         true, 0},
        {"char past the last code point",
         common + page +
             "char id=1114112 x=0 y=0 width=1 "
             "height=1 xoffset=0 yoffset=0 "
             "xadvance=5\n",
         true, 0},
        {"unterminated quote", common + "page id=0 file=\"p.png\n", true, 0},
        {"empty text", "", false, 0},
    };
    for (const Case& c : cases) {
        const auto font = BMFontConfiguration::parse(c.text, c.what);
        EXPECT_EQ(font != nullptr, c.loads) << c.what;
        if (font) {
            EXPECT_EQ(font->charCount(), c.chars) << c.what;
        }
    }
}

TEST(BMFontConfiguration, EveryTruncationOrFlippedByteIsSafe) {
    const std::string good = kGood;
    // Runs from the empty text to the full one. A cut inside a number can still load: ending at
    // "xadvance=3" instead of 31 keeps the character with another advance. No cut can add
    // characters, hence the bound of three.
    for (std::size_t n = 0; n <= good.size(); ++n) {
        const auto font = BMFontConfiguration::parse(good.substr(0, n), "cut");
        if (font) {
            EXPECT_LE(font->charCount(), 3u);
        }
    }
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        // The mask changes every byte. A digit becomes a letter ('0' turns into 'j'), which spoils
        // its number, and a newline becomes 'P', which joins two lines.
        bad[i] = static_cast<char>(bad[i] ^ 0x5A);
        const auto font = BMFontConfiguration::parse(bad, "flipped");
        if (font) {
            // Whatever was damaged, a font that loads has passed a common line with at least one
            // page.
            EXPECT_FALSE(font->pages().empty());
        }
    }
}

}  // namespace
}  // namespace e2d
