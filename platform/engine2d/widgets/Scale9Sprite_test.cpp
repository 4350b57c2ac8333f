// Nine-slice geometry: corners keep their size and texture corners, edges and
// centre stretch, caps shrink when the content is too small, rotated frames.
#include "engine2d/widgets/Scale9Sprite.h"

#include <gtest/gtest.h>

#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/scene/SpriteFrame.h"

namespace e2d {
namespace {

class Scale9SpriteTest : public testing::EngineTest {
  protected:
    static RenderQueue drawn(Node* node) {
        node->setAnchorPoint(Vec2(0, 0));
        RenderQueue queue;
        node->visit(queue, AffineTransform::identity());
        return queue;
    }
};

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeWhileTheRestStretches) {
    // A 40 x 30 frame at (10, 20) of a 100 x 100 texture; centre insets
    // leave caps of 5 left, 15 right, 6 top, 4 bottom.
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(testing::solidTexture(100, 100), Rect(10, 20, 40, 30));
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame, Rect(5, 6, 20, 20));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(40, 30));
    panel->setContentSize(Size(200, 100));
    const RenderQueue queue = drawn(panel);
    ASSERT_EQ(queue.quadCount(), 9u);
    const auto& v = queue.vertices();
    // Quads run row by row from the top; vertices BL, BR, TL, TR.
    struct Corner {
        const char* what;
        std::size_t quad;
        float x0, y0, x1, y1;  // node space
        float u0, v0, u1, v1;  // texture, v down
    };
    const Corner corners[] = {
        {"top left", 0, 0, 94, 5, 100, 0.10f, 0.26f, 0.15f, 0.20f},
        {"top right", 2, 185, 94, 200, 100, 0.35f, 0.26f, 0.50f, 0.20f},
        {"bottom left", 6, 0, 0, 5, 4, 0.10f, 0.50f, 0.15f, 0.46f},
        {"bottom right", 8, 185, 0, 200, 4, 0.35f, 0.50f, 0.50f, 0.46f},
        {"centre", 4, 5, 4, 185, 94, 0.15f, 0.46f, 0.35f, 0.26f},
    };
    for (const Corner& c : corners) {
        const Vertex& bl = v[c.quad * 4];
        const Vertex& tr = v[c.quad * 4 + 3];
        EXPECT_FLOAT_EQ(bl.x, c.x0) << c.what;
        EXPECT_FLOAT_EQ(bl.y, c.y0) << c.what;
        EXPECT_FLOAT_EQ(tr.x, c.x1) << c.what;
        EXPECT_FLOAT_EQ(tr.y, c.y1) << c.what;
        EXPECT_NEAR(bl.u, c.u0, 1e-5) << c.what;
        EXPECT_NEAR(bl.v, c.v0, 1e-5) << c.what;
        EXPECT_NEAR(tr.u, c.u1, 1e-5) << c.what;
        EXPECT_NEAR(tr.v, c.v1, 1e-5) << c.what;
    }
}

TEST_F(Scale9SpriteTest, SmallContentShrinksTheCapsAndDropsTheMiddle) {
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(testing::solidTexture(30, 30), Rect(0, 0, 30, 30));
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 10, 10, 10));
    ASSERT_NE(panel, nullptr);
    panel->setContentSize(Size(10, 40));
    const RenderQueue queue = drawn(panel);
    // Columns: the two caps of 10 squeezed into 5 each, no middle column.
    ASSERT_EQ(queue.quadCount(), 6u);
    EXPECT_FLOAT_EQ(queue.vertices()[3].x, 5);
    // Empty insets mean the middle third.
    Scale9Sprite* plain = Scale9Sprite::createWithSpriteFrame(frame);
    plain->setContentSize(Size(90, 90));
    const RenderQueue thirds = drawn(plain);
    ASSERT_EQ(thirds.quadCount(), 9u);
    EXPECT_FLOAT_EQ(thirds.vertices()[3].x, 10);
}

TEST_F(Scale9SpriteTest, RotatedFramesAreSampledUpright) {
    // A 20 x 10 image stored turned at (0, 0) as 10 x 20.
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(testing::solidTexture(10, 20), Rect(0, 0, 20, 10), true);
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame, Rect(5, 2, 10, 6));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(20, 10));
    const RenderQueue queue = drawn(panel);
    ASSERT_EQ(queue.quadCount(), 9u);
    // The image's top-left corner is the stored top-right corner.
    const Vertex& tl = queue.vertices()[2];
    EXPECT_FLOAT_EQ(tl.u, 1.0f);
    EXPECT_FLOAT_EQ(tl.v, 0.0f);
}

TEST_F(Scale9SpriteTest, MissingFramesGiveNoSprite) {
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("nopolygon/none.webp"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrame(nullptr), nullptr);
}

}  // namespace
}  // namespace e2d
