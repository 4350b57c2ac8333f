// Labels drawn through the offscreen GL view: bitmap-font glyph blocks land
// where the layout puts them, and the system font draws both Hangul and Latin
// glyphs.
#include <gtest/gtest.h>

#include "engine2d/label/BMFontConfiguration.h"
#include "engine2d/label/Label.h"
#include "engine2d/label/LabelTestFont.h"
#include "engine2d/label/OffscreenTestSupport.h"
#include "engine2d/label/TtfFont.h"
#include "engine2d/scene/Scene.h"

namespace e2d {
namespace {

class LabelRenderTest : public testing::OffscreenTest {
  protected:
    void TearDown() override {
        BMFontCache::purgeCachedData();
        testing::OffscreenTest::TearDown();
        testing::removeTestFont();
    }
};

TEST_F(LabelRenderTest, KoreanLatinAndBitmapGlyphsAppear) {
    const std::string fnt = testing::writeTestFont();
    ASSERT_FALSE(fnt.empty());
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{0, 0, 96, 255}));

    // Bitmap font "A B" at 4x, its lower-left corner at (100, 1000).
    Label* bitmap = Label::createWithBMFont(fnt, "A B");
    ASSERT_NE(bitmap, nullptr);
    bitmap->setAnchorPoint(Vec2(0, 0));
    bitmap->setScale(4.0f);
    bitmap->setPosition(100, 1000);
    scene->addChild(bitmap);

    Label* korean = nullptr;
    Label* latin = nullptr;
    if (TtfFontCache::getInstance().font(Label::getSystemFontFile(), 80) != nullptr) {
        korean = Label::createWithSystemFont("장기판", "", 80);
        latin = Label::createWithSystemFont("Janggi", "", 80);
        ASSERT_NE(korean, nullptr);
        ASSERT_NE(latin, nullptr);
        korean->setPosition(360, 700);
        latin->setPosition(360, 500);
        latin->setTextColor(Color4B{255, 255, 0, 255});
        scene->addChild(korean);
        scene->addChild(latin);
    }
    Director::getInstance().runWithScene(scene);
    ASSERT_TRUE(capture("e2d_label_render"));

    // A covers x 100..132 and y 1008..1072 (2 below the line top, 16 high);
    // the space moves B to x 160..192.
    EXPECT_GT(at(116, 1040)[0], 240) << "inside A";
    EXPECT_LT(at(146, 1040)[0], 20) << "the space between A and B";
    EXPECT_GT(at(176, 1040)[0], 240) << "inside B";
    EXPECT_LT(at(116, 1004)[0], 20) << "below A";

    if (korean == nullptr) GTEST_SKIP() << "the system font is not installed";
    const Rect k = korean->getBoundingBox();
    const Rect l = latin->getBoundingBox();
    EXPECT_GT(brightPixels(k), 200) << "Hangul glyphs are drawn";
    EXPECT_GT(brightPixels(l), 150) << "Latin glyphs are drawn";
    // Yellow text: red and green high, blue low somewhere in the word.
    bool yellow = false;
    for (float x = l.getMinX(); x < l.getMaxX() && !yellow; x += 2) {
        const std::uint8_t* px = at(x, l.getMidY());
        yellow = px[0] > 200 && px[1] > 200 && px[2] < 60;
    }
    EXPECT_TRUE(yellow);
    // Nothing is drawn between the two words.
    EXPECT_EQ(brightPixels(Rect(200, 600, 320, 30)), 0);
}

}  // namespace
}  // namespace e2d
