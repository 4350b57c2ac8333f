// The animation node in the headless engine: files loaded through the cache
// and shared between nodes, per-node poses, the quads it draws, and the
// return to the set-up pose.
#include "engine2d/spine/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/spine/SkeletonCache.h"
#include "engine2d/spine/SpineTestData.h"

namespace e2d {
namespace {

class SkeletonAnimationTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        dir_ = testing::writeSkeletonFiles();
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        SkeletonCache::getInstance().cleanupCache();
        testing::EngineTest::TearDown();
        testing::removeSkeletonFiles();
    }
    static RenderQueue drawn(Node* node) {
        RenderQueue queue;
        node->visit(queue, AffineTransform::identity());
        return queue;
    }
    std::string dir_;
};

TEST_F(SkeletonAnimationTest, CachedNodesShareDataButNotPoses) {
    Scene* scene = runScene();
    SkeletonCache& cache = SkeletonCache::getInstance();
    SkeletonAnimation* a = cache.createWithFile(dir_ + "test.json", dir_ + "test.atlas");
    SkeletonAnimation* b = cache.createWithFile(dir_ + "test.json", dir_ + "test.atlas");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getSkeletonData(), b->getSkeletonData());
    EXPECT_EQ(a->getAtlas(), b->getAtlas());
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.contains(dir_ + "test.json"));

    scene->addChild(a);
    scene->addChild(b);
    a->setAnimation(0, "wave", false);
    steps(30);  // half a second
    EXPECT_NEAR(a->getSkeleton().findBone("arm")->rotation, 45.0f, 1.0f);
    EXPECT_FLOAT_EQ(b->getSkeleton().findBone("arm")->rotation, 0);

    // Nodes keep their data after the cache lets go.
    cache.cleanupCache();
    EXPECT_EQ(cache.size(), 0u);
    steps(1);
    EXPECT_EQ(drawn(a).quadCount(), 2u);
    EXPECT_EQ(cache.createWithFile(dir_ + "missing.json", dir_ + "test.atlas"), nullptr);
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(SkeletonAnimationTest, DrawsEachShownAttachmentAtItsBone) {
    SkeletonAnimation* node =
        SkeletonAnimation::createWithFile(dir_ + "test.json", dir_ + "test.atlas");
    ASSERT_NE(node, nullptr);
    node->setPosition(300, 400);
    RenderQueue queue = drawn(node);
    ASSERT_EQ(queue.quadCount(), 2u);
    const Vertex* body = &queue.vertices()[0];
    EXPECT_FLOAT_EQ(body[0].x, 280);  // 40 x 20 around the root
    EXPECT_FLOAT_EQ(body[0].y, 390);
    EXPECT_FLOAT_EQ(body[3].x, 320);
    EXPECT_FLOAT_EQ(body[3].y, 410);
    EXPECT_FLOAT_EQ(body[3].u, 40.0f / 64.0f);
    EXPECT_FLOAT_EQ(body[0].v, 20.0f / 32.0f);
    const Vertex* hand = &queue.vertices()[4];
    EXPECT_FLOAT_EQ(hand[0].x, 445);  // 10 x 10 around (450, 400)
    EXPECT_EQ(hand[0].g, 0);          // red slot colour
    EXPECT_EQ(hand[0].r, 255);

    // Half way the hand shows the "palm" region, turned a quarter and scaled.
    node->setAnimation(0, "wave", false);
    node->advance(0.5f);
    queue = drawn(node);
    ASSERT_EQ(queue.quadCount(), 2u);
    EXPECT_FLOAT_EQ(queue.vertices()[4].u, 50.0f / 64.0f);
    // Faded out at the end, and the slot hidden by then: only the body.
    node->advance(0.5f);
    EXPECT_EQ(drawn(node).quadCount(), 1u);

    node->setToSetupPose();
    node->advance(0.1f);
    EXPECT_EQ(drawn(node).quadCount(), 2u);
    EXPECT_FLOAT_EQ(node->getSkeleton().findBone("arm")->rotation, 0);
    EXPECT_EQ(node->getState().currentAnimation(0), "");
}

TEST_F(SkeletonAnimationTest, MissingFilesGiveNoNode) {
    EXPECT_EQ(SkeletonAnimation::createWithFile(dir_ + "test.json", dir_ + "none.atlas"), nullptr);
    EXPECT_EQ(SkeletonAnimation::createWithFile(dir_ + "none.json", dir_ + "test.atlas"), nullptr);
    EXPECT_EQ(SkeletonAnimation::createWithData(nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace e2d
