// The popup drawn with the game's own sheets on an offscreen GL view: the
// backdrop dims the screen, the panel and its close button sit where the
// layout says, and the message is drawn in the panel. Skips without GL.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine2d/label/OffscreenTestSupport.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "janggi/ProductKeys.h"
#include "ui/PopLayer.h"
#include "ui/UiServices.h"

namespace {

class PopLayerRender : public e2d::testing::OffscreenTest {
  protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        if (IsSkipped()) return;
        const std::string root = JANGGI_ASSET_ROOT;
        if (!std::filesystem::exists(root + "/gfx/game/small/common.plist")) {
            GTEST_SKIP() << "the game's assets are not built";
        }
        e2d::FileUtils::getInstance().setSearchPaths(
            {root + "/gfx/game/small", root + "/gfx/game/en", root});
        e2d::TextureCache::getInstance().setTextureKey(
            *e2d::TextureKey::fromHex(janggi::keys::kTextureKeyHex));
        for (const char* sheet : {"common.plist", "nopolygon.plist", "lang.plist"}) {
            ASSERT_TRUE(e2d::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet));
        }
    }
};

TEST_F(PopLayerRender, DimmedBackdropPanelCloseButtonAndMessage) {
    e2d::Scene* scene = e2d::Scene::create();
    // A white screen under the popup, so that the dimming shows.
    auto* screen = VkLayer::create();
    screen->init(e2d::Color4B{255, 255, 255, 255});
    scene->addChild(screen);
    e2d::Director::getInstance().runWithScene(scene);

    PopLayer* popup = PopLayer::create();
    popup->setMessage("The room service does not answer.\nTry again later.");
    popup->addYesBtnFrame("common/btn_yes.webp", 170, 90, nullptr, nullptr);
    popup->addNoBtnFrame("common/btn_no.webp", 414, 90, nullptr, nullptr);
    screen->addLayer(popup, true, 100);
    ASSERT_TRUE(capture("poplayer"));

    // Outside the panel: white dimmed by black at 196/255.
    const std::uint8_t* corner = at(20.0f, 20.0f);
    EXPECT_NEAR(corner[0], 255 - 196, 6);
    EXPECT_NEAR(corner[2], 255 - 196, 6);
    // The panel (lower-left corner at (68, 433.5)) is dark wood, not backdrop.
    EXPECT_LT(at(120.0f, 560.0f)[0], 128);
    // The message, centred at (360, 680), is light lettering on it.
    EXPECT_GT(brightPixels(e2d::Rect(160.0f, 640.0f, 400.0f, 80.0f)), 40);
    // The close button, red, in the panel's top-right corner.
    const std::uint8_t* close = at(612.0f, 830.0f);  // left of its white cross
    EXPECT_GT(close[0], 160);
    EXPECT_LT(close[1], 120);
}

}  // namespace
