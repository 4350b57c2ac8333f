// A nine-slice sprite: a sprite frame cut by its cap insets into a 3 x 3 grid.
// The corners keep their size, the edges stretch along their length and the
// centre both ways, so a panel can take any content size. Cap insets are the
// centre rectangle in the frame's image (pixels, origin top-left); an empty
// rectangle means the middle third. When the content is smaller than the two
// caps of an axis together, both caps shrink in proportion. Rotated frames
// are drawn upright; trim offsets of sheet frames are not applied.
//
// Reference counted; retains its texture. Centred anchor. Main thread only.
#pragma once

#include <string>

#include "engine2d/renderer/Texture2D.h"
#include "engine2d/scene/Node.h"

namespace e2d {

class SpriteFrame;

class Scale9Sprite : public Node {
  public:
    // Null (and a log line) when the frame is not in the SpriteFrameCache.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name,
                                                   const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});
    // The whole image file, or a rectangle of it.
    static Scale9Sprite* create(const std::string& file, const Rect& rect = {},
                                const Rect& capInsets = {});

    void setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
    const Rect& getCapInsets() const { return capInsets_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The frame's own size (the image before slicing).
    Size getOriginalSize() const { return imageSize_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    void draw(RenderQueue& queue, const AffineTransform& transform) override;

  protected:
    Scale9Sprite() = default;
    ~Scale9Sprite() override;

  private:
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Rect& capInsets);

    Texture2D* texture_ = nullptr;
    Rect rect_;  // stored rectangle in the texture
    bool rotated_ = false;
    Size imageSize_;
    Rect capInsets_;
    BlendFunc blend_;
};

}  // namespace e2d
