// The frame's draw list, built on the CPU while the scene is visited: quads in
// design-space coordinates, grouped into batches. Consecutive quads that share
// texture, program and blend function join one batch, which the GL device
// draws with one call. Stencil commands bracket the quads of a clipped subtree
// (mask quads write the stencil only; content quads draw where the stencil
// holds the current level).
//
// Owned by the Director, cleared every frame. The texture and program pointers
// are not retained: the nodes that added them keep them alive for the frame.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine2d/renderer/Texture2D.h"

namespace e2d {

class GLProgram;

struct Vertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

struct RenderBatch {
    enum class Kind : unsigned char { Quads, StencilMaskBegin, StencilContentBegin, StencilEnd };
    Kind kind = Kind::Quads;
    Texture2D* texture = nullptr;
    GLProgram* program = nullptr;
    BlendFunc blend;
    // Quads: the batch's quads. StencilContentBegin and StencilEnd: the quads
    // of the level's mask (the device draws them again to undo the mask).
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    int stencilLevel = 0;  // for stencil commands: the level being written or tested
};

class RenderQueue {
  public:
    void clear();
    // Four vertices: bottom-left, bottom-right, top-left, top-right.
    void addQuad(Texture2D* texture, GLProgram* program, BlendFunc blend, const Vertex (&quad)[4]);

    // Starts a clipping level: the quads added next only mark the stencil.
    void beginStencilMask();
    // The quads added next draw only inside the mask of the current level.
    void beginStencilContent();
    // Ends the current level; drawing goes back to the enclosing level.
    void endStencil();
    int stencilDepth() const { return stencilDepth_; }

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<RenderBatch>& batches() const { return batches_; }
    std::size_t quadCount() const { return vertices_.size() / 4; }
    // The number of draw calls the queue needs (its quad batches).
    std::size_t drawCallCount() const;

  private:
    void addCommand(RenderBatch::Kind kind, int level, std::uint32_t first, std::uint32_t count);

    struct MaskRange {
        std::uint32_t first = 0;
        std::uint32_t end = 0;
    };
    std::vector<MaskRange> masks_;

    std::vector<Vertex> vertices_;
    std::vector<RenderBatch> batches_;
    int stencilDepth_ = 0;
    bool openBatch_ = false;
};

}  // namespace e2d
