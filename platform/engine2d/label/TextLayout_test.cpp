// Line breaking and alignment with fixed metrics: Latin letters 10 wide, the
// space 5, Hangul and Chinese characters 20, and one kerning pair.
#include "engine2d/label/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d/label/Utf8.h"

namespace e2d {
namespace {

// Thai lies below U+1100, so its letters and its vowel signs are each 10 wide here, whereas
// TtfFont::advance gives marks no width. The expected widths in the Thai case depend on this.
class FixedMetrics : public FontMetrics {
  public:
    float advance(char32_t c) const override {
        if (c == U' ') return 5.0f;
        if (c >= 0x1100) return 20.0f;
        return 10.0f;
    }
    float kerning(char32_t a, char32_t b) const override {
        return a == U'A' && b == U'V' ? -3.0f : 0.0f;
    }
};

struct Line {
    std::string text;  // the visible glyphs of the line
    float width;
};

// Flattens a layout to text and width per line, so that cases can be written as literals. The
// temporary text and metrics may die after the call, because the layout stores character codes and
// indices, not views.
std::vector<Line> linesOf(const std::string& text, float maxWidth) {
    const TextLayout layout = layoutText(utf8ToUtf32(text), FixedMetrics{}, maxWidth);
    std::vector<Line> out;
    for (const LaidOutLine& line : layout.lines) {
        std::u32string glyphs;
        // firstGlyph indexes the glyph list of the whole layout, not of the line. Spaces are not
        // in that list, which is why the expected texts below read "helloworld".
        for (std::size_t i = 0; i < line.glyphCount; ++i) {
            glyphs.push_back(layout.glyphs[line.firstGlyph + i].code);
        }
        out.push_back({utf32ToUtf8(glyphs), line.width});
    }
    return out;
}

TEST(TextLayout, BreaksLinesAsExpected) {
    struct Case {
        const char* what;
        const char* text;
        float maxWidth;
        std::vector<Line> lines;
    };
    // Widths add up from FixedMetrics: "hello world" is 50 + 5 + 50 = 105, and "AV" is 10 - 3 + 10
    // = 17. In the Thai case the second vowel sign takes the line from 30 to 40, past the limit of
    // 35, because a mark may not leave its consonant; the third consonant then wraps.
    const Case cases[] = {
        {"empty text has no line", "", 100, {}},
        {"no limit keeps one line", "hello world", 0, {{"helloworld", 105}}},
        {"Latin words stay whole", "hello world", 60, {{"hello", 50}, {"world", 50}}},
        {"a word that fits stays on the line", "ab cd ef", 45, {{"abcd", 45}, {"ef", 20}}},
        {"newline always breaks", "ab\ncd", 0, {{"ab", 20}, {"cd", 20}}},
        {"empty paragraphs are lines", "ab\n\ncd", 0, {{"ab", 20}, {"", 0}, {"cd", 20}}},
        {"carriage return before newline is dropped", "ab\r\ncd", 0, {{"ab", 20}, {"cd", 20}}},
        {"Korean words stay whole", "안녕 하세요", 70, {{"안녕", 40}, {"하세요", 60}}},
        {"mixed Korean and Latin",
         "점수 score 확인",
         70,
         {{"점수", 40}, {"score", 50}, {"확인", 40}}},
        {"an overlong word breaks between letters",
         "abcdefgh",
         35,
         {{"abc", 30}, {"def", 30}, {"gh", 20}}},
        {"an overlong Korean word breaks between syllables",
         "가나다라마",
         50,
         {{"가나", 40}, {"다라", 40}, {"마", 20}}},
        {"Chinese characters break anywhere", "漢字漢字", 45, {{"漢字", 40}, {"漢字", 40}}},
        {"a broken word keeps each Thai vowel sign on its consonant",
         "ทีทีที",
         35,
         {{"ทีที", 40}, {"ที", 20}}},
        {"trailing spaces do not count", "ab   ", 0, {{"ab", 20}}},
        {"leading spaces move the pen", "  ab", 0, {{"ab", 30}}},
        {"kerning pairs apply", "AV", 0, {{"AV", 17}}},
    };
    for (const Case& c : cases) {
        const std::vector<Line> got = linesOf(c.text, c.maxWidth);
        // Must be fatal: the loop below indexes both lists by the same i. A failure here also ends
        // the test, so later cases do not run.
        ASSERT_EQ(got.size(), c.lines.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.lines[i].text) << c.what << ", line " << i;
            EXPECT_FLOAT_EQ(got[i].width, c.lines[i].width) << c.what << ", line " << i;
        }
    }
}

TEST(TextLayout, GlyphsKeepTheirSourceIndexAndPen) {
    const std::u32string text = utf8ToUtf32("ab cd");
    const TextLayout layout = layoutText(text, FixedMetrics{}, 0);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    // Glyph 2 is "c": the space is not listed but still counts in the source index (3) and in the
    // pen, 10 + 10 + 5 = 25.
    EXPECT_EQ(layout.glyphs[2].source, 3u);
    EXPECT_FLOAT_EQ(layout.glyphs[2].x, 25.0f);
}

TEST(TextLayout, AlignsLinesAndBlocks) {
    LaidOutLine line;
    line.width = 40;
    EXPECT_FLOAT_EQ(alignedLineX(line, 100, TextHAlignment::LEFT), 0);
    // Centring halves the free room: (100 - 40) / 2 = 30 here, and (100 - 50) / 2 = 25 for the
    // block below.
    EXPECT_FLOAT_EQ(alignedLineX(line, 100, TextHAlignment::CENTER), 30);
    EXPECT_FLOAT_EQ(alignedLineX(line, 100, TextHAlignment::RIGHT), 60);
    EXPECT_FLOAT_EQ(alignedBlockTop(50, 100, TextVAlignment::TOP), 0);
    EXPECT_FLOAT_EQ(alignedBlockTop(50, 100, TextVAlignment::CENTER), 25);
    EXPECT_FLOAT_EQ(alignedBlockTop(50, 100, TextVAlignment::BOTTOM), 50);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string codes;
    };
    // A truncated, overlong or surrogate sequence gives one U+FFFD for all its bytes, not one per
    // byte. A stray continuation byte leaves the "z" after it intact.
    const Case cases[] = {
        {"a\xEA\xB0\x80", U"a\uAC00"},        // 가
        {"\x80z", U"\uFFFDz"},                // stray continuation byte
        {"\xEA\xB0", U"\uFFFD"},              // truncated sequence
        {"\xC0\xAF", U"\uFFFD"},              // overlong slash
        {"\xED\xA0\x80", U"\uFFFD"},          // surrogate
        {"\xF0\x9F\x98\x80", U"\U0001F600"},  // four bytes
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToUtf32(c.bytes), c.codes) << c.bytes;
    // The expected bytes are split into two literals because "a" is a hex digit: written right
    // after \x80 it would be read as part of that escape.
    EXPECT_EQ(utf32ToUtf8(U"가a\U0001F600"),
              "\xEA\xB0\x80"
              "a\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace e2d
