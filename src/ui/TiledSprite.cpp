/*
 * Keeps several pictures in one sprite and shows one of them at a time, chosen by index. Both
 * factories collect frames through addFrame, which holds a reference to each until the destructor
 * releases it, then show tile 0.
 */
#include "ui/TiledSprite.h"

#include "engine2d/renderer/Texture2D.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/SpriteFrameCache.h"

namespace {

e2d::SpriteFrame* wholeTextureFrame(const std::string& file) {
    e2d::Texture2D* texture = e2d::TextureCache::getInstance().addImage(file);
    if (texture == nullptr) return nullptr;
    const e2d::Rect rect(0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()),
                         static_cast<float>(texture->getPixelsHigh()));
    return e2d::SpriteFrame::createWithTexture(texture, rect);
}

}  // namespace

TiledSprite* TiledSprite::create(const std::vector<std::string>& files) {
    auto* sprite = new TiledSprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    for (const std::string& file : files) sprite->addFrame(wholeTextureFrame(file));
    sprite->setTileIndex(0);
    sprite->autorelease();
    return sprite;
}

TiledSprite* TiledSprite::createWithSpriteFrameName(const std::vector<std::string>& names) {
    auto* sprite = new TiledSprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    for (const std::string& name : names) {
        sprite->addFrame(e2d::SpriteFrameCache::getInstance().getSpriteFrameByName(name));
    }
    sprite->setTileIndex(0);
    sprite->autorelease();
    return sprite;
}

TiledSprite::~TiledSprite() {
    for (e2d::SpriteFrame* frame : frames_) frame->release();
}

// Null frames are dropped without leaving a gap, so later indexes move down: with files a,
// missing, c, picture c is tile 1.
void TiledSprite::addFrame(e2d::SpriteFrame* frame) {
    if (frame == nullptr) return;
    frame->retain();
    frames_.push_back(frame);
    ++frameCount_;
}

e2d::SpriteFrame* TiledSprite::getFrame(int index) const {
    if (index < 0 || index >= frameCount_) return nullptr;
    return frames_[static_cast<std::size_t>(index)];
}

// An index out of range shows tile 0, so index 3 of 3 tiles gives the first; getFrame returns null
// there instead. Without frames nothing changes.
void TiledSprite::setTileIndex(int index) {
    if (frameCount_ <= 0) return;
    tileIndex_ = (index >= 0 && index < frameCount_) ? index : 0;
    setSpriteFrame(frames_[static_cast<std::size_t>(tileIndex_)]);
}

// Centred on the origin: a 64 x 32 sprite gives (-32, -16, 64, 32).
e2d::Rect TiledSprite::rect() const {
    const e2d::Size size = getContentSize();
    return {-size.width / 2.0f, -size.height / 2.0f, size.width, size.height};
}
