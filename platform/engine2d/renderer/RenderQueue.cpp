#include "RenderQueue.h"

#include <cassert>

namespace e2d {

void RenderQueue::clear() {
    vertices_.clear();
    batches_.clear();
    stencilDepth_ = 0;
    openBatch_ = false;
}

void RenderQueue::addQuad(Texture2D* texture, GLProgram* program, BlendFunc blend,
                          const Vertex (&quad)[4]) {
    const auto index = static_cast<std::uint32_t>(vertices_.size() / 4);
    vertices_.insert(vertices_.end(), quad, quad + 4);
    if (openBatch_) {
        RenderBatch& last = batches_.back();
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

void RenderQueue::addCommand(RenderBatch::Kind kind, int level) {
    RenderBatch command;
    command.kind = kind;
    command.stencilLevel = level;
    command.firstQuad = static_cast<std::uint32_t>(vertices_.size() / 4);
    batches_.push_back(command);
    openBatch_ = false;
}

void RenderQueue::beginStencilMask() {
    ++stencilDepth_;
    addCommand(RenderBatch::Kind::StencilMaskBegin, stencilDepth_);
}

void RenderQueue::beginStencilContent() {
    assert(stencilDepth_ > 0 && "begin a stencil mask first");
    addCommand(RenderBatch::Kind::StencilContentBegin, stencilDepth_);
}

void RenderQueue::endStencil() {
    assert(stencilDepth_ > 0 && "no stencil level is open");
    addCommand(RenderBatch::Kind::StencilEnd, stencilDepth_);
    --stencilDepth_;
}

std::size_t RenderQueue::drawCallCount() const {
    std::size_t count = 0;
    for (const RenderBatch& batch : batches_) {
        if (batch.kind == RenderBatch::Kind::Quads) ++count;
    }
    return count;
}

}  // namespace e2d
