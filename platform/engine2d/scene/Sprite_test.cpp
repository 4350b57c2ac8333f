/*
 * Tests how sprites are built from sheet frames and what they put into the render queue. The
 * fixture runs a scene and registers kSheet with a 64 x 64 texture; the drawing tests then add
 * sprites, step one frame and compare what was recorded with positions, texture coordinates,
 * colours or batch counts worked out by hand. Quad vertex 0 is the lower-left corner and vertex 3
 * the upper-right, and the expected texture coordinates are pixels divided by 64.
 */
#include "engine2d/scene/Sprite.h"

#include <gtest/gtest.h>

#include "engine2d/renderer/GLProgram.h"
#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/renderer/ShaderCache.h"
#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/scene/SpriteFrame.h"
#include "engine2d/scene/SpriteFrameCache.h"

namespace e2d {
namespace {

// Three usable frames and three that each fail a different check: outside.png would end at 100 +
// 64 = 164 in a 64 pixel texture, broken.png has three numbers instead of four, and nan.png has a
// value that parses but is not finite.
constexpr const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>plain.png</key><dict>
      <key>frame</key><string>{{0,0},{32,16}}</string>
    </dict>
    <key>trimmed.png</key><dict>
      <key>frame</key><string>{{32,0},{20,10}}</string>
      <key>offset</key><string>{2,-1}</string>
      <key>sourceSize</key><string>{30,20}</string>
    </dict>
    <key>turned.png</key><dict>
      <key>frame</key><string>{{0,16},{40,20}}</string>
      <key>rotated</key><true/>
    </dict>
    <key>outside.png</key><dict><key>frame</key><string>{{100,100},{64,64}}</string></dict>
    <key>broken.png</key><dict><key>frame</key><string>{{1,2},{3}}</string></dict>
    <key>nan.png</key><dict><key>frame</key><string>{{nan,0},{4,4}}</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer></dict>
</dict></plist>)";

class SpriteTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        scene_ = runScene();
        texture_ = testing::solidTexture(64, 64);
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFileContent(
            kSheet, "sheet.plist", texture_));
    }
    // The quad the sprite drew in the last frame.
    const Vertex* drawnQuad() {
        steps(1);
        const RenderQueue& queue = Director::getInstance().lastFrameQueue();
        // Null unless exactly one quad was drawn, so a test using it must have a single visible
        // sprite. The pointer refers to the Director's queue, so it is read before another step.
        return queue.quadCount() == 1 ? &queue.vertices()[0] : nullptr;
    }
    Scene* scene_ = nullptr;
    Texture2D* texture_ = nullptr;
};

TEST_F(SpriteTest, SheetFramesAreRegisteredAndBadOnesSkipped) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded("sheet.plist"));
    EXPECT_EQ(cache.frameCount(), 3u);
    EXPECT_EQ(cache.getSpriteFrameByName("outside.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("broken.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("nan.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    // A plist without a frames dictionary is refused as a whole, unlike a sheet with single bad
    // entries.
    EXPECT_FALSE(cache.addSpriteFramesWithFileContent("<plist><dict/></plist>", "x", texture_));
    cache.removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(cache.frameCount(), 0u);
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("sheet.plist"));
}

TEST_F(SpriteTest, PlainFrameQuadAndTextureCoordinates) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setPosition(100, 100);
    scene_->addChild(sprite);
    const Vertex* q = drawnQuad();
    ASSERT_NE(q, nullptr);
    // Bottom-left corner at the position minus half the size; v grows downwards.
    EXPECT_FLOAT_EQ(q[0].x, 84.0f);
    EXPECT_FLOAT_EQ(q[0].y, 92.0f);
    EXPECT_FLOAT_EQ(q[3].x, 116.0f);
    EXPECT_FLOAT_EQ(q[3].y, 108.0f);
    EXPECT_FLOAT_EQ(q[0].u, 0.0f);
    // The frame's lower edge is pixel row 16, so v is 16 / 64 = 0.25 there and 0 at the top.
    EXPECT_FLOAT_EQ(q[0].v, 0.25f);
    EXPECT_FLOAT_EQ(q[3].u, 0.5f);
    EXPECT_FLOAT_EQ(q[3].v, 0.0f);
}

TEST_F(SpriteTest, TrimmedFrameKeepsItsSourceSizeAndOffset) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    // With the anchor at the corner and no position set, the vertices are offsets within the 30 x
    // 20 source: (30 - 20) / 2 + 2 = 7 across and (20 - 10) / 2 - 1 = 4 up.
    sprite->setAnchorPoint(Vec2(0, 0));
    scene_->addChild(sprite);
    const Vertex* q = drawnQuad();
    ASSERT_NE(q, nullptr);
    // Centred in the 30 x 20 source, then moved by the offset (2, -1).
    EXPECT_FLOAT_EQ(q[0].x, 7.0f);
    EXPECT_FLOAT_EQ(q[0].y, 4.0f);
    EXPECT_FLOAT_EQ(q[3].x, 27.0f);
    EXPECT_FLOAT_EQ(q[3].y, 14.0f);
}

