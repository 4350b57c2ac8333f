#include "TtfFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "Utf8.h"
#include "util/Log.h"

namespace e2d {

TtfFont::TtfFont(TTF_Font* font) : font_(font) {
    lineHeight_ = static_cast<float>(TTF_FontLineSkip(font));
    ascent_ = static_cast<float>(TTF_FontAscent(font));
}

float TtfFont::advance(char32_t code) const {
    int adv = 0;
    if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(code), nullptr, nullptr, nullptr, nullptr,
                           &adv) != 0) {
        return 0.0f;
    }
    return static_cast<float>(adv);
}

float TtfFont::kerning(char32_t first, char32_t second) const {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, static_cast<Uint32>(first),
                                                             static_cast<Uint32>(second)));
}

void TtfFont::renderLines(std::u32string_view text, const TextLayout& layout, const float* lineX,
                          const float* lineTop, Image& image) const {
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const LaidOutLine& line = layout.lines[i];
        if (line.glyphCount == 0) continue;
        const std::size_t from = layout.glyphs[line.firstGlyph].source;
        const std::size_t to = layout.glyphs[line.firstGlyph + line.glyphCount - 1].source + 1;
        if (from >= to || to > text.size()) continue;
        const std::string utf8 = utf32ToUtf8(text.substr(from, to - from));
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (rendered == nullptr) continue;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (rgba == nullptr) continue;
        SDL_LockSurface(rgba);
        const int x0 = static_cast<int>(std::lround(lineX[i]));
        const int y0 = static_cast<int>(std::lround(lineTop[i]));
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y) {
            const int dy = y0 + y;
            if (dy < 0 || dy >= image.height) continue;
            for (int x = 0; x < rgba->w; ++x) {
                const int dx = x0 + x;
                if (dx < 0 || dx >= image.width) continue;
                const std::uint8_t a =
                    src[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch) +
                        static_cast<std::size_t>(x) * 4 + 3];
                if (a == 0) continue;
                std::uint8_t* dst = &image.rgba[(static_cast<std::size_t>(dy) *
                                                     static_cast<std::size_t>(image.width) +
                                                 static_cast<std::size_t>(dx)) *
                                                4];
                // Overlapping lines keep the stronger coverage.
                const std::uint8_t v = std::max(dst[3], a);
                dst[0] = dst[1] = dst[2] = dst[3] = v;
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
}

// [SECTION] Cache

TtfFontCache& TtfFontCache::getInstance() {
    static TtfFontCache cache;
    return cache;
}

TtfFontCache::~TtfFontCache() { purge(); }

const TtfFont* TtfFontCache::font(const std::string& path, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(path, pixelSize);
    const auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    if (!initialised_) {
        if (TTF_Init() != 0) {
            JLOG_ERROR("label", "SDL_ttf cannot start: %s", TTF_GetError());
            return nullptr;
        }
        initialised_ = true;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (font == nullptr) {
        JLOG_WARN("label", "font %s cannot be opened: %s", path.c_str(), TTF_GetError());
        fonts_.emplace(key, nullptr);
        return nullptr;
    }
    auto* result = new TtfFont(font);
    fonts_.emplace(key, result);
    return result;
}

void TtfFontCache::purge() {
    for (auto& [key, font] : fonts_) {
        if (font != nullptr) {
            TTF_CloseFont(font->font_);
            delete font;
        }
    }
    fonts_.clear();
    if (initialised_) {
        TTF_Quit();
        initialised_ = false;
    }
}

}  // namespace e2d
