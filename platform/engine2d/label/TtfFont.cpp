/*
 * Opens fonts through TtfFace, caches them by path and pixel size, and draws laid-out text line by
 * line. A label gets a font from the cache, lays its text out with the font as metrics, then
 * passes the same text and layout to renderLines. The cache owns the fonts, so their pointers are
 * valid only until purge().
 */
#include "TtfFont.h"

#include <algorithm>
#include <cmath>

#include "TtfFace.h"
#include "Utf8.h"
#include "util/Log.h"

namespace e2d {

TtfFont::TtfFont(std::unique_ptr<TtfFace> face) : face_(std::move(face)) {
    lineHeight_ = face_->lineHeight();
    ascent_ = face_->ascent();
}

// Defined here because deleting the face needs the complete TtfFace type, which the header only
// declares.
TtfFont::~TtfFont() = default;

float TtfFont::advance(char32_t code) const { return face_->advance(code); }

float TtfFont::kerning(char32_t first, char32_t second) const {
    return face_->kerning(first, second);
}

void TtfFont::renderLines(std::u32string_view text, const TextLayout& layout, const float* lineX,
                          const float* lineTop, Image& image) const {
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const LaidOutLine& line = layout.lines[i];
        // An empty line may have a firstGlyph past the end of the glyph array, so it is skipped
        // before any indexing.
        if (line.glyphCount == 0) continue;
        const std::size_t from = layout.glyphs[line.firstGlyph].source;
        const std::size_t to = layout.glyphs[line.firstGlyph + line.glyphCount - 1].source + 1;
        if (from >= to || to > text.size()) continue;
        // Cutting from the first to the last glyph's source keeps the spaces between words, which
        // the glyph list leaves out.
        face_->drawLine(utf32ToUtf8(text.substr(from, to - from)),
                        static_cast<int>(std::lround(lineX[i])),
                        static_cast<int>(std::lround(lineTop[i])), image);
    }
}

// [SECTION] Cache

TtfFontCache& TtfFontCache::getInstance() {
    static TtfFontCache cache;
    return cache;
}

TtfFontCache::~TtfFontCache() { purge(); }

const TtfFont* TtfFontCache::font(const std::string& path, int pixelSize) {
    // Clamping before the key is built makes sizes 0 and 1 share an entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(path, pixelSize);
    const auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    if (!initialised_) {
        // This failure is not cached, so the next request tries again.
        if (!TtfFace::startLibrary()) return nullptr;
        initialised_ = true;
    }
    std::unique_ptr<TtfFace> face = TtfFace::open(path, pixelSize);
    if (face == nullptr) {
        // The stored null keeps a bad file from being opened on each request.
        fonts_.emplace(key, nullptr);
        return nullptr;
    }
    auto* result = new TtfFont(std::move(face));
    fonts_.emplace(key, result);
    return result;
}

void TtfFontCache::purge() {
    for (auto& [key, font] : fonts_) {
        // Faces must be closed while the library is still running, so the fonts go first.
        delete font;
    }
    fonts_.clear();
    if (initialised_) {
        TtfFace::stopLibrary();
        initialised_ = false;
    }
}

}  // namespace e2d
