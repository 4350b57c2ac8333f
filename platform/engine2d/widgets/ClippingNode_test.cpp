// The clipping node's draw list: the stencil's quads bracket the children,
// an alpha threshold swaps in the discarding mask program, and inverted masks
// mark what lies around the stencil.
#include "engine2d/widgets/ClippingNode.h"

#include <gtest/gtest.h>

#include "engine2d/renderer/GLProgram.h"
#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/scene/Sprite.h"

namespace e2d {
namespace {

using Kind = RenderBatch::Kind;

// Nodes are built with a 10 x 10 stencil and one 20 x 20 child, so each accounts for a single quad
// in the counts below.
class ClippingNodeTest : public testing::EngineTest {
  protected:
    ClippingNode* clipped(float threshold, bool inverted) {
        Sprite* stencil = Sprite::createWithTexture(testing::solidTexture(10, 10));
        ClippingNode* node = ClippingNode::create(stencil);
        node->setAlphaThreshold(threshold);
        node->setInverted(inverted);
        node->addChild(Sprite::createWithTexture(testing::solidTexture(20, 20)));
        return node;
    }
    // Reduces a queue to the order of its batch kinds, which lets a test compare the whole
    // sequence at once.
    static std::vector<Kind> kinds(const RenderQueue& queue) {
        std::vector<Kind> out;
        for (const RenderBatch& b : queue.batches()) out.push_back(b.kind);
        return out;
    }
};

TEST_F(ClippingNodeTest, StencilBracketsTheChildren) {
    RenderQueue queue;
    clipped(1.0f, false)->visit(queue, AffineTransform::identity());
    const std::vector<Kind> expected = {Kind::StencilMaskBegin, Kind::Quads,
                                        Kind::StencilContentBegin, Kind::Quads, Kind::StencilEnd};
    EXPECT_EQ(kinds(queue), expected);
    // One quad for the stencil and one for the child; a depth of 0 afterwards shows that the mask
    // was closed.
    EXPECT_EQ(queue.quadCount(), 2u);
    EXPECT_EQ(queue.stencilDepth(), 0);
}

TEST_F(ClippingNodeTest, AlphaThresholdUsesTheDiscardingProgram) {
    RenderQueue queue;
    clipped(0.5f, false)->visit(queue, AffineTransform::identity());
    ASSERT_GE(queue.batches().size(), 2u);
    // Batch 0 is the mask's begin marker, so the stencil's quad is in batch 1.
    GLProgram* mask = queue.batches()[1].program;
    // Asking again with the same arguments must give the same pointer, which holds only if the
    // program comes from the cache.
    EXPECT_EQ(mask, ClippingNode::alphaTestProgram(0.5f, false));
    EXPECT_NE(mask->fragmentSource().find("discard"), std::string::npos);
    // Keeping alpha above 0.5 means discarding what is at or below it, with the threshold written
    // to four decimals.
    EXPECT_NE(mask->fragmentSource().find("<= 0.5000"), std::string::npos);
}

TEST_F(ClippingNodeTest, InvertedMaskCoversTheOutside) {
    RenderQueue plain;
    clipped(1.0f, true)->visit(plain, AffineTransform::identity());
    // Four bands around the stencil quad, then the child.
    EXPECT_EQ(plain.quadCount(), 5u);
    RenderQueue thresholded;
    clipped(0.5f, true)->visit(thresholded, AffineTransform::identity());
    // The stencil's own transparent pixels count as outside too.
    EXPECT_EQ(thresholded.quadCount(), 6u);
    // The alpha-tested quad is queued ahead of its bands, so it follows the begin marker directly.
    // The total of 6 is this quad, four bands and the child.
    EXPECT_EQ(thresholded.batches()[1].program, ClippingNode::alphaTestProgram(0.5f, true));
}

TEST_F(ClippingNodeTest, WithoutStencilOnlyTheInvertedNodeShowsItsChildren) {
    // No stencil is set, so visit queues no mask at all; the inverted node draws its child as a
    // plain node would, with one quad.
    ClippingNode* node = ClippingNode::create();
    node->addChild(Sprite::createWithTexture(testing::solidTexture(20, 20)));
    RenderQueue hidden;
    node->visit(hidden, AffineTransform::identity());
    EXPECT_EQ(hidden.quadCount(), 0u);
    node->setInverted(true);
    RenderQueue shown;
    node->visit(shown, AffineTransform::identity());
    EXPECT_EQ(shown.quadCount(), 1u);
}

}  // namespace
}  // namespace e2d
