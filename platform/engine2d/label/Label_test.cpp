// Labels in the headless engine: bitmap-font metrics, wrapping, alignment and
// the glyph quads they emit; system-font labels with the Korean system font
// (sizes, wrapping of Korean and Latin text, rendered coverage).
#include "engine2d/label/Label.h"

#include <gtest/gtest.h>

#include "engine2d/label/BMFontConfiguration.h"
#include "engine2d/label/LabelTestFont.h"
#include "engine2d/label/TtfFont.h"
#include "engine2d/label/Utf8.h"
#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/scene/EngineTestSupport.h"

namespace e2d {
namespace {

// Writes the test font afresh for each test and drops the font cache afterwards, so a
// configuration loaded from one test's files is not carried into the next. The files are removed
// last, after the cache and the engine have gone.
class LabelTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        font_ = testing::writeTestFont();
        ASSERT_FALSE(font_.empty());
    }
    void TearDown() override {
        BMFontCache::purgeCachedData();
        testing::EngineTest::TearDown();
        testing::removeTestFont();
    }
    // Visits the node on its own, without a scene or a GL view, and hands back the queue it
    // filled. The parent transform is the identity, so vertices come out in the parent space of
    // the node, with its own position and anchor applied.
    static RenderQueue drawn(Node* node) {
        RenderQueue queue;
        node->visit(queue, AffineTransform::identity());
        return queue;
    }
    std::string font_;
};

TEST_F(LabelTest, BitmapFontLabelMeasuresItsText) {
    Label* label = Label::createWithBMFont(font_, "AB A");
    ASSERT_NE(label, nullptr);
    // A advances 10, B is kerned back by 2 and advances 10, the space the
    // font lacks is a quarter line (5), then A again.
    EXPECT_EQ(label->getStringNumLines(), 1);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 20);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 10 - 2 + 10 + 5 + 10);
    // The space takes up width but emits no quad, so four characters give three.
    EXPECT_EQ(drawn(label).quadCount(), 3u);

    // The lines are 10, 20 and 18 wide and the widest sets the width. "BB" has no kerning pair, so
    // it keeps its full 20; three lines of 20 make the height 60.
    label->setString("A\nBB\n가");
    EXPECT_EQ(label->getStringNumLines(), 3);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 60);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 20);
}

TEST_F(LabelTest, BitmapFontGlyphQuadsSitWhereTheLayoutPutsThem) {
    Label* label = Label::createWithBMFont(font_, "A", TextHAlignment::LEFT, 0);
    ASSERT_NE(label, nullptr);
    // With the default centred anchor the vertices would be shifted by half the 10 x 20 content
    // size; the zero anchor puts the lower-left corner of the content on the origin.
    label->setAnchorPoint(Vec2(0, 0));
    const RenderQueue queue = drawn(label);
    ASSERT_EQ(queue.quadCount(), 1u);
    // Vertex 0 is the lower-left corner of the quad and vertex 3 the upper-right. Node y grows
    // upwards while texture v grows down the page, so the bottom vertex has the larger v: 16/32
    // against 0.
    const Vertex* v = queue.vertices().data();
    // Line top at y 20; the glyph starts 2 below it and is 16 high.
    EXPECT_FLOAT_EQ(v[0].x, 0);
    EXPECT_FLOAT_EQ(v[0].y, 2);
    EXPECT_FLOAT_EQ(v[3].x, 8);
    EXPECT_FLOAT_EQ(v[3].y, 18);
    EXPECT_FLOAT_EQ(v[0].u, 0);
    EXPECT_FLOAT_EQ(v[3].u, 8.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[0].v, 16.0f / 32.0f);
    EXPECT_FLOAT_EQ(v[3].v, 0);
}

TEST_F(LabelTest, BitmapFontLabelWrapsAndAlignsInItsDimensions) {
    // Unwrapped, the text would be 10 + 10 + 5 + 10 + 10 = 45 wide, over the limit of 30, so it
    // breaks at the space. Right alignment then puts the spare 30 - 20 = 10 on the left of each
    // line, and centring halves it to 5.
    Label* label = Label::createWithBMFont(font_, "AA AA", TextHAlignment::RIGHT, 30);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 30);
    // Each line is two advances, 20 wide.
    EXPECT_FLOAT_EQ(label->getLineOrigin(0).x, 10);
    label->setAlignment(TextHAlignment::CENTER);
    EXPECT_FLOAT_EQ(label->getLineOrigin(1).x, 5);
    // Two lines take 40 of the 100. At the bottom the first line's top is at y 40; centred, half
    // of the spare 60 lies above it, giving 100 - 30 = 70.
    label->setDimensions(30, 100);
    label->setVerticalAlignment(TextVAlignment::BOTTOM);
    EXPECT_FLOAT_EQ(label->getLineOrigin(0).y, 40);
    label->setVerticalAlignment(TextVAlignment::CENTER);
    EXPECT_FLOAT_EQ(label->getLineOrigin(0).y, 70);
    // A fixed height that holds one line draws only that line.
    label->setDimensions(30, 25);
    label->setVerticalAlignment(TextVAlignment::TOP);
    // Height 25 has room for one line of 20 but not for 40, which leaves the two glyphs of the
    // first "AA".
    EXPECT_EQ(drawn(label).quadCount(), 2u);
}

