/*
 * Turns UTF-32 text into positioned glyphs grouped in lines, and places lines and blocks inside a
 * box. layoutText cuts the text at newlines and hands each paragraph to a LineBuilder, which
 * splits it into spaces and words and appends to the TextLayout it was given. The builder holds
 * the pen, the last glyph and the right edge of the open line. A line's glyph count and width are
 * filled in only when that line is finished, so the last one needs the closing finish call.
 */
#include "engine2d/label/TextLayout.h"

#include <algorithm>

namespace e2d {

bool isSpace(char32_t code) { return code == U' ' || code == U'\t' || code == 0x3000; }

// Hangul syllables (from U+AC00) fall in none of these ranges, which keeps Korean words whole.
// U+3000 is left out because isSpace claims it.
bool isBreakAnywhere(char32_t code) {
    return (code >= 0x2E80 && code <= 0x2FFF) ||  // CJK radicals
           (code >= 0x3001 && code <= 0x30FF) ||  // CJK punctuation, kana
           (code >= 0x3400 && code <= 0x4DBF) ||  // CJK extension A
           (code >= 0x4E00 && code <= 0x9FFF) ||  // CJK ideographs
           (code >= 0xF900 && code <= 0xFAFF) ||  // compatibility ideographs
           (code >= 0xFF01 && code <= 0xFF60);    // full-width forms
}

bool isCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) ||                                  // Latin diacritics
           c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||                   // Thai vowels
           (c >= 0x0E47 && c <= 0x0E4E) ||                                  // Thai tone marks
           (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F) ||  // Devanagari signs
           (c >= 0x0951 && c <= 0x0957) || (c >= 0x0962 && c <= 0x0963) || c == 0x200C ||
           c == 0x200D ||                 // joiners
           (c >= 0xFE00 && c <= 0xFE0F);  // variation selectors
}

float TextLayout::maxLineWidth() const {
    float w = 0.0f;
    for (const LaidOutLine& line : lines) w = std::max(w, line.width);
    return w;
}

namespace {

class LineBuilder {
  public:
    LineBuilder(TextLayout& out, const FontMetrics& metrics, float maxWidth)
        : out_(out), metrics_(metrics), maxWidth_(maxWidth) {
        // Opens the first line at once, so finishLine can rely on out_.lines never being empty.
        startLine();
    }

    // Lays out one paragraph (text without "\n").
    void paragraph(std::u32string_view text, std::size_t offset) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (isSpace(text[i])) {
                space(text[i]);
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            // A character that may break anywhere is a word of its own: "ab漢字" gives the words
            // "ab", "漢" and "字".
            if (!isBreakAnywhere(text[i])) {
                while (end < text.size() && !isSpace(text[end]) && !isBreakAnywhere(text[end])) {
                    ++end;
                }
            }
            word(text.substr(i, end - i), offset + i);
            i = end;
        }
    }

    void newLine() {
        finishLine();
        startLine();
    }

    void finish() { finishLine(); }

  private:
    bool limited() const { return maxWidth_ > 0.0f; }

    // prev is the glyph already on the line, whose kerning with the first character counts, or 0
    // to measure the word as if it opened a line.
    float wordWidth(std::u32string_view w, char32_t prev) const {
        float x = 0.0f;
        for (char32_t c : w) {
            if (prev != 0) x += metrics_.kerning(prev, c);
            x += metrics_.advance(c);
            prev = c;
        }
        return x;
    }

    void word(std::u32string_view w, std::size_t source) {
        // An exact fit stays: with a limit of 45, a pen at 25 and a word 20 wide do not wrap.
        // Spaces before a wrapped word vanish, since they only moved the pen that newLine resets.
        if (limited() && hasContent_ && penX_ + wordWidth(w, prev_) > maxWidth_) newLine();
        const bool breakInside = limited() && wordWidth(w, 0) > maxWidth_;
        for (std::size_t k = 0; k < w.size(); ++k) {
            const char32_t c = w[k];
            const float kern = prev_ != 0 ? metrics_.kerning(prev_, c) : 0.0f;
            const float adv = metrics_.advance(c);
            // hasContent_ puts at least one glyph on each line, however narrow the limit. A mark
            // stays with its letter even when it runs past the limit.
            if (breakInside && hasContent_ && !isCombiningMark(c) &&
                penX_ + kern + adv > maxWidth_) {
                newLine();
            }
            glyph(c, source + k);
        }
    }

    void glyph(char32_t c, std::size_t source) {
        if (prev_ != 0) penX_ += metrics_.kerning(prev_, c);
        out_.glyphs.push_back({c, penX_, source});
        penX_ += metrics_.advance(c);
        // Only glyphs move the right edge: after "ab" (20) and three spaces of 5 the pen is at 35,
        // but the line is 20 wide.
        lineRight_ = penX_;
        prev_ = c;
        hasContent_ = true;
    }

    void space(char32_t c) {
        penX_ += metrics_.advance(c == U'\t' ? U' ' : c);
        // Glyphs on either side of a space are not kerned with each other.
        prev_ = 0;
    }

    void startLine() {
        LaidOutLine line;
        line.firstGlyph = out_.glyphs.size();
        out_.lines.push_back(line);
        penX_ = lineRight_ = 0.0f;
        prev_ = 0;
        hasContent_ = false;
    }

    void finishLine() {
        LaidOutLine& line = out_.lines.back();
        line.glyphCount = out_.glyphs.size() - line.firstGlyph;
        line.width = lineRight_;
    }

    TextLayout& out_;
    const FontMetrics& metrics_;
    float maxWidth_;
    float penX_ = 0.0f;
    float lineRight_ = 0.0f;
    char32_t prev_ = 0;
    bool hasContent_ = false;
};

}  // namespace

TextLayout layoutText(std::u32string_view text, const FontMetrics& metrics, float maxWidth) {
    TextLayout out;
    if (text.empty()) return out;
    LineBuilder builder(out, metrics, maxWidth);
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) end = text.size();
        std::u32string_view para = text.substr(start, end - start);
        if (!para.empty() && para.back() == U'\r') para.remove_suffix(1);
        builder.paragraph(para, start);
        // A text ending in "\n" comes round once more with start == text.size(), which find and
        // substr accept, and so gets an empty last line.
        if (end == text.size()) break;
        builder.newLine();
        start = end + 1;
    }
    builder.finish();
    return out;
}

// A line wider than the box gets a negative start unless it is left-aligned: 140 in a box of 100
// starts at -20 centred and at -40 right-aligned.
float alignedLineX(const LaidOutLine& line, float boxWidth, TextHAlignment align) {
    switch (align) {
        case TextHAlignment::LEFT:
            return 0.0f;
        case TextHAlignment::CENTER:
            return (boxWidth - line.width) * 0.5f;
        case TextHAlignment::RIGHT:
            return boxWidth - line.width;
    }
    return 0.0f;
}

float alignedBlockTop(float blockHeight, float boxHeight, TextVAlignment align) {
    switch (align) {
        case TextVAlignment::TOP:
            return 0.0f;
        case TextVAlignment::CENTER:
            return (boxHeight - blockHeight) * 0.5f;
        case TextVAlignment::BOTTOM:
            return boxHeight - blockHeight;
    }
    return 0.0f;
}

}  // namespace e2d
