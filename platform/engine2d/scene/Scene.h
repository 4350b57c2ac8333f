// Scenes and layers. A Scene is the root the Director runs; a Layer is a
// full-screen node for a screen's content; a LayerColor is a layer filled
// with one colour and opacity. All three take the design size as content size
// and are placed by their lower-left corner (they ignore the anchor for
// position, but scale and rotate about their centre).
//
// Reference counted nodes; main thread only.
#pragma once

#include "engine2d/renderer/Texture2D.h"
#include "engine2d/scene/Node.h"

namespace e2d {

class GLProgram;

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

  protected:
    Scene() = default;
};

class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;

  protected:
    Layer() = default;
};

class LayerColor : public Layer {
  public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(RenderQueue& queue, const AffineTransform& transform) override;

  protected:
    LayerColor() = default;

  private:
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
};

}  // namespace e2d
