/*
 * Appends quads to one flat vertex array and records, in drawing order, the batches and stencil
 * commands that refer to it by quad index. A quad extends the last batch or opens a new one;
 * openBatch_ says whether the last entry may still grow. A clipping level runs through
 * beginStencilMask, its mask quads, beginStencilContent, its content quads and endStencil, with
 * masks_ as the stack of open levels.
 */
#include "engine2d/renderer/RenderQueue.h"

#include <cassert>

namespace e2d {

void RenderQueue::clear() {
    vertices_.clear();
    batches_.clear();
    masks_.clear();
    stencilDepth_ = 0;
    openBatch_ = false;
}

void RenderQueue::addQuad(Texture2D* texture, GLProgram* program, BlendFunc blend,
                          const Vertex (&quad)[4]) {
    // Taken before the insert, so it is the new quad's own index: with 8 vertices stored it is 2.
    const auto index = static_cast<std::uint32_t>(vertices_.size() / 4);
    vertices_.insert(vertices_.end(), quad, quad + 4);
    if (openBatch_) {
        RenderBatch& last = batches_.back();
        // The stencil level needs no comparison: the depth changes only together with a command,
        // and a command closes the batch.
        if (last.texture == texture && last.program == program && last.blend == blend) {
            ++last.quadCount;
            return;
        }
    }
    RenderBatch batch;
    batch.texture = texture;
    batch.program = program;
    batch.blend = blend;
    batch.firstQuad = index;
    batch.quadCount = 1;
    batch.stencilLevel = stencilDepth_;
    batches_.push_back(batch);
    openBatch_ = true;
}

void RenderQueue::addCommand(RenderBatch::Kind kind, int level, std::uint32_t first,
                             std::uint32_t count) {
    RenderBatch command;
    command.kind = kind;
    command.stencilLevel = level;
    command.firstQuad = first;
    command.quadCount = count;
    batches_.push_back(command);
    openBatch_ = false;
}

void RenderQueue::beginStencilMask() {
    ++stencilDepth_;
    const auto now = static_cast<std::uint32_t>(quadCount());
    // The range stays empty until beginStencilContent sets its end, because the mask quads are not
    // added yet.
    masks_.push_back(MaskRange{now, now});
    addCommand(RenderBatch::Kind::StencilMaskBegin, stencilDepth_, now, 0);
}

void RenderQueue::beginStencilContent() {
    assert(stencilDepth_ > 0 && !masks_.empty() && "begin a stencil mask first");
    if (masks_.empty()) return;
    MaskRange& mask = masks_.back();
    mask.end = static_cast<std::uint32_t>(quadCount());
    addCommand(RenderBatch::Kind::StencilContentBegin, stencilDepth_, mask.first,
               mask.end - mask.first);
}

void RenderQueue::endStencil() {
    assert(stencilDepth_ > 0 && !masks_.empty() && "no stencil level is open");
    if (masks_.empty()) return;
    const MaskRange mask = masks_.back();
    masks_.pop_back();
    // The command carries the level being closed, so the depth drops only after it is recorded.
    addCommand(RenderBatch::Kind::StencilEnd, stencilDepth_, mask.first, mask.end - mask.first);
    --stencilDepth_;
}

std::size_t RenderQueue::drawCallCount() const {
    std::size_t count = 0;
    for (const RenderBatch& batch : batches_) {
        // Undoing a mask draws it once more.
        if (batch.kind == RenderBatch::Kind::Quads ||
            (batch.kind == RenderBatch::Kind::StencilEnd && batch.quadCount > 0)) {
            ++count;
        }
    }
    return count;
}

}  // namespace e2d
