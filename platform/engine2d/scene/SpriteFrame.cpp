/*
 * Makes autoreleased sprite frames that pair a texture with a rectangle, rotation, trim offset and
 * untrimmed size. Each frame retains its texture until it is destroyed.
 */
#include "engine2d/scene/SpriteFrame.h"

#include "engine2d/renderer/Texture2D.h"
#include "engine2d/renderer/TextureCache.h"

namespace e2d {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (texture == nullptr) return nullptr;
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    if (texture == nullptr) return nullptr;
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    texture->retain();
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    // If either side is zero or negative the rectangle's size is used, so a 60x40 rectangle with
    // no original size counts as untrimmed.
    frame->originalSize_ =
        originalSize.width > 0.0f && originalSize.height > 0.0f ? originalSize : rect.size;
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    if (texture_ != nullptr) texture_->release();
}

}  // namespace e2d
