/*
 * Limits the drawing of a subtree to a shape taken from a separate stencil node. visit queues a
 * mask, then the children as content, then an end marker, and addMask decides what the mask holds:
 * the stencil as it draws itself, its quads redrawn with an alpha-testing program, or bands
 * covering the area around them. Because the stencil is outside the child list, this class holds
 * the reference to it, passes enter and exit on to it and supplies its transform.
 */
#include "engine2d/widgets/ClippingNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine2d/renderer/GLProgram.h"
#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/renderer/ShaderCache.h"
#include "engine2d/renderer/TextureCache.h"

namespace e2d {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    node->setStencil(stencil);
    return node;
}

ClippingNode::~ClippingNode() {
    if (stencil_ != nullptr) stencil_->release();
}

void ClippingNode::setStencil(Node* stencil) {
    // Setting the same stencil again must not send it through a needless exit and enter.
    if (stencil == stencil_) return;
    if (stencil != nullptr) stencil->retain();
    if (stencil_ != nullptr) {
        // The old stencil leaves the running state while the reference held here still keeps it
        // alive; releasing it first could destroy it before onExit.
        if (isRunning()) stencil_->onExit();
        stencil_->release();
    }
    stencil_ = stencil;
    // A stencil set on a running node has missed onEnter, so it gets its own call here.
    if (stencil_ != nullptr && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ != nullptr) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ != nullptr) stencil_->onExit();
    Node::onExit();
}

GLProgram* ClippingNode::alphaTestProgram(float threshold, bool keepBelow) {
    // The threshold goes into the shader as a literal with four decimals,
    // written by hand so that no locale can turn the point into a comma.
    const int tenThousandths =
        static_cast<int>(std::lround(std::clamp(threshold, 0.0f, 1.0f) * 10000.0f));
    char literal[16];
    std::snprintf(literal, sizeof literal, "%d.%04d", tenThousandths / 10000,
                  tenThousandths % 10000);
    // The name is the cache key, so it carries both things that change the source: the direction
    // of the test and the literal.
    const std::string name =
        std::string("ShaderAlphaTest") + (keepBelow ? "Below_" : "Above_") + literal;
    ShaderCache& cache = ShaderCache::getInstance();
    if (GLProgram* program = cache.getProgram(name)) return program;
    // The condition says what to throw away, so it is the opposite of what is kept: keepBelow
    // discards alpha above the threshold.
    const std::string test =
        std::string("if (texel.a ") + (keepBelow ? ">" : "<=") + " " + literal + ") discard;";
    const std::string fragment = std::string(R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    )") + test + R"(
    gl_FragColor = v_color * texel;
}
)";
    GLProgram* program =
        GLProgram::createWithByteArrays(ShaderCache::defaultVertexSource(), fragment, name);
    cache.addProgram(program, name);
    return program;
}

void ClippingNode::addMask(RenderQueue& queue, const AffineTransform& transform) {
    const bool alphaTest = alphaThreshold_ < 1.0f;
    if (!inverted_ && !alphaTest) {
        stencil_->visit(queue, transform);
        return;
    }
    // Draw the stencil aside, then re-add its quads with the mask program.
    RenderQueue shape;
    stencil_->visit(shape, transform);
    // Inverted without a threshold, the whole quad is the shape: only the
    // bands around it are marked.
    GLProgram* program = alphaTest ? alphaTestProgram(alphaThreshold_, inverted_) : nullptr;
    for (const RenderBatch& batch : shape.batches()) {
        // Only quads carry a shape; other kinds of batch in the side queue are left out of the
        // mask.
        if (batch.kind != RenderBatch::Kind::Quads) continue;
        for (std::uint32_t q = batch.firstQuad; q < batch.firstQuad + batch.quadCount; ++q) {
            const Vertex* v = &shape.vertices()[static_cast<std::size_t>(q) * 4];
            const Vertex quad[4] = {v[0], v[1], v[2], v[3]};
            if (alphaTest) queue.addQuad(batch.texture, program, batch.blend, quad);
            if (!inverted_) continue;
            // Outside the quad: a large band beyond each of its four edges.
            Texture2D* white = TextureCache::getInstance().getWhiteTexture();
            const Vec2 corners[4] = {{v[0].x, v[0].y},
                                     {v[1].x, v[1].y},
                                     {v[3].x, v[3].y},
                                     {v[2].x, v[2].y}};  // counter-clockwise order
            const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
            for (int e = 0; e < 4; ++e) {
                const Vec2 a = corners[e];
                const Vec2 b = corners[(e + 1) % 4];
                const Vec2 edge = b - a;
                const float len = edge.length();
                if (len <= 0.0f) continue;
                // A unit vector at right angles to the edge. For a 10 x 10 quad at the origin, the
                // bottom edge (0, 0) to (10, 0) gives (0, -1).
                Vec2 out(edge.y / len, -edge.x / len);
                const Vec2 mid = (a + b) * 0.5f;
                // A mirroring transform reverses the corner order and would turn the vector
                // inwards, so it is flipped whenever it points towards the centre.
                if ((mid - centre).x * out.x + (mid - centre).y * out.y < 0) out = out * -1.0f;
                constexpr float kFar = 100000.0f;
                const Vec2 along = edge * (kFar / len);
                // The band is stretched past both corners as well as outwards, so neighbouring
                // bands overlap and leave no gap at the corners.
                const Vec2 p0 = a - along, p1 = b + along;
                const Vec2 p2 = p0 + out * kFar, p3 = p1 + out * kFar;
                const Vertex band[4] = {{p0.x, p0.y, 255, 255, 255, 255, 0.5f, 0.5f},
                                        {p1.x, p1.y, 255, 255, 255, 255, 0.5f, 0.5f},
                                        {p2.x, p2.y, 255, 255, 255, 255, 0.5f, 0.5f},
                                        {p3.x, p3.y, 255, 255, 255, 255, 0.5f, 0.5f}};
                queue.addQuad(white, ShaderCache::getInstance().getDefaultProgram(),
                              BlendFunc::alphaPremultiplied(), band);
            }
        }
    }
}

void ClippingNode::visit(RenderQueue& queue, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (stencil_ == nullptr) {
        // Without a stencil nothing is inside the shape: an inverted node
        // shows everything, a normal one nothing.
        if (inverted_) Node::visit(queue, parentTransform);
        return;
    }
    // The stencil gets this node's full transform, whereas Node::visit below takes the parent's.
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    queue.beginStencilMask();
    addMask(queue, transform);
    queue.beginStencilContent();
    Node::visit(queue, parentTransform);
    queue.endStencil();
}

}  // namespace e2d
