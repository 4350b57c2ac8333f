// TrueType fonts: opened once per file and pixel size and kept in a
// process-wide cache, measured for the text layout, and used to render
// laid-out lines into an image (white, alpha from the glyph coverage,
// premultiplied) that a label draws tinted. The glyphs come from the
// rasteriser the program installs (FontRasteriser.h; the desktop game's is
// SDL2_ttf, sdl/TtfFace.h, which needs no video subsystem, so this works in
// headless runs).
//
// Fallback chain: a font is its own file followed by the cache's fallback
// files (`setFallbacks`). Every character is drawn by the first face of the
// chain that has it; a combining mark stays with the character it sits on.
// A line is cut into runs of one face and one script, and each run is shaped
// by the rasteriser (HarfBuzz, through SDL2_ttf) with its script set, so Thai marks stack and
// Devanagari conjuncts join. Fallback faces are opened only when a text needs
// them, so a player whose texts the first face covers never loads the rest.
// A file name may end in "#N" to pick face N of a collection (.ttc).
//
// The cache lives until `purge()` or process exit. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine2d/base/Image.h"
#include "engine2d/label/FontRasteriser.h"
#include "engine2d/label/TextLayout.h"

namespace e2d {

class TtfFont : public FontMetrics {
  public:
    ~TtfFont() override;
    float advance(char32_t code) const override;
    float kerning(char32_t first, char32_t second) const override;
    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }
    // Width of one line as drawn: its runs shaped and put side by side.
    float lineWidth(std::u32string_view line) const;
    // Renders the text of each line (taken from `text` by the glyphs' source
    // indices) at its x position and line top into `image`, which must be
    // large enough; lines that do not fit are cut off.
    void renderLines(std::u32string_view text, const TextLayout& layout, const float* lineX,
                     const float* lineTop, Image& image) const;

    // A piece of a line drawn by one face with one script.
    struct Run {
        std::size_t from = 0;
        std::size_t to = 0;
        int face = 0;  // index in the chain
        const char* script = "Zyyy";
    };
    std::vector<Run> runs(std::u32string_view line) const;
    // How many faces of the chain are open now (the first always is).
    int openFaceCount() const;

  private:
    friend class TtfFontCache;
    TtfFont(std::vector<std::string> chain, int pixelSize, FontRasteriser* rasteriser,
            std::unique_ptr<FontFace> first);
    const FontFace* face(int index) const;
    int faceFor(char32_t code) const;

    std::vector<std::string> chain_;
    int pixelSize_ = 0;
    FontRasteriser* rasteriser_ = nullptr;
    mutable std::vector<std::unique_ptr<FontFace>> faces_;
    mutable std::vector<bool> tried_;
    float lineHeight_ = 0.0f;
    float ascent_ = 0.0f;
};

class TtfFontCache {
  public:
    static TtfFontCache& getInstance();
    ~TtfFontCache();
    // What fonts are opened with; the cache owns it. Fonts made before are
    // purged. Null: no TrueType font opens (a log line says so once).
    void setRasteriser(std::unique_ptr<FontRasteriser> rasteriser);
    // Null (and a log line, once per file and size) when the file cannot be
    // opened as a font.
    const TtfFont* font(const std::string& path, int pixelSize);
    // The files tried after a font's own for characters it lacks, in order.
    // Fonts made before keep their chain; purge to apply it to every size.
    void setFallbacks(std::vector<std::string> files) { fallbacks_ = std::move(files); }
    const std::vector<std::string>& fallbacks() const { return fallbacks_; }
    void purge();

  private:
    TtfFontCache() = default;
    std::map<std::pair<std::string, int>, TtfFont*> fonts_;
    std::vector<std::string> fallbacks_;
    std::unique_ptr<FontRasteriser> rasteriser_;
    bool initialised_ = false;
};

}  // namespace e2d
