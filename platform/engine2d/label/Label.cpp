/*
 * Lays out a string and draws it, either as one quad per glyph from bitmap font pages or as one
 * quad showing a texture of the whole text. A create method sets up one of the two fonts, stores
 * the settings and calls relayout, which computes line positions and content size and, for
 * TrueType, draws the texture anew. Setters run relayout again when something changed, so draw
 * only reads finished results. Line tops are measured downwards from the top of the content, while
 * node coordinates grow upwards, so drawing subtracts them from the height.
 */
#include "engine2d/label/Label.h"

// [SECTION] Creation  [SECTION] Settings  [SECTION] Layout  [SECTION] Drawing

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/label/BMFontConfiguration.h"
#include "engine2d/label/TtfFont.h"
#include "engine2d/label/Utf8.h"
#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/renderer/ShaderCache.h"
#include "engine2d/renderer/TextureCache.h"

#ifndef E2D_SYSTEM_FONT_FILE
// Used unless the build defines another path; setSystemFontFile replaces it at run time.
#define E2D_SYSTEM_FONT_FILE "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"
#endif

namespace e2d {
namespace {

// Returns the one shared path by reference, so the setter writes through it. Labels already
// created keep the file they were opened with.
std::string& systemFontFile() {
    static std::string path = E2D_SYSTEM_FONT_FILE;
    return path;
}

// Decides whether a font argument is a file or just a family name. The match is case-sensitive
// with ".TTF" as the one upper-case form, and a name that is nothing but the suffix does not
// count.
bool looksLikeFontFile(const std::string& name) {
    auto endsWith = [&name](const char* suffix) {
        const std::string s(suffix);
        return name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc") || endsWith(".TTF");
}

}  // namespace

// [SECTION] Creation

Label::~Label() {
    // Gives back the references taken in initBMFont and renderTtf. The font objects belong to
    // their caches and are not released here.
    for (Texture2D* page : pages_) page->release();
    if (rendered_ != nullptr) rendered_->release();
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment hAlign, int maxLineWidth) {
    auto* label = new Label();
    if (!label->init() || !label->initBMFont(fntFile)) {
        // The label is not in the autorelease pool yet, so it is deleted directly; the destructor
        // releases any pages retained before the failure.
        delete label;
        return nullptr;
    }
    label->autorelease();
    label->text_ = text;
    label->hAlign_ = hAlign;
    // Fields are set directly rather than through setters, so the text is laid out once. A width
    // of 0 means the content takes its width from the text.
    label->dimensions_.width = static_cast<float>(std::max(0, maxLineWidth));
    label->relayout();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign,
                                   TextVAlignment vAlign) {
    std::string file = systemFontFile();
    // A family name, or a font file that cannot be found, falls back to the system font instead of
    // failing.
    if (looksLikeFontFile(font)) {
        const std::string found = FileUtils::getInstance().fullPathForFilename(font);
        if (!found.empty()) file = found;
    }
    return createWithTTF(text, file, fontSize, dimensions, hAlign, vAlign);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label();
    if (!label->init() || !label->initTtf(fontFile, fontSize)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    label->text_ = text;
    label->dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    label->hAlign_ = hAlign;
    label->vAlign_ = vAlign;
    label->relayout();
    return label;
}

bool Label::initBMFont(const std::string& fntFile) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    bmfont_ = BMFontCache::getInstance().load(fntFile);
    if (bmfont_ == nullptr) return false;
    // Pages are added in page id order, because drawBMFont uses a character's page number as an
    // index into pages_.
    for (const std::string& path : BMFontCache::getInstance().pagePaths(fntFile)) {
        Texture2D* page = TextureCache::getInstance().addImage(path);
        if (page == nullptr) {
            JLOG_WARN("label", "font %s: page %s cannot be loaded", fntFile.c_str(), path.c_str());
            return false;
        }
        page->retain();
        pages_.push_back(page);
    }
    lineHeight_ = bmfont_->lineHeight();
    return true;
}

bool Label::initTtf(const std::string& fontFile, float fontSize) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    // The face is opened at a whole pixel size, so 17.5 gives 18, while fontSize_ keeps the
    // requested value for later comparison.
    ttf_ = TtfFontCache::getInstance().font(fontFile, static_cast<int>(std::lround(fontSize)));
    if (ttf_ == nullptr) return false;
    lineHeight_ = ttf_->lineHeight();
    return true;
}

// [SECTION] Settings

void Label::setSystemFontFile(const std::string& path) { systemFontFile() = path; }

const std::string& Label::getSystemFontFile() { return systemFontFile(); }

void Label::setString(const std::string& text) {
    // Worth testing, since a relayout of a TrueType label redraws its whole texture.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Clamped before the comparison, so setting -5 on a label whose size is already 0 changes
    // nothing.
    const Size size(std::max(0.0f, width), std::max(0.0f, height));
    if (size == dimensions_) return;
    dimensions_ = size;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlign) { setAlignment(hAlign, vAlign_); }

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    if (hAlign == hAlign_ && vAlign == vAlign_) return;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    relayout();
}

