// The skeletal animation node drawn through the offscreen GL view: each slot's
// region lands at its bone, tinted by the slot colour.
#include <gtest/gtest.h>

#include "engine2d/label/OffscreenTestSupport.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/spine/SkeletonAnimation.h"
#include "engine2d/spine/SpineTestData.h"

namespace e2d {
namespace {

class SkeletonRenderTest : public testing::OffscreenTest {
  protected:
    void TearDown() override {
        testing::OffscreenTest::TearDown();
        testing::removeSkeletonFiles();
    }
};

TEST_F(SkeletonRenderTest, SlotsAreDrawnAtTheirBones) {
    const std::string dir = testing::writeSkeletonFiles();
    ASSERT_FALSE(dir.empty());
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{0, 0, 0, 255}));
    // At scale 3 the 120 x 60 body sits around (150, 640) and the 30 x 30
    // red hand around (600, 640).
    SkeletonAnimation* node =
        SkeletonAnimation::createWithFile(dir + "test.json", dir + "test.atlas", 3.0f);
    ASSERT_NE(node, nullptr);
    node->setPosition(150, 640);
    scene->addChild(node);
    Director::getInstance().runWithScene(scene);
    ASSERT_TRUE(capture("e2d_skeleton_render"));

    struct Probe {
        const char* what;
        float x, y;
        int r, g, b;
    };
    const Probe probes[] = {
        {"body", 150, 640, 255, 255, 255},      {"body edge inside", 204, 666, 255, 255, 255},
        {"beside the body", 220, 640, 0, 0, 0}, {"hand", 600, 640, 255, 0, 0},
        {"beside the hand", 625, 640, 0, 0, 0},
    };
    for (const Probe& p : probes) {
        const std::uint8_t* px = at(p.x, p.y);
        EXPECT_NEAR(px[0], p.r, 4) << p.what;
        EXPECT_NEAR(px[1], p.g, 4) << p.what;
        EXPECT_NEAR(px[2], p.b, 4) << p.what;
    }
}

}  // namespace
}  // namespace e2d
