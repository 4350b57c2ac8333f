/*
 * Measures and draws text through one SDL_ttf font handle held by each face. A face comes into
 * being only after its handle has opened, so the other methods use the handle without checking it.
 * Measurements come back as floats, while drawing renders a line to a temporary surface and merges
 * its alpha into the caller's image. Choosing a script changes the handle itself, so it affects
 * later measuring and drawing even though the methods are const. Faces must be gone before the
 * library stops, because destroying one closes its font.
 */
#include "engine2d/sdl/TtfFace.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "base/Log.h"

namespace e2d {

// Owns the handle. It may hold null, because open() creates the wrapper before it knows whether
// the font loads.
struct TtfFace::Font {
    TTF_Font* font = nullptr;
    ~Font() {
        if (font != nullptr) TTF_CloseFont(font);
    }
};

bool TtfFace::startLibrary() {
    if (TTF_Init() != 0) {
        JLOG_ERROR("label", "SDL_ttf cannot start: %s", TTF_GetError());
        return false;
    }
    return true;
}

void TtfFace::stopLibrary() { TTF_Quit(); }

std::unique_ptr<TtfFace> TtfFace::open(const std::string& path, int pixelSize, long index) {
    auto font = std::make_unique<Font>();
    font->font = TTF_OpenFontIndex(path.c_str(), pixelSize, index);
    if (font->font == nullptr) {
        JLOG_WARN("label", "font %s cannot be opened: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<TtfFace>(new TtfFace(std::move(font)));
}

TtfFace::TtfFace(std::unique_ptr<Font> font) : font_(std::move(font)) {}

TtfFace::~TtfFace() = default;

float TtfFace::advance(char32_t code) const {
    int adv = 0;
    if (TTF_GlyphMetrics32(font_->font, static_cast<Uint32>(code), nullptr, nullptr, nullptr,
                           nullptr, &adv) != 0) {
        return 0.0f;
    }
    return static_cast<float>(adv);
}

float TtfFace::kerning(char32_t first, char32_t second) const {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(
        font_->font, static_cast<Uint32>(first), static_cast<Uint32>(second)));
}

float TtfFace::lineHeight() const { return static_cast<float>(TTF_FontLineSkip(font_->font)); }

float TtfFace::ascent() const { return static_cast<float>(TTF_FontAscent(font_->font)); }

bool TtfFace::provides(char32_t code) const {
    return TTF_GlyphIsProvided32(font_->font, static_cast<Uint32>(code)) != 0;
}

bool TtfFace::setScript(const char* script) const {
    // Both calls fail without HarfBuzz, and a failed direction skips the script call.
    return TTF_SetFontDirection(font_->font, TTF_DIRECTION_LTR) == 0 &&
           TTF_SetFontScriptName(font_->font, script) == 0;
}

float TtfFace::lineWidth(const std::string& utf8) const {
    int w = 0;
    int h = 0;
    if (utf8.empty() || TTF_SizeUTF8(font_->font, utf8.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

void TtfFace::drawLine(const std::string& utf8, int x0, int y0, Image& image) const {
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font_->font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return;
    // RGBA32 fixes the byte order in memory on any endianness, which is what puts alpha at offset
    // 3 below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return;
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        const int dy = y0 + y;
        // Clips by row: with y0 = -3 the first three rendered rows are skipped and row 3 lands on
        // image row 0.
        if (dy < 0 || dy >= image.height) continue;
        for (int x = 0; x < rgba->w; ++x) {
            const int dx = x0 + x;
            if (dx < 0 || dx >= image.width) continue;
            // Rows are stepped by pitch, not by width * 4, since a surface may pad its rows.
            const std::uint8_t a =
                src[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch) +
                    static_cast<std::size_t>(x) * 4 + 3];
            if (a == 0) continue;
            std::uint8_t* dst =
                &image.rgba[(static_cast<std::size_t>(dy) * static_cast<std::size_t>(image.width) +
                             static_cast<std::size_t>(dx)) *
                            4];
            // The old coverage is read from alpha alone: 200 under a new 90 stays 200, where a sum
            // would overflow the byte. Writing it to all four channels gives white premultiplied
            // by its coverage.
            const std::uint8_t v = std::max(dst[3], a);
            dst[0] = dst[1] = dst[2] = dst[3] = v;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

}  // namespace e2d
