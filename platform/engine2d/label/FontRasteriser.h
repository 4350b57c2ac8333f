// What the TrueType labels draw their glyphs with: a rasteriser opens faces
// (one font file at one pixel size), and a face measures glyphs and draws
// lines of UTF-8 text into an image as white coverage. The cache of TrueType
// fonts (TtfFont.h) owns the rasteriser the program installs with
// `TtfFontCache::setRasteriser` (the desktop game: SDL2_ttf, sdl/TtfFace.h);
// without one no TrueType font opens.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine2d/base/Image.h"

namespace e2d {

class FontFace {
  public:
    virtual ~FontFace() = default;

    virtual float advance(char32_t code) const = 0;
    virtual float kerning(char32_t first, char32_t second) const = 0;
    virtual float lineHeight() const = 0;
    virtual float ascent() const = 0;
    // True when the face has a glyph for the character.
    virtual bool provides(char32_t code) const = 0;
    // The script the next texts are shaped with (ISO 15924, four letters:
    // "Thai", "Deva", "Zyyy" for common); false when the rasteriser shapes
    // no text.
    virtual bool setScript(const char* script) const = 0;
    // Advance width of one shaped line of UTF-8 text.
    virtual float lineWidth(const std::string& utf8) const = 0;
    // Draws one line of UTF-8 text with its top left at (x, y); the parts
    // outside the image are cut off, and where lines overlap the stronger
    // coverage stays.
    virtual void drawLine(const std::string& utf8, int x, int y, Image& image) const = 0;
};

class FontRasteriser {
  public:
    virtual ~FontRasteriser() = default;

    // Before the first face; false (logged) when the rasteriser cannot start.
    [[nodiscard]] virtual bool start() = 0;
    // After the last face.
    virtual void stop() = 0;
    // Null (logged) when the file cannot be opened as a font. `index` picks a
    // face of a font collection (.ttc).
    virtual std::unique_ptr<FontFace> open(const std::string& path, int pixelSize, long index) = 0;
};

}  // namespace e2d
