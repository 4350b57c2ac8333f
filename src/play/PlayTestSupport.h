// Test fixtures for the play and replay screens under the headless engine:
// every frame the game asks for (the asset inventory, all six skins) is
// registered as a plain texture of a plausible size, so screens build
// completely without the generated assets. Tests only.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/scene/SpriteFrame.h"
#include "engine2d/scene/SpriteFrameCache.h"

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

// Frames whose size places their children: the asset's size, so that a
// button inside lands where it does on screen.
struct FrameSize {
    const char* name;
    int width, height;
};
inline constexpr FrameSize kContainerSizes[] = {
    {"gameui/board.webp", 712, 866},
    {"gameui/ingame_textbox.webp", 720, 136},
    {"gameui/ingame_panel.webp", 720, 130},
    {"gameui/ingame_time_gauge0.webp", 700, 16},
    {"nopolygon/ingame_time_gauge1.webp", 700, 16},
    {"nopolygon/popup_panel.webp", 584, 413},
    {"bg/pause_panel1.webp", 524, 470},
    {"gameui/result_img_panel1.webp", 700, 380},
    {"gameui/result_img_onlinebattle_panel.webp", 700, 640},
    {"menu/select_img_panel.webp", 690, 330},
};

// Registers one texture per frame: containers at their asset size, everything
// else 64 x 64.
inline void registerFakeFrames() {
    auto& cache = e2d::SpriteFrameCache::getInstance();
    e2d::Texture2D* small = e2d::testing::solidTexture(64, 64);
    for (const auto& name : allFrameNames()) {
        e2d::Texture2D* tex = small;
        for (const auto& c : kContainerSizes) {
            if (name == c.name) tex = e2d::testing::solidTexture(c.width, c.height, 200, 160, 90);
        }
        const e2d::Size size = tex->getContentSize();
        cache.addSpriteFrame(
            e2d::SpriteFrame::createWithTexture(tex, e2d::Rect(0, 0, size.width, size.height)),
            name);
    }
}

// Without the generated assets the fonts, shaders and skeletons are missing;
// their warnings are expected here, so only errors are shown.
class ScreenTest : public e2d::testing::EngineTest {
  protected:
    void SetUp() override {
        janggi::log::setLevel(janggi::log::Level::Error);
        registerFakeFrames();
    }
    void TearDown() override {
        EngineTest::TearDown();
        janggi::log::setLevel(janggi::log::Level::Info);
    }
};

}  // namespace playtest