// Has no effect on bitmap fonts, whose size is fixed by their pages. The new font is looked up
// before any member changes, so a failure leaves the label as it was.
void Label::setSystemFontSize(float size) {
    if (bmfont_ != nullptr || size == fontSize_) return;
    const TtfFont* font =
        TtfFontCache::getInstance().font(fontFile_, static_cast<int>(std::lround(size)));
    if (font == nullptr) return;
    ttf_ = font;
    fontSize_ = size;
    lineHeight_ = font->lineHeight();
    relayout();
}

// [SECTION] Layout

void Label::relayout() {
    codes_ = utf8ToUtf32(text_);
    // Initialisation sets one of the two fonts. The casts give both branches the same type, which
    // the conditional operator needs.
    const FontMetrics* metrics = bmfont_ != nullptr ? static_cast<const FontMetrics*>(bmfont_)
                                                    : static_cast<const FontMetrics*>(ttf_);
    layout_ = metrics != nullptr ? layoutText(codes_, *metrics, dimensions_.width) : TextLayout{};
    if (ttf_ != nullptr) {
        // A TrueType line is drawn shaped, run by run; its width is that of
        // the shaped runs, which joined or stacked glyphs make differ from
        // the sum of single advances.
        for (LaidOutLine& line : layout_.lines) {
            // An empty line has no last glyph, and the index below would point before its first.
            if (line.glyphCount == 0) continue;
            const std::size_t from = layout_.glyphs[line.firstGlyph].source;
            // Sources are indexes into codes_, and the 1 makes the end exclusive: glyphs from
            // source 6 to source 10 measure five characters starting at 6.
            const std::size_t to = layout_.glyphs[line.firstGlyph + line.glyphCount - 1].source + 1;
            if (from < to && to <= codes_.size()) {
                line.width = ttf_->lineWidth(std::u32string_view(codes_).substr(from, to - from));
            }
        }
    }
    const float blockHeight = static_cast<float>(layout_.lines.size()) * lineHeight_;
    // A fixed dimension wins; a 0 lets the text decide. Rounding up keeps the widest line inside
    // the content.
    const float width =
        dimensions_.width > 0.0f ? dimensions_.width : std::ceil(layout_.maxLineWidth());
    const float height = dimensions_.height > 0.0f ? dimensions_.height : blockHeight;
    const float blockTop = alignedBlockTop(blockHeight, height, vAlign_);
    lineX_.clear();
    lineTop_.clear();
    for (std::size_t i = 0; i < layout_.lines.size(); ++i) {
        lineX_.push_back(std::round(alignedLineX(layout_.lines[i], width, hAlign_)));
        // Each top is rounded from the exact product, so errors do not add up: with a line height
        // of 18.5 and a block top of 0 the tops are 0, 19 and 37.
        const float top = std::round(blockTop + static_cast<float>(i) * lineHeight_);
        lineTop_.push_back(top);
    }
    // Must come before renderTtf, which takes the image size from the content size.
    setContentSize(Size(width, height));
    if (ttf_ != nullptr) renderTtf();
}

Vec2 Label::getLineOrigin(std::size_t line) const {
    if (line >= lineTop_.size()) return {};
    // Flips the downward top into node coordinates: with a height of 100, a top of 19 gives y 81.
    return {lineX_[line], getContentSize().height - lineTop_[line]};
}

void Label::renderTtf() {
    // The old texture goes first, so a label whose text became empty draws nothing instead of its
    // former text.
    if (rendered_ != nullptr) {
        rendered_->release();
        rendered_ = nullptr;
    }
    if (layout_.glyphs.empty()) return;
    const Size size = getContentSize();
    Image image;
    // At least one pixel, so the image is never empty, and no more than the size limit: a width of
    // 100.2 gives 101 pixels.
    image.width = std::clamp(static_cast<int>(std::ceil(size.width)), 1, kMaxImageSide);
    image.height = std::clamp(static_cast<int>(std::ceil(size.height)), 1, kMaxImageSide);
    image.premultiplied = true;
    image.rgba.assign(
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 0);
    // Lines outside a fixed height are left out whole.
    std::vector<float> tops = lineTop_;
    // Half a unit of slack allows for the rounded tops: at height 40 and line height 20, a top of
    // 20 fits and 21 does not. A rejected line is moved far below the image rather than erased, so
    // that tops keeps one entry per line.
    for (float& top : tops) {
        if (top < -0.5f || top + lineHeight_ > size.height + 0.5f) top = 1e9f;
    }
    ttf_->renderLines(codes_, layout_, lineX_.data(), tops.data(), image);
    rendered_ = Texture2D::createWithImage(std::move(image));
    if (rendered_ != nullptr) rendered_->retain();
}

// [SECTION] Drawing

