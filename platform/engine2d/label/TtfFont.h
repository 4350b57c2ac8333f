// TrueType fonts: opened once per file and pixel size and kept in a
// process-wide cache, measured for the text layout, and used to render
// laid-out lines into an image (white, alpha from the glyph coverage,
// premultiplied) that a label draws tinted. The glyphs come from the SDL2_ttf
// backend (sdl/TtfFace.h), which needs no video subsystem, so this works in
// headless runs.
//
// The cache lives until `purge()` or process exit. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "Image.h"
#include "TextLayout.h"

namespace e2d {

class TtfFace;

class TtfFont : public FontMetrics {
  public:
    ~TtfFont() override;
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
    explicit TtfFont(std::unique_ptr<TtfFace> face);
    std::unique_ptr<TtfFace> face_;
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
