/*
 * Opens fonts through the installed rasteriser, picks a face for each character, and measures and
 * draws lines run by run. TtfFontCache::font builds a TtfFont from the requested file and the
 * fallback list and keeps it by path and size until purge, which ends the life of the pointers
 * handed out. The layout asks for advance and kerning character by character, while lineWidth and
 * renderLines use the shaped widths of whole runs, so the two can differ. One face may serve runs
 * of several scripts, so setScript comes before each run is measured or drawn.
 */
#include "engine2d/label/TtfFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Log.h"
#include "engine2d/label/Utf8.h"

namespace e2d {
namespace {

// "file.ttc#2" -> ("file.ttc", 2); a name without a face number is face 0.
std::pair<std::string, long> splitFaceIndex(const std::string& spec) {
    const std::size_t hash = spec.rfind('#');
    if (hash == std::string::npos || hash + 1 >= spec.size()) return {spec, 0};
    long index = 0;
    for (std::size_t i = hash + 1; i < spec.size(); ++i) {
        // Anything but digits after the "#" makes the whole spec a plain file name. The bound is
        // tested before the next digit is added, so index cannot overflow.
        if (spec[i] < '0' || spec[i] > '9' || index > 1000) return {spec, 0};
        index = index * 10 + (spec[i] - '0');
    }
    return {spec.substr(0, hash), index};
}

std::unique_ptr<FontFace> openSpec(FontRasteriser& rasteriser, const std::string& spec,
                                   int pixelSize) {
    const auto [path, index] = splitFaceIndex(spec);
    return rasteriser.open(path, pixelSize, index);
}

// The script a character asks HarfBuzz for, or null for characters of no
// particular script (spaces, digits, punctuation), which join their
// neighbours' run.
const char* scriptOf(char32_t c) {
    if (c >= 0x0E00 && c <= 0x0E7F) return "Thai";
    if ((c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF)) return "Deva";
    // ASCII letters fall through to "Zyyy", as do Hangul, kana and Chinese characters; among
    // these, runs are divided by face alone.
    if (c < 0x80 && !((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'))) return nullptr;
    if ((c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) ||
        (c >= 0xFF00 && c <= 0xFF0F)) {
        return nullptr;
    }
    return "Zyyy";
}

}  // namespace

TtfFont::TtfFont(std::vector<std::string> chain, int pixelSize, FontRasteriser* rasteriser,
                 std::unique_ptr<FontFace> first)
    : chain_(std::move(chain)), pixelSize_(pixelSize), rasteriser_(rasteriser) {
    faces_.resize(chain_.size());
    tried_.assign(chain_.size(), false);
    // first must not be null, and its metrics are read before the move empties it. Line height and
    // ascent stay those of this face, whatever fallbacks open later.
    lineHeight_ = first->lineHeight();
    ascent_ = first->ascent();
    faces_[0] = std::move(first);
    tried_[0] = true;
}

TtfFont::~TtfFont() = default;

const FontFace* TtfFont::face(int index) const {
    // A negative index turns into a huge unsigned one, so the single check below rejects it too.
    const auto i = static_cast<std::size_t>(index);
    if (i >= faces_.size()) return nullptr;
    if (!tried_[i]) {
        // Marked before opening, so a file that fails to open is tried once per font and not again
        // for each character.
        tried_[i] = true;
        faces_[i] = openSpec(*rasteriser_, chain_[i], pixelSize_);
    }
    return faces_[i].get();
}

// Walking the chain opens each face it reaches, so a character that no face has opens all of them.
// It then returns 0, leaving that character to the first face.
int TtfFont::faceFor(char32_t code) const {
    for (int i = 0; i < static_cast<int>(chain_.size()); ++i) {
        const FontFace* f = face(i);
        if (f != nullptr && f->provides(code)) return i;
    }
    return 0;
}

int TtfFont::openFaceCount() const {
    return static_cast<int>(
        std::count_if(faces_.begin(), faces_.end(), [](const auto& f) { return f != nullptr; }));
}

float TtfFont::advance(char32_t code) const {
    // Marks take no room in the layout, in keeping with their being drawn on the character before
    // them.
    if (isCombiningMark(code)) return 0.0f;
    const FontFace* f = face(faceFor(code));
    return f != nullptr ? f->advance(code) : 0.0f;
}

float TtfFont::kerning(char32_t first, char32_t second) const {
    const int a = faceFor(first);
    // Kerning is asked of one face only; a pair split between two faces gets none.
    if (a != faceFor(second)) return 0.0f;
    const FontFace* f = face(a);
    return f != nullptr ? f->kerning(first, second) : 0.0f;
}

std::vector<TtfFont::Run> TtfFont::runs(std::u32string_view line) const {
    std::vector<Run> out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        if (!out.empty() && (isCombiningMark(c) || scriptOf(c) == nullptr)) {
            // Marks sit on their base; neutral characters stay in the run
            // when its face can draw them.
            const FontFace* current = face(out.back().face);
            // A mark joins the run even when the face lacks it, since a run of its own would part
            // it from its base. With one face for everything, "ab 12ที" gives [0,5) "Zyyy" and
            // [5,7) "Thai": the space and digits join the Latin run, the vowel sign the Thai one.
            if (isCombiningMark(c) || (current != nullptr && current->provides(c))) {
                out.back().to = i + 1;
                continue;
            }
        }
        const int f = faceFor(c);
        const char* script = scriptOf(c);
        if (!out.empty() && out.back().face == f &&
            (script == nullptr || std::string_view(out.back().script) == script)) {
            out.back().to = i + 1;
            continue;
        }
        out.push_back(Run{i, i + 1, f, script != nullptr ? script : "Zyyy"});
    }
    return out;
}

float TtfFont::lineWidth(std::u32string_view line) const {
    float width = 0.0f;
    for (const Run& run : runs(line)) {
        const FontFace* f = face(run.face);
        if (f == nullptr) continue;
        f->setScript(run.script);
        width += f->lineWidth(utf32ToUtf8(line.substr(run.from, run.to - run.from)));
    }
    return width;
}

void TtfFont::renderLines(std::u32string_view text, const TextLayout& layout, const float* lineX,
                          const float* lineTop, Image& image) const {
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const LaidOutLine& line = layout.lines[i];
        if (line.glyphCount == 0) continue;
        // Cutting from the first to the last glyph's source brings back the spaces in between,
        // which the layout does not list: "ab cd" has sources 0, 1, 3, 4 and gives the range 0 to
        // 5.
        const std::size_t from = layout.glyphs[line.firstGlyph].source;
        const std::size_t to = layout.glyphs[line.firstGlyph + line.glyphCount - 1].source + 1;
        if (from >= to || to > text.size()) continue;
        const std::u32string_view part = text.substr(from, to - from);
        float pen = lineX[i];
        for (const Run& run : runs(part)) {
            const FontFace* f = face(run.face);
            if (f == nullptr) continue;
            f->setScript(run.script);
            const std::string utf8 = utf32ToUtf8(part.substr(run.from, run.to - run.from));
            // Every face sits on the first face's baseline.
            const float top = lineTop[i] + ascent_ - f->ascent();
            // With a first-face ascent of 30, a fallback ascent of 34 and a line top of 100, the
            // run is drawn from 96 and both baselines fall at 130. Only the drawn position is
            // rounded; pen keeps its fraction, so rounding errors do not add up over the runs.
            f->drawLine(utf8, static_cast<int>(std::lround(pen)),
                        static_cast<int>(std::lround(top)), image);
            pen += f->lineWidth(utf8);
        }
    }
}

// [SECTION] Cache

TtfFontCache& TtfFontCache::getInstance() {
    static TtfFontCache cache;
    return cache;
}

TtfFontCache::~TtfFontCache() { purge(); }

const TtfFont* TtfFontCache::font(const std::string& path, int pixelSize) {
    // Clamped before the key is made, so out-of-range sizes share an entry: 0 and -5 both become
    // 1.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(path, pixelSize);
    const auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    if (rasteriser_ == nullptr) {
        static bool told = false;
        if (!told) {
            told = true;
            JLOG_ERROR("label", "no font rasteriser is installed: TrueType labels stay empty");
        }
        return nullptr;
    }
    if (!initialised_) {
        // A failed start is not remembered, so the next request tries again.
        if (!rasteriser_->start()) return nullptr;
        initialised_ = true;
    }
    std::unique_ptr<FontFace> first = openSpec(*rasteriser_, path, pixelSize);
    if (first == nullptr) {
        // The failure is cached as null, so the file is not tried again at this size until purge.
        fonts_.emplace(key, nullptr);
        return nullptr;
    }
    static bool warned = false;
    if (!first->setScript("Zyyy") && !warned) {
        warned = true;
        JLOG_WARN("label",
                  "SDL_ttf shapes no text (built without HarfBuzz): Thai and "
                  "Devanagari are drawn unshaped");
    }
    std::vector<std::string> chain{path};
    for (const std::string& file : fallbacks_) {
        // Skips repeats and the font's own file: path A with fallbacks B, A, B gives the chain A,
        // B.
        if (std::find(chain.begin(), chain.end(), file) == chain.end()) chain.push_back(file);
    }
    // The font only borrows the rasteriser, so it must be deleted before the rasteriser goes. The
    // map owns the raw pointer, and purge deletes it.
    auto* result = new TtfFont(std::move(chain), pixelSize, rasteriser_.get(), std::move(first));
    fonts_.emplace(key, result);
    return result;
}

void TtfFontCache::purge() {
    // Fonts go before stop(), so their faces close while the rasteriser is still running. Null
    // entries of failed files are harmless to delete.
    for (auto& [key, font] : fonts_) {
        delete font;
    }
    fonts_.clear();
    if (initialised_) {
        rasteriser_->stop();
        initialised_ = false;
    }
}

void TtfFontCache::setRasteriser(std::unique_ptr<FontRasteriser> rasteriser) {
    // Must come first: it deletes the fonts that point to the old rasteriser and stops it if it
    // was started, before the assignment destroys it.
    purge();
    rasteriser_ = std::move(rasteriser);
}

}  // namespace e2d