TEST_F(LabelTest, TextColourAndOpacityTintTheGlyphs) {
    Label* label = Label::createWithBMFont(font_, "A");
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B{255, 0, 0, 255});
    label->setOpacity(128);
    const RenderQueue queue = drawn(label);
    ASSERT_EQ(queue.quadCount(), 1u);
    const Vertex& v = queue.vertices()[0];
    EXPECT_EQ(v.a, 128);
    EXPECT_EQ(v.g, 0);
    // The colour is scaled by the opacity as well, 255 * 128 / 255 = 128, with a tolerance of one
    // for rounding.
    EXPECT_NEAR(v.r, 128, 1);  // premultiplied page
}

TEST_F(LabelTest, MissingOrBrokenFontsGiveNoLabel) {
    EXPECT_EQ(Label::createWithBMFont("nowhere.fnt", "A"), nullptr);
    EXPECT_EQ(Label::createWithTTF("A", "/nonexistent/font.ttf", 20), nullptr);
}

// Skips a test when the font cannot be loaded, since these tests measure and render real glyphs. A
// skip in SetUp keeps the test body from running, but TearDown still cleans up.
class SystemFontTest : public LabelTest {
  protected:
    void SetUp() override {
        LabelTest::SetUp();
        if (TtfFontCache::getInstance().font(E2D_SYSTEM_FONT_FILE, 28) == nullptr) {
            GTEST_SKIP() << "the system font " << E2D_SYSTEM_FONT_FILE << " is not installed";
        }
    }
};

// Starts at byte 3 and steps by 4 to read just the alpha of each RGBA pixel, counting those more
// than half opaque. The texture must not be null.
int coveredPixels(const Texture2D* texture) {
    const Image& pixels = texture->pixels();
    int count = 0;
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) count += pixels.rgba[i] > 128;
    return count;
}

TEST_F(SystemFontTest, KoreanAndLatinTextIsMeasuredAndRendered) {
    Label* label = Label::createWithSystemFont("장기 Janggi", "", 28);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Label::getSystemFontFile(), E2D_SYSTEM_FONT_FILE);
    EXPECT_EQ(label->getStringNumLines(), 1);
    // Advances come from the installed font, so the width is held to a range instead of an exact
    // value.
    EXPECT_GT(label->getContentSize().width, 100);
    EXPECT_LT(label->getContentSize().width, 250);
    EXPECT_GE(label->getContentSize().height, 28);
    ASSERT_NE(label->getRenderedTexture(), nullptr);
    // Hangul glyphs have real outlines in this font (no empty boxes).
    Label* korean = Label::createWithSystemFont("장기", "", 28);
    ASSERT_NE(korean, nullptr);
    EXPECT_GT(coveredPixels(korean->getRenderedTexture()), 100);
    EXPECT_GT(label->getContentSize().width, korean->getContentSize().width);
}

TEST_F(SystemFontTest, WrapsMixedTextWithinTheWidthAndCentres) {
    const std::string text = "연결이 끊어졌습니다. Please check the network and try again.";
    // The height of 0 follows the text, so vertical centring has no spare room to share out here.
    Label* label = Label::createWithSystemFont(text, "Arial", 28, Size(300, 0),
                                               TextHAlignment::CENTER, TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->getStringNumLines(), 3);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 300);
    EXPECT_FLOAT_EQ(label->getContentSize().height,
                    static_cast<float>(label->getStringNumLines()) * label->getLineHeight());
    const TextLayout& layout = label->getLayout();
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        EXPECT_LE(layout.lines[i].width, 300) << "line " << i;
        EXPECT_NEAR(label->getLineOrigin(i).x, (300 - layout.lines[i].width) / 2, 0.5f);
        // Lines start on a word: the character before a line's first glyph
        // is a space (or the line is the first).
        if (i > 0) {
            // The glyph's source is used as an index into code points, not UTF-8 bytes, hence the
            // conversion to UTF-32 before looking one character back.
            const std::size_t first = layout.glyphs[layout.lines[i].firstGlyph].source;
            EXPECT_EQ(utf8ToUtf32(text)[first - 1], U' ') << "line " << i;
        }
    }
}

TEST_F(SystemFontTest, LineBreaksAndSizeChangesRelayout) {
    Label* label = Label::createWithSystemFont("첫째 줄\n둘째 줄", "", 28);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringNumLines(), 2);
    const float height = label->getContentSize().height;
    label->setSystemFontSize(56);
    // Twice the font size should give about twice the height; the factor 1.8 leaves room for
    // rounded font metrics.
    EXPECT_GT(label->getContentSize().height, height * 1.8f);
    label->setString("");
    EXPECT_EQ(label->getRenderedTexture(), nullptr);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 0);
}

}  // namespace
}  // namespace e2d
