// Test fixtures for the screens under the headless engine: every frame the
// game asks for (the asset inventory, all six skins) is registered as a plain
// texture of a plausible size, so screens build completely without the
// generated assets. The test target defines JANGGI_ASSET_INVENTORY (the
// assets/inventory folder). Tests only.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/scene/Node.h"
#include "engine2d/scene/SpriteFrame.h"
#include "engine2d/scene/SpriteFrameCache.h"

namespace screentest {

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

// Registers one texture per frame: the containers at their asset size,
// everything else 64 x 64.
inline void registerFakeFrames(const std::vector<FrameSize>& containers) {
    auto& cache = e2d::SpriteFrameCache::getInstance();
    e2d::Texture2D* small = e2d::testing::solidTexture(64, 64);
    for (const auto& name : allFrameNames()) {
        e2d::Texture2D* tex = small;
        for (const auto& c : containers) {
            if (name == c.name) tex = e2d::testing::solidTexture(c.width, c.height, 200, 160, 90);
        }
        const e2d::Size size = tex->getContentSize();
        cache.addSpriteFrame(
            e2d::SpriteFrame::createWithTexture(tex, e2d::Rect(0, 0, size.width, size.height)),
            name);
    }
}

// Without the generated assets the fonts, shaders and skeletons are missing;
// their warnings are expected here, so only errors are shown. SetUp
// registers the frames with the containers the screen under test places its
// buttons on.
class ScreenTest : public e2d::testing::EngineTest {
  protected:
    explicit ScreenTest(std::vector<FrameSize> containers) : m_containers(std::move(containers)) {}
    void SetUp() override {
        janggi::log::setLevel(janggi::log::Level::Error);
        registerFakeFrames(m_containers);
    }
    void TearDown() override {
        EngineTest::TearDown();
        janggi::log::setLevel(janggi::log::Level::Info);
    }

    // Driving the screen as a player: frames at 60 per second, a tap at a
    // point or on a node's centre, the back key.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) e2d::Director::getInstance().step(1.0f / 60.0f);
    }
    static void tapAt(const e2d::Vec2& p) {
        auto& view = *e2d::Director::getInstance().getOpenGLView();
        view.touchBeganAt(1, p);
        view.touchEndedAt(1, p);
        frames(1);
    }
    static void tapNode(const e2d::Node* node) {
        ASSERT_NE(node, nullptr);
        const e2d::Size size = node->getContentSize();
        tapAt(node->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    static void backKey() {
        auto& view = *e2d::Director::getInstance().getOpenGLView();
        view.handleKey(e2d::KeyCode::Back, true);
        view.handleKey(e2d::KeyCode::Back, false);
        frames(1);
    }

  private:
    std::vector<FrameSize> m_containers;
};

}  // namespace screentest
