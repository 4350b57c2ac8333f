// Test fixtures for the play and replay screens under the headless engine:
// every frame the game asks for (the asset inventory, all six skins) is
// registered as a plain texture of a plausible size, so screens build
// completely without the generated assets. Tests only.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "SpriteFrame.h"
#include "SpriteFrameCache.h"

namespace playtest {

inline std::vector<std::string> inventoryLines(const std::string& file) {
    std::ifstream in(std::string(JANGGI_ASSET_INVENTORY) + "/" + file);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        out.push_back(line);
    }
    return out;
}

// Every frame name of the inventory, with each skin folder's frames.
inline std::vector<std::string> allFrameNames() {
    std::vector<std::string> names = inventoryLines("frames.txt");
    std::vector<std::string> folders;
    for (const auto& line : inventoryLines("skin_frames.txt")) {
        if (line.rfind("folders:", 0) == 0) {
            std::istringstream words(line.substr(8));
            for (std::string f; words >> f;) folders.push_back(f);
            continue;
        }
        for (const auto& f : folders) names.push_back(f + "/" + line);
    }
    return names;
}

// Registers one texture per frame: the board 712 x 866, everything else 64 x 64.
inline void registerFakeFrames() {
    auto& cache = e2d::SpriteFrameCache::getInstance();
    e2d::Texture2D* small = e2d::testing::solidTexture(64, 64);
    e2d::Texture2D* board = e2d::testing::solidTexture(712, 866, 200, 160, 90);
    for (const auto& name : allFrameNames()) {
        e2d::Texture2D* tex = name == "gameui/board.webp" ? board : small;
        const e2d::Size size = tex->getContentSize();
        cache.addSpriteFrame(
            e2d::SpriteFrame::createWithTexture(tex, e2d::Rect(0, 0, size.width, size.height)),
            name);
    }
}

class ScreenTest : public e2d::testing::EngineTest {
  protected:
    void SetUp() override { registerFakeFrames(); }
};

}  // namespace playtest
