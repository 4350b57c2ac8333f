// A button whose normal image has several frames (a toggle showing on and
// off): the TouchSprite click contract and images, plus a frame list for the
// normal image. Frame 0 is always the normal image the button was made with
// (or given by `setNormalImage`); `setTileIndex` shows another frame on the
// normal image while the sprite itself stays empty.
//
// Reference counted; retains its frames. Main thread only.
#pragma once

#include <vector>

#include "engine2d/scene/SpriteFrame.h"
#include "ui/TouchSprite.h"

class TouchTiledSprite : public TouchSprite {
  public:
    // Image files; the normal file's whole texture is also frame 0.
    static TouchTiledSprite* create(const char* normal, const char* pressed, const char* disabled,
                                    e2d::Ref* target, SEL_ClickHandler handler);
    // Frames of loaded sheets; the normal frame is also frame 0.
    static TouchTiledSprite* createWithSpriteFrameName(const char* normal, const char* pressed,
                                                       const char* disabled, e2d::Ref* target,
                                                       SEL_ClickHandler handler);

    // Null frames are ignored; an index past the end appends.
    void addFrame(e2d::SpriteFrame* frame);
    void addFrame(e2d::SpriteFrame* frame, int index);
    void removeFrame(int index);
    void removeFrame(e2d::SpriteFrame* frame);
    void replaceFrame(e2d::SpriteFrame* oldFrame, e2d::SpriteFrame* newFrame);
    // Shows frame i on the normal image, or frame 0 when i is out of range;
    // nothing without frames.
    void setTileIndex(int index);
    int getTileIndex() const { return tileIndex_; }
    int getFrameCount() const { return static_cast<int>(frames_.size()); }
    e2d::SpriteFrame* getFrame(int index) const;

    // Also replaces frame 0 with the new image's texture rectangle.
    void setNormalImage(e2d::Node* image) override;
    void setSelectedImageAutoCreate() override;
    void setDisabledImageAutoCreate() override;

  protected:
    TouchTiledSprite() = default;
    ~TouchTiledSprite() override;

  private:
    void takeNormalFrame();

    std::vector<e2d::SpriteFrame*> frames_;
    int tileIndex_ = 0;
};
