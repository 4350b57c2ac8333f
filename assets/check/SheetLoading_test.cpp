// Loads the built assets through the 2D engine itself, as the game will: the
// search path of a language, every sprite sheet with its sealed texture, and the
// pictures opened by file name. Every frame of the inventory (and every skin
// folder's pieces and cursors) must come out of the frame cache.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "assets/check/AssetInventory.h"
#include "engine2d/base/AutoreleasePoolGuard.h"
#include "engine2d/scene/SpriteFrameCache.h"

namespace {

using e2d::AutoreleasePool;
using e2d::FileUtils;
using e2d::SpriteFrameCache;
using e2d::TextureCache;

using assetcheck::inventory;

class SheetLoading : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { assetcheck::useLanguage(GetParam()); }
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
        AutoreleasePool::drain();
    }
};

TEST_P(SheetLoading, EveryFrameOfTheInventoryComesFromTheSheets) {
    e2d::AutoreleasePoolGuard pool;
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    for (const char* sheet :
         {"common.plist", "nopolygon.plist", "lang.plist", "bg.plist", "menu.plist", "menuui.plist",
          "game.plist", "gameui.plist", "logo.plist"}) {
        EXPECT_TRUE(frames.addSpriteFramesWithFile(sheet)) << sheet;
    }
    const std::vector<std::string> names = inventory("frames.txt");
    ASSERT_GT(names.size(), 150u);
    for (const std::string& name : names) {
        EXPECT_NE(frames.getSpriteFrameByName(name), nullptr) << name;
    }
    const std::vector<std::string> skin = inventory("skin_frames.txt");
    ASSERT_EQ(skin.size(), 21u);
    std::istringstream folders(skin[0].substr(skin[0].find(':') + 1));
    std::string folder;
    int skins = 0;
    while (folders >> folder) {
        ++skins;
        for (std::size_t i = 1; i < skin.size(); ++i) {
            EXPECT_NE(frames.getSpriteFrameByName(folder + "/" + skin[i]), nullptr)
                << folder << "/" << skin[i];
        }
    }
    EXPECT_EQ(skins, 6);

    // The board keeps the size its cell geometry is measured in.
    const e2d::SpriteFrame* board = frames.getSpriteFrameByName("gameui/board.webp");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getOriginalSize().width, 712.0f);
    EXPECT_EQ(board->getOriginalSize().height, 866.0f);
}

TEST_P(SheetLoading, PicturesOpenedByFileNameLoad) {
    e2d::AutoreleasePoolGuard pool;
    TextureCache& textures = TextureCache::getInstance();
    for (const char* file : {"country/kr.webp", "country/none.webp", "help/help_img_page0.webp",
                             "help/help_img_page8.webp", "fonts/num1.png", "fonts/vkarial.png"}) {
        EXPECT_NE(textures.addImage(file), nullptr) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SheetLoading, ::testing::ValuesIn(assetcheck::kLanguages));

}  // namespace