Color4B Label::vertexColor(bool premultiplied) const {
    const Color3B& node = getDisplayedColor();
    // Multiplying before dividing keeps the precision in whole numbers: opacity 128 with text
    // alpha 128 gives 64.
    const int alpha = getDisplayedOpacity() * textColor_.a / 255;
    Color4B c{static_cast<std::uint8_t>(node.r * textColor_.r / 255),
              static_cast<std::uint8_t>(node.g * textColor_.g / 255),
              static_cast<std::uint8_t>(node.b * textColor_.b / 255),
              static_cast<std::uint8_t>(alpha)};
    // A premultiplied texture needs its tint scaled by alpha as well, or faded text would come out
    // too bright: red 200 at alpha 128 becomes 100.
    if (premultiplied) {
        c.r = static_cast<std::uint8_t>(c.r * alpha / 255);
        c.g = static_cast<std::uint8_t>(c.g * alpha / 255);
        c.b = static_cast<std::uint8_t>(c.b * alpha / 255);
    }
    return c;
}

namespace {

// (x0, y0) is the lower left corner in node space, and v0 is the upper edge in the texture. Hence
// the lower two vertices take v1 and the upper two v0.
void addRect(RenderQueue& queue, Texture2D* texture, const AffineTransform& t, float x0, float y0,
             float x1, float y1, float u0, float v0, float u1, float v1, Color4B c) {
    const Vec2 p[4] = {t.apply({x0, y0}), t.apply({x1, y0}), t.apply({x0, y1}), t.apply({x1, y1})};
    const Vertex quad[4] = {{p[0].x, p[0].y, c.r, c.g, c.b, c.a, u0, v1},
                            {p[1].x, p[1].y, c.r, c.g, c.b, c.a, u1, v1},
                            {p[2].x, p[2].y, c.r, c.g, c.b, c.a, u0, v0},
                            {p[3].x, p[3].y, c.r, c.g, c.b, c.a, u1, v0}};
    // The blend function comes from the same texture that decided whether the colour was
    // premultiplied, so the two agree.
    queue.addQuad(texture, ShaderCache::getInstance().getDefaultProgram(),
                  texture->defaultBlendFunc(), quad);
}

}  // namespace

void Label::draw(RenderQueue& queue, const AffineTransform& transform) {
    if (getDisplayedOpacity() == 0 || textColor_.a == 0) return;
    if (bmfont_ != nullptr) {
        drawBMFont(queue, transform);
        return;
    }
    // There is no texture when the text has no glyphs or its creation failed.
    if (rendered_ == nullptr) return;
    const float w = static_cast<float>(rendered_->getPixelsWide());
    const float h = static_cast<float>(rendered_->getPixelsHigh());
    const float top = getContentSize().height;
    // The quad has the texture's own size, not the content's, so pixels are not stretched. It
    // hangs from the top edge: a content height of 30.4 has a 31 pixel image reaching down to
    // -0.6.
    addRect(queue, rendered_, transform, 0.0f, top - h, w, top, 0.0f, 0.0f, 1.0f, 1.0f,
            vertexColor(rendered_->hasPremultipliedAlpha()));
}

void Label::drawBMFont(RenderQueue& queue, const AffineTransform& transform) {
    const float height = getContentSize().height;
    const float sw = bmfont_->scaleW();
    const float sh = bmfont_->scaleH();
    for (std::size_t i = 0; i < layout_.lines.size(); ++i) {
        const float top = lineTop_[i];
        // The same test as in renderTtf, so both kinds of font drop a line that does not fit as a
        // whole.
        if (top < -0.5f || top + lineHeight_ > height + 0.5f) continue;
        const LaidOutLine& line = layout_.lines[i];
        for (std::size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            const LaidOutGlyph& glyph = layout_.glyphs[g];
            const BMFontChar* c = bmfont_->findChar(glyph.code);
            // Characters without a glyph, and glyphs with an empty rectangle such as a space, need
            // no quad; their advance is already part of the x of the glyphs that follow.
            if (c == nullptr || c->rect.size.width <= 0.0f || c->rect.size.height <= 0.0f) continue;
            if (c->page < 0 || static_cast<std::size_t>(c->page) >= pages_.size()) continue;
            Texture2D* page = pages_[static_cast<std::size_t>(c->page)];
            const float x0 = lineX_[i] + glyph.x + c->xOffset;
            // The upper edge of the glyph: height 40, top 0 and yOffset 4 give 36, and a glyph 20
            // high then reaches down to 16.
            const float y1 = height - top - c->yOffset;
            const Rect& r = c->rect;
            // Pixels are divided by the page size declared in the font, not by the texture's: a
            // rectangle at x 10 and 8 wide on a page of 64 spans u from 0.15625 to 0.28125.
            addRect(queue, page, transform, x0, y1 - r.size.height, x0 + r.size.width, y1,
                    r.origin.x / sw, r.origin.y / sh, r.getMaxX() / sw, r.getMaxY() / sh,
                    vertexColor(page->hasPremultipliedAlpha()));
        }
    }
}

}  // namespace e2d