TEST_F(SpriteTest, RotatedFrameTurnsItsTextureCoordinates) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    scene_->addChild(sprite);
    const Vertex* q = drawnQuad();
    ASSERT_NE(q, nullptr);
    // Stored 20 wide and 40 high at (0,16): the image's lower-left corner is
    // the stored top-left.
    EXPECT_FLOAT_EQ(q[0].u, 0.0f);
    EXPECT_FLOAT_EQ(q[0].v, 0.25f);
    // The upper-right corner of the image is the stored bottom-right: 0 + 20 across and 16 + 40 =
    // 56 down.
    EXPECT_FLOAT_EQ(q[3].u, 20.0f / 64.0f);
    EXPECT_FLOAT_EQ(q[3].v, 56.0f / 64.0f);
}

TEST_F(SpriteTest, TextureRectCanShrinkLikeATimeGauge) {
    Sprite* gauge = Sprite::createWithTexture(texture_, Rect(0, 0, 60, 8));
    gauge->setAnchorPoint(Vec2(0, 0));
    scene_->addChild(gauge);
    // The new rectangle changes the content size and the texture coordinates together, so the
    // gauge is cropped at the right instead of squeezed.
    gauge->setTextureRect(Rect(0, 0, 15, 8));
    EXPECT_EQ(gauge->getContentSize(), Size(15, 8));
    const Vertex* q = drawnQuad();
    ASSERT_NE(q, nullptr);
    EXPECT_FLOAT_EQ(q[3].x, 15.0f);
    EXPECT_FLOAT_EQ(q[3].u, 15.0f / 64.0f);
}

TEST_F(SpriteTest, OpacityAndColourReachTheVertices) {
    Sprite* sprite = Sprite::createWithTexture(texture_);
    sprite->setColor(Color3B{200, 100, 0});
    // 128 of 255 scales the colour: 200 * 128 / 255 is 100 after rounding and 100 * 128 / 255 is
    // 50.
    sprite->setOpacity(128);
    scene_->addChild(sprite);
    const Vertex* q = drawnQuad();
    ASSERT_NE(q, nullptr);
    // The texture is premultiplied, so the vertex colour is too.
    EXPECT_EQ(q[0].r, 100);
    EXPECT_EQ(q[0].g, 50);
    EXPECT_EQ(q[0].b, 0);
    EXPECT_EQ(q[0].a, 128);
}

TEST_F(SpriteTest, SpritesOfOneSheetBatchUntilProgramOrTextureChanges) {
    for (int i = 0; i < 5; ++i) scene_->addChild(Sprite::createWithSpriteFrameName("plain.png"));
    // Built from the default sources, so only the program object differs; that alone has to split
    // the batch.
    GLProgram* grey = GLProgram::createWithByteArrays(ShaderCache::defaultVertexSource(),
                                                      ShaderCache::defaultFragmentSource());
    Sprite* greyed = Sprite::createWithSpriteFrameName("plain.png");
    greyed->setGLProgram(grey);
    scene_->addChild(greyed);
    // Returns to the default program after the grey sprite, which needs a new batch although the
    // texture is the same sheet.
    scene_->addChild(Sprite::createWithSpriteFrameName("trimmed.png"));
    scene_->addChild(Sprite::createWithTexture(testing::solidTexture(4, 4)));
    steps(1);
    const RenderQueue& queue = Director::getInstance().lastFrameQueue();
    EXPECT_EQ(queue.quadCount(), 8u);
    // Five plain, the grey one, the trimmed one, the other texture.
    EXPECT_EQ(queue.drawCallCount(), 4u);
    EXPECT_EQ(queue.batches()[0].quadCount, 5u);
    EXPECT_EQ(queue.batches()[1].program, grey);
    EXPECT_EQ(Director::getInstance().getRenderDevice().lastDrawCalls(), 4u);
}

// A sprite created without a texture adds no quad of its own, yet the visit still reaches its
// child, hence one quad.
TEST_F(SpriteTest, EmptySpriteDrawsNothingButItsChildren) {
    Sprite* empty = Sprite::create();
    empty->addChild(Sprite::createWithTexture(texture_));
    scene_->addChild(empty);
    steps(1);
    EXPECT_EQ(Director::getInstance().lastFrameQueue().quadCount(), 1u);
    EXPECT_EQ(Sprite::create("no-such-file.png"), nullptr);
}

TEST_F(SpriteTest, SpriteFrameRoundTrip) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    SpriteFrame* frame = sprite->getSpriteFrame();
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    EXPECT_EQ(frame->getOriginalSize(), Size(30, 20));
    Sprite* other = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(other->getContentSize(), Size(30, 20));
    other->setSpriteFrame("plain.png");
    // plain.png has no sourceSize, so its size is the rectangle's 32 x 16.
    EXPECT_EQ(other->getContentSize(), Size(32, 16));
}

}  // namespace
}  // namespace e2d
