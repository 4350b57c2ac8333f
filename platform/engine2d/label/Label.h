// A text node: either a bitmap-font label (a BMFont .fnt file and its page
// images, drawn glyph by glyph) or a system-font label (a TrueType font
// rendered with SDL2_ttf into one texture). Both take UTF-8 text with "\n"
// line breaks, wrap within a maximum width (Korean and Latin words stay
// whole), and align horizontally and vertically inside their dimensions.
//
// Size: with dimensions w x h the content size is w x h (a 0 side follows the
// text); without, it is the widest line by the number of lines times the line
// height. Lines that do not fit in a fixed height are not drawn. The text
// colour tints the glyphs on top of the node colour and opacity. The anchor
// is centred.
//
// The system font is a TrueType file, a setting (`setSystemFontFile`), by
// default the build's Korean font; a font name that is itself a font file
// found through the search paths is used instead. Characters the file lacks
// come from the font cache's fallback chain, and lines are shaped run by run
// (TtfFont.h; SystemFonts.h sets both for a language).
//
// Reference counted; retains its page textures or its rendered texture.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine2d/label/TextLayout.h"
#include "engine2d/renderer/Texture2D.h"
#include "engine2d/scene/Node.h"

namespace e2d {

class BMFontConfiguration;
class TtfFont;

class Label : public Node {
  public:
    // Null (and a log line) when the font cannot be loaded.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::LEFT,
                                   int maxLineWidth = 0);
    static Label* createWithSystemFont(const std::string& text, const std::string& font,
                                       float fontSize, const Size& dimensions = {},
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = {},
                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);

    static void setSystemFontFile(const std::string& path);
    static const std::string& getSystemFontFile();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setMaxLineWidth(float width) { setDimensions(width, dimensions_.height); }
    void setAlignment(TextHAlignment hAlign);
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign) { setAlignment(hAlign, vAlign_); }
    void setVerticalAlignment(TextVAlignment vAlign) { setAlignment(hAlign_, vAlign); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    // System-font labels only.
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }

    int getStringNumLines() const { return static_cast<int>(layout_.lines.size()); }
    float getLineHeight() const { return lineHeight_; }
    // The last layout (glyph pen positions per line), for tests and tools.
    const TextLayout& getLayout() const { return layout_; }
    // Where line i starts, in node space (x of its left end, y of its top).
    Vec2 getLineOrigin(std::size_t line) const;
    // The system-font label's rendered texture (null for bitmap fonts or
    // empty text).
    Texture2D* getRenderedTexture() const { return rendered_; }

    void draw(RenderQueue& queue, const AffineTransform& transform) override;

  protected:
    Label() = default;
    ~Label() override;

  private:
    bool initBMFont(const std::string& fntFile);
    bool initTtf(const std::string& fontFile, float fontSize);
    void relayout();
    void renderTtf();
    void drawBMFont(RenderQueue& queue, const AffineTransform& transform);
    Color4B vertexColor(bool premultiplied) const;

    std::string text_;
    std::u32string codes_;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_;
    TextLayout layout_;
    std::vector<float> lineX_;
    std::vector<float> lineTop_;  // from the content top, downwards
    float lineHeight_ = 0.0f;

    const BMFontConfiguration* bmfont_ = nullptr;
    std::vector<Texture2D*> pages_;

    std::string fontFile_;
    float fontSize_ = 0.0f;
    const TtfFont* ttf_ = nullptr;
    Texture2D* rendered_ = nullptr;
};

}  // namespace e2d
