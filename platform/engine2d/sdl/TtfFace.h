// The TrueType rasteriser on SDL2_ttf (FreeType, HarfBuzz): TtfRasteriser
// opens faces, and one TtfFace is a face at one pixel size with the glyph
// metrics the text layout measures with and lines of UTF-8 text drawn into an
// image as white coverage. The program installs the rasteriser into the
// engine's TrueType labels (label/TtfFont.h), which own the faces.
//
// `startLibrary()` before the first face, `stopLibrary()` after the last.
// SDL2_ttf needs no video subsystem, so this works in headless runs. Main
// thread only.
#pragma once

#include <memory>
#include <string>

#include "engine2d/base/Image.h"
#include "engine2d/label/FontRasteriser.h"

namespace e2d {

class TtfFace final : public FontFace {
  public:
    // False (logged) when SDL2_ttf cannot start.
    [[nodiscard]] static bool startLibrary();
    static void stopLibrary();

    // Null (logged) when the file cannot be opened as a font. `index` picks
    // a face of a font collection (.ttc).
    static std::unique_ptr<TtfFace> open(const std::string& path, int pixelSize, long index = 0);
    ~TtfFace() override;
    TtfFace(const TtfFace&) = delete;
    TtfFace& operator=(const TtfFace&) = delete;

    float advance(char32_t code) const override;
    float kerning(char32_t first, char32_t second) const override;
    float lineHeight() const override;
    float ascent() const override;
    // True when the face has a glyph for the character.
    bool provides(char32_t code) const override;
    // The script HarfBuzz shapes the next texts with (ISO 15924, four
    // letters: "Thai", "Deva", "Zyyy" for common); false when SDL2_ttf was
    // built without HarfBuzz.
    bool setScript(const char* script) const override;
    // Advance width of one shaped line of UTF-8 text.
    float lineWidth(const std::string& utf8) const override;

    // Draws one line of UTF-8 text with its top left at (x, y); the parts
    // outside the image are cut off, and where lines overlap the stronger
    // coverage stays.
    void drawLine(const std::string& utf8, int x, int y, Image& image) const override;

  private:
    struct Font;
    explicit TtfFace(std::unique_ptr<Font> font);
    std::unique_ptr<Font> font_;
};

class TtfRasteriser final : public FontRasteriser {
  public:
    bool start() override { return TtfFace::startLibrary(); }
    void stop() override { TtfFace::stopLibrary(); }
    std::unique_ptr<FontFace> open(const std::string& path, int pixelSize, long index) override {
        return TtfFace::open(path, pixelSize, index);
    }
};

}  // namespace e2d
