// A picture that switches between several frames (a counter digit, a state
// icon): a sprite holding a list of sprite frames and showing one of them.
//
// Reference counted; retains its frames. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine2d/scene/Sprite.h"
#include "engine2d/scene/SpriteFrame.h"

class TiledSprite : public e2d::Sprite {
  public:
    // Each file's whole texture becomes a frame; files that cannot be loaded
    // are left out. Shows frame 0.
    static TiledSprite* create(const std::vector<std::string>& files);
    // Frames of loaded sheets; names not in the frame cache are left out.
    static TiledSprite* createWithSpriteFrameName(const std::vector<std::string>& names);

    // Appends a frame; null is ignored.
    void addFrame(e2d::SpriteFrame* frame);
    // Shows frame i, or frame 0 when i is out of range; nothing without frames.
    void setTileIndex(int index);
    int getTileIndex() const { return tileIndex_; }
    int getFrameCount() const { return frameCount_; }
    e2d::SpriteFrame* getFrame(int index) const;
    // The content size centred on the node's origin.
    e2d::Rect rect() const;

  protected:
    TiledSprite() = default;
    ~TiledSprite() override;

  private:
    std::vector<e2d::SpriteFrame*> frames_;
    int tileIndex_ = 0;
    int frameCount_ = 0;
};
