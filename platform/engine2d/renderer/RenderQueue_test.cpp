/*
 * Checks how the queue splits quads into batches and how it brackets nested stencil levels. Both
 * tests add all-zero quads, since only the order of calls and the texture, program and blend
 * passed with them shape the result, and then compare the recorded batches with tables written out
 * by hand.
 */
#include "engine2d/renderer/RenderQueue.h"

#include <gtest/gtest.h>

#include "engine2d/base/AutoreleasePoolGuard.h"
#include "engine2d/renderer/GLProgram.h"

namespace e2d {
namespace {

Texture2D* makeTexture() {
    Image image;
    image.width = 2;
    image.height = 2;
    // Two by two pixels of four bytes make 16; the image must not be empty, or createWithImage
    // returns null.
    image.rgba.assign(16, 255);
    return Texture2D::createWithImage(std::move(image));
}

TEST(RenderQueue, RunsSharingTextureProgramAndBlendShareOneBatch) {
    AutoreleasePoolGuard pool;
    Texture2D* a = makeTexture();
    Texture2D* b = makeTexture();
    GLProgram* p = GLProgram::createWithByteArrays("v", "f");
    GLProgram* q = GLProgram::createWithByteArrays("v", "f");
    const Vertex quad[4] = {};
    RenderQueue queue;
    // a a b b a (q) a (other blend) a
    queue.addQuad(a, p, BlendFunc{}, quad);
    queue.addQuad(a, p, BlendFunc{}, quad);
    queue.addQuad(b, p, BlendFunc{}, quad);
    queue.addQuad(b, p, BlendFunc{}, quad);
    queue.addQuad(a, q, BlendFunc{}, quad);
    queue.addQuad(a, q, BlendFunc::alphaPremultiplied(), quad);
    queue.addQuad(a, q, BlendFunc::alphaPremultiplied(), quad);
    EXPECT_EQ(queue.quadCount(), 7u);
    EXPECT_EQ(queue.vertices().size(), 28u);
    // No stencil command is queued here, so this also proves that four batches exist before the
    // loop indexes them.
    ASSERT_EQ(queue.drawCallCount(), 4u);
    // The quads fall into 0-1 (a, p), 2-3 (b, p), 4 (a, q) and 5-6 (a, q, other blend), so each
    // first index is the sum of the counts before it.
    const std::uint32_t counts[] = {2, 2, 1, 2};
    const std::uint32_t firsts[] = {0, 2, 4, 5};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(queue.batches()[i].quadCount, counts[i]) << i;
        EXPECT_EQ(queue.batches()[i].firstQuad, firsts[i]) << i;
    }
    queue.clear();
    EXPECT_EQ(queue.drawCallCount(), 0u);
}

TEST(RenderQueue, StencilCommandsSplitBatchesAndNest) {
    AutoreleasePoolGuard pool;
    Texture2D* a = makeTexture();
    GLProgram* p = GLProgram::createWithByteArrays("v", "f");
    const Vertex quad[4] = {};
    RenderQueue queue;
    queue.addQuad(a, p, BlendFunc{}, quad);
    queue.beginStencilMask();
    queue.addQuad(a, p, BlendFunc{}, quad);
    queue.beginStencilContent();
    queue.addQuad(a, p, BlendFunc{}, quad);
    queue.beginStencilMask();
    EXPECT_EQ(queue.stencilDepth(), 2);
    queue.addQuad(a, p, BlendFunc{}, quad);
    queue.beginStencilContent();
    queue.addQuad(a, p, BlendFunc{}, quad);
    queue.endStencil();
    queue.endStencil();
    queue.addQuad(a, p, BlendFunc{}, quad);
    EXPECT_EQ(queue.stencilDepth(), 0);
    // Six quad batches, and each level's mask drawn again to undo it.
    EXPECT_EQ(queue.drawCallCount(), 8u);
    using K = RenderBatch::Kind;
    const K kinds[] = {K::Quads, K::StencilMaskBegin, K::Quads,      K::StencilContentBegin,
                       K::Quads, K::StencilMaskBegin, K::Quads,      K::StencilContentBegin,
                       K::Quads, K::StencilEnd,       K::StencilEnd, K::Quads};
    // Fatal on purpose: the checks below index entries up to 10.
    ASSERT_EQ(queue.batches().size(), std::size(kinds));
    for (std::size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(queue.batches()[i].kind, kinds[i]);
    // Batch 4 is the outer level's content quad and batch 8 the inner one's.
    EXPECT_EQ(queue.batches()[4].stencilLevel, 1);
    EXPECT_EQ(queue.batches()[8].stencilLevel, 2);
    struct Range {
        std::size_t batch;
        std::uint32_t first, count;
    };
    // Quad 1 is the outer mask and quad 3 the inner one. Entries 3 and 7 start the content of each
    // level; 9 and 10 end them, inner first, and name the same quads again.
    for (const Range r : {Range{3, 1, 1}, Range{7, 3, 1}, Range{9, 3, 1}, Range{10, 1, 1}}) {
        EXPECT_EQ(queue.batches()[r.batch].firstQuad, r.first) << r.batch;
        EXPECT_EQ(queue.batches()[r.batch].quadCount, r.count) << r.batch;
    }
}

}  // namespace
}  // namespace e2d
