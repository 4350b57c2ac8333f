// A sprite frame: a texture plus the rectangle of one image in it (pixels,
// origin top-left), whether it is stored turned 90 degrees clockwise, and the
// trim: the offset of the stored rectangle's centre from the untrimmed image's
// centre (y up) and the untrimmed size.
//
// Reference counted; retains its texture. Main thread only.
#pragma once

#include <string>

#include "engine2d/base/Geometry.h"
#include "engine2d/base/Ref.h"

namespace e2d {

class Texture2D;

class SpriteFrame : public Ref {
  public:
    // Loads the texture through the TextureCache; null when it cannot.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    // originalSize 0 x 0 means the rectangle's size.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect,
                                          bool rotated = false, const Vec2& offset = {},
                                          const Size& originalSize = {});

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

  private:
    SpriteFrame() = default;
    ~SpriteFrame() override;

    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace e2d
