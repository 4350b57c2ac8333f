// A node whose children draw only where its stencil node draws (through the
// stencil buffer). The stencil is a node tree that is visited for its shape
// only, in this node's space; it is not a child. With an alpha threshold
// below 1, only stencil pixels whose alpha is above the threshold count
// (sprites of the stencil draw the mask with a shader that discards the
// rest). Inverted, the children draw everywhere except in the shape; an
// inverted mask is exact for a stencil made of one sprite, and for several
// sprites it keeps out only what all of their outlines share.
//
// Reference counted; retains its stencil. Main thread only.
#pragma once

#include "engine2d/scene/Node.h"

namespace e2d {

class GLProgram;

class ClippingNode : public Node {
  public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    // 1 (the default) keeps every pixel of the stencil's quads.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    void onEnter() override;
    void onExit() override;
    void visit(RenderQueue& queue, const AffineTransform& parentTransform) override;

    // The shared program that draws a mask keeping alpha above the threshold
    // (or at most the threshold, for the inverted mask).
    static GLProgram* alphaTestProgram(float threshold, bool keepBelow);

  protected:
    ClippingNode() = default;
    ~ClippingNode() override;

  private:
    void addMask(RenderQueue& queue, const AffineTransform& transform);

    Node* stencil_ = nullptr;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
};

}  // namespace e2d
