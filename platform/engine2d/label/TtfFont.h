// TrueType fonts through SDL2_ttf (FreeType, HarfBuzz): opened once per file
// and pixel size and kept in a process-wide cache, measured for the text
// layout, and used to render laid-out lines into an image (white, alpha from
// the glyph coverage, premultiplied) that a label draws tinted.
//
// The cache lives until `purge()` or process exit. SDL2_ttf needs no video
// subsystem, so this works in headless runs. Main thread only.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "Image.h"
#include "TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace e2d {

class TtfFont : public FontMetrics {
  public:
    float advance(char32_t code) const override;
    float kerning(char32_t first, char32_t second) const override;
    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }
    // Renders the text of each line (taken from `text` by the glyphs' source
    // indices) at its x position and line top into `image`, which must be
    // large enough; lines that do not fit are cut off.
    void renderLines(std::u32string_view text, const TextLayout& layout, const float* lineX,
                     const float* lineTop, Image& image) const;

  private:
    friend class TtfFontCache;
    explicit TtfFont(TTF_Font* font);
    TTF_Font* font_;
    float lineHeight_ = 0.0f;
    float ascent_ = 0.0f;
};

class TtfFontCache {
  public:
    static TtfFontCache& getInstance();
    ~TtfFontCache();
    // Null (and a log line, once per file and size) when the file cannot be
    // opened as a font.
    const TtfFont* font(const std::string& path, int pixelSize);
    void purge();

  private:
    TtfFontCache() = default;
    std::map<std::pair<std::string, int>, TtfFont*> fonts_;
    bool initialised_ = false;
};

}  // namespace e2d
