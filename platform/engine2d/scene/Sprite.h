// A textured quad node: from an image file, a texture (whole or a rectangle of
// it) or a sprite frame of a loaded sheet. The texture rectangle can be
// changed at any time (the time gauges shrink theirs as time runs out); the
// content size follows the rectangle, or the frame's untrimmed size. A sprite
// can draw with another shader program (the grey one, for disabled images).
// Sprites default to a centred anchor.
//
// Reference counted; retains its texture and program. Main thread only.
#pragma once

#include <string>

#include "engine2d/renderer/Texture2D.h"
#include "engine2d/scene/Node.h"

namespace e2d {

class GLProgram;
class SpriteFrame;

class Sprite : public Node {
  public:
    // An empty sprite: no texture, draws nothing itself.
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (and a log line) when the frame is not in the SpriteFrameCache.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    // rect is in texture pixels (origin top-left); the content size becomes
    // its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // A new frame describing what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // Null restores the default program.
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const;
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(RenderQueue& queue, const AffineTransform& transform) override;

  protected:
    Sprite() = default;
    ~Sprite() override;

  private:
    Texture2D* texture_ = nullptr;
    GLProgram* program_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;      // the frame's trim offset (y up)
    Vec2 quadOrigin_;  // the quad's lower-left corner in node space
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
};

}  // namespace e2d
