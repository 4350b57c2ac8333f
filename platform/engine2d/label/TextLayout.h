// Line breaking and alignment of label text, independent of how glyphs are
// drawn: bitmap-font and TrueType labels both lay out through here with their
// own metrics.
//
// Breaking: "\n" always starts a new line. With a maximum width, lines break
// at spaces, so Latin words and Korean words (eojeol) stay whole; Chinese
// characters and kana may break anywhere. A word wider than the whole line is
// broken between characters. Spaces at the end of a line do not count towards
// its width. A word broken between characters never leaves a mark without
// the letter it sits on.
//
// Plain value types and functions; any thread.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace e2d {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// What the layout needs to know about a font, in design units.
class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    virtual float advance(char32_t code) const = 0;
    // Added between two neighbouring glyphs (usually negative or 0).
    virtual float kerning(char32_t /*first*/, char32_t /*second*/) const { return 0.0f; }
};

struct LaidOutGlyph {
    char32_t code = 0;
    float x = 0.0f;          // pen position from the start of its line
    std::size_t source = 0;  // index of the character in the laid-out text
};

struct LaidOutLine {
    std::size_t firstGlyph = 0;
    std::size_t glyphCount = 0;
    float width = 0.0f;  // from the line start to the end of its last visible glyph
};

struct TextLayout {
    // Visible glyphs only: spaces move the pen but are not listed.
    std::vector<LaidOutGlyph> glyphs;
    std::vector<LaidOutLine> lines;
    float maxLineWidth() const;
};

// maxWidth <= 0 means no limit. An empty text has no lines; every "\n" adds one.
TextLayout layoutText(std::u32string_view text, const FontMetrics& metrics, float maxWidth);

// Where each line starts horizontally in a box of boxWidth.
float alignedLineX(const LaidOutLine& line, float boxWidth, TextHAlignment align);
// Offset from the box's top edge down to the top of the text block.
float alignedBlockTop(float blockHeight, float boxHeight, TextVAlignment align);

// True for characters a line may break before or after without a space.
bool isBreakAnywhere(char32_t code);
// True for characters drawn on the one before them (combining marks, Thai
// and Devanagari vowel signs, joiners): a line never breaks before one.
bool isCombiningMark(char32_t code);
bool isSpace(char32_t code);

}  // namespace e2d
