// The skeletal animations drawn by the engine on the offscreen GL view, at
// the places the play screen puts them: the check call-out over the board
// centre and the result banner, a few moments each. The frames are saved
// under the temp folder (assets_spine_<name>_<lang>_<ms>.png) for review; the
// probes check that the engine shows the art where the screens expect it and
// nothing once the node is back at its set-up pose.
#include <gtest/gtest.h>

#include <string>

#include "assets/check/AssetInventory.h"
#include "engine2d/label/OffscreenTestSupport.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/spine/SkeletonAnimation.h"
#include "engine2d/spine/SkeletonCache.h"

namespace {

using e2d::SkeletonAnimation;
using e2d::SkeletonCache;

class SkeletonRender : public e2d::testing::OffscreenTest,
                       public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        e2d::testing::OffscreenTest::SetUp();
        if (IsSkipped()) return;
        assetcheck::useLanguage(GetParam());
    }
    void TearDown() override {
        SkeletonCache::getInstance().cleanupCache();
        e2d::testing::OffscreenTest::TearDown();
    }
    // Shows the animation at (x, y) over black, `seconds` into it.
    SkeletonAnimation* show(const std::string& name, const std::string& animation, float x, float y,
                            float seconds) {
        e2d::Scene* scene = e2d::Scene::create();
        scene->addChild(e2d::LayerColor::create(e2d::Color4B{0, 0, 0, 255}));
        SkeletonAnimation* node =
            SkeletonCache::getInstance().createWithFile(name + ".json", name + ".atlas");
        if (node == nullptr) return nullptr;
        node->setPosition(x, y);
        scene->addChild(node);
        if (!animation.empty()) {
            node->setAnimation(0, animation, false);
            node->advance(seconds);
        }
        e2d::Director::getInstance().replaceScene(scene);
        return node;
    }
    int litPixels(const e2d::Rect& r) const {
        int count = 0;
        for (float py = r.getMinY(); py < r.getMaxY(); py += 4.0f) {
            for (float px = r.getMinX(); px < r.getMaxX(); px += 4.0f) {
                const std::uint8_t* p = at(px, py);
                count += p[0] + p[1] + p[2] > 120;
            }
        }
        return count;
    }
    std::string shot(const std::string& what, float seconds) const {
        return "assets_spine_" + what + "_" + GetParam() + "_" +
               std::to_string(static_cast<int>(seconds * 1000));
    }
};

TEST_P(SkeletonRender, CheckCallOutCoversTheBoardCentreThenFades) {
    const e2d::Rect centre(210, 645, 300, 120);
    for (const char* animation : {"jang", "mung"}) {
        for (float t : {0.35f, 0.8f}) {
            ASSERT_NE(show("spine/checkmate", animation, 360, 705, t), nullptr);
            ASSERT_TRUE(capture(shot(animation, t)));
            EXPECT_GT(litPixels(centre), 200) << animation << " at " << t;
        }
        ASSERT_NE(show("spine/checkmate", animation, 360, 705, 2.0f), nullptr);
        ASSERT_TRUE(capture(shot(animation, 2.0f)));
        EXPECT_EQ(litPixels(centre), 0) << animation << " has not faded out";
    }
}

TEST_P(SkeletonRender, ResultBannersHoldTheirLastPose) {
    // The result panel sits at (360, 705); the banner at (353, 187) inside it.
    const float x = 360 - 350 + 353, y = 705 - 190 + 187;
    const e2d::Rect banner(x - 200, y - 60, 400, 90);
    for (const char* animation : {"win", "lose", "two_win_cho", "two_win_han"}) {
        ASSERT_NE(show("spine/result", animation, x, y, 3.0f), nullptr);
        ASSERT_TRUE(capture(shot(animation, 3.0f)));
        EXPECT_GT(litPixels(banner), 500) << animation;
    }
    ASSERT_NE(show("spine/result", "", x, y, 0), nullptr);
    ASSERT_TRUE(capture(shot("result_setup", 0)));
    EXPECT_EQ(litPixels(banner), 0) << "the set-up pose shows pictures";
}

TEST_P(SkeletonRender, GradeEffectsGlowAroundTheBadge) {
    for (const char* animation : {"upgrade", "up_idle", "down_idle"}) {
        ASSERT_NE(show("spine/grade", animation, 360, 640, 0.8f), nullptr);
        ASSERT_TRUE(capture(shot(animation, 0.8f)));
        EXPECT_GT(litPixels(e2d::Rect(300, 580, 120, 120)), 40) << animation;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SkeletonRender, ::testing::Values("kor", "en"));

}  // namespace
