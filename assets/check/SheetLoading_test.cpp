// Loads the built assets through the 2D engine itself, as the game will: the
// search path of a language, every sprite sheet with its sealed texture, and the
// pictures opened by file name. Every frame of the inventory (and every skin
// folder's pieces and cursors) must come out of the frame cache.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AutoreleasePoolGuard.h"
#include "FileUtils.h"
#include "SpriteFrameCache.h"
#include "TextureCache.h"
#include "TextureContainer.h"
#include "janggi/ProductKeys.h"

namespace {

using e2d::AutoreleasePool;
using e2d::FileUtils;
using e2d::SpriteFrameCache;
using e2d::TextureCache;

// Lines of an inventory file without comments and blank lines.
std::vector<std::string> inventory(const std::string& file) {
    std::ifstream in(std::string(JANGGI_ASSET_INVENTORY) + "/" + file);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        out.push_back(line);
    }
    return out;
}

class SheetLoading : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        const std::string root = JANGGI_ASSET_ROOT;
        const std::string lang = GetParam();
        FileUtils::getInstance().setSearchPaths(
            {root + "/gfx/game/small", root + "/gfx/game/" + lang, root + "/gfx/game/en", root});
        TextureCache::getInstance().setTextureKey(
            *e2d::TextureKey::fromHex(janggi::keys::kTextureKeyHex));
    }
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

INSTANTIATE_TEST_SUITE_P(Languages, SheetLoading, ::testing::Values("kor", "en"));

}  // namespace
