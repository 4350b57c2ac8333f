/*
 * Keeps a list of retained sprite frames for a button and shows one by handing it to the button's
 * normal image. Both factories run the base initialisation first, because the first frame is taken
 * from the image it sets up. Editing the frame list does not touch the picture: setTileIndex
 * applies a frame, and setNormalImage calls it after swapping frame 0. The auto-create methods
 * build the pressed and disabled pictures from the normal image's texture.
 */
#include "ui/TouchTiledSprite.h"

#include <algorithm>

#include "engine2d/renderer/Texture2D.h"

namespace {

e2d::Rect wholeTexture(const e2d::Texture2D* texture) {
    return {0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()),
            static_cast<float>(texture->getPixelsHigh())};
}

// The normal image's whole texture, as the auto-created images use it.
e2d::Sprite* wholeTextureSprite(e2d::Node* normal) {
    auto* sprite = dynamic_cast<e2d::Sprite*>(normal);
    // The cast also gives null for a null node, so both callers below need only one test.
    if (sprite == nullptr || sprite->getTexture() == nullptr) return nullptr;
    return e2d::Sprite::createWithTexture(sprite->getTexture());
}

}  // namespace

TouchTiledSprite* TouchTiledSprite::create(const char* normal, const char* pressed,
                                           const char* disabled, e2d::Ref* target,
                                           SEL_ClickHandler handler) {
    auto* sprite = new TouchTiledSprite();
    if (!sprite->initWithNormalImage(normal, pressed, disabled, target, handler)) {
        // The button has not been autoreleased yet, so a plain delete leaves no pending release
        // behind.
        delete sprite;
        return nullptr;
    }
    // A file's frame is its whole texture.
    if (auto* image = dynamic_cast<e2d::Sprite*>(sprite->getNormalImage());
        image != nullptr && image->getTexture() != nullptr) {
        sprite->addFrame(e2d::SpriteFrame::createWithTexture(image->getTexture(),
                                                             wholeTexture(image->getTexture())));
    }
    sprite->autorelease();
    return sprite;
}

TouchTiledSprite* TouchTiledSprite::createWithSpriteFrameName(const char* normal,
                                                              const char* pressed,
                                                              const char* disabled,
                                                              e2d::Ref* target,
                                                              SEL_ClickHandler handler) {
    auto* sprite = new TouchTiledSprite();
    if (!sprite->initWithNormalImageFrameName(normal, pressed, disabled, target, handler)) {
        delete sprite;
        return nullptr;
    }
    sprite->takeNormalFrame();
    sprite->autorelease();
    return sprite;
}

TouchTiledSprite::~TouchTiledSprite() {
    // Gives back the one reference that addFrame or replaceFrame took for each entry; a frame
    // listed twice is released twice.
    for (e2d::SpriteFrame* frame : frames_) frame->release();
}

void TouchTiledSprite::takeNormalFrame() {
    auto* image = dynamic_cast<e2d::Sprite*>(getNormalImage());
    if (image == nullptr || image->getTexture() == nullptr) return;
    // The sprite's own frame keeps its rectangle within the sheet, which a whole-texture frame
    // would lose.
    addFrame(image->getSpriteFrame(), 0);
}

void TouchTiledSprite::addFrame(e2d::SpriteFrame* frame) {
    addFrame(frame, static_cast<int>(frames_.size()));
}

void TouchTiledSprite::addFrame(e2d::SpriteFrame* frame, int index) {
    if (frame == nullptr) return;
    frame->retain();
    // With three frames, index 9 becomes 3 and appends, while -2 becomes 0 and inserts at the
    // front.
    const auto at = std::clamp(index, 0, static_cast<int>(frames_.size()));
    frames_.insert(frames_.begin() + at, frame);
}

void TouchTiledSprite::removeFrame(int index) {
    if (index < 0 || index >= static_cast<int>(frames_.size())) return;
    // The vector holds raw pointers, so erasing alone would leak the reference.
    frames_[static_cast<std::size_t>(index)]->release();
    frames_.erase(frames_.begin() + index);
}

void TouchTiledSprite::removeFrame(e2d::SpriteFrame* frame) {
    // Only the first match goes; a frame added twice keeps its later entry and that entry's
    // reference.
    auto it = std::find(frames_.begin(), frames_.end(), frame);
    if (it == frames_.end()) return;
    (*it)->release();
    frames_.erase(it);
}

void TouchTiledSprite::replaceFrame(e2d::SpriteFrame* oldFrame, e2d::SpriteFrame* newFrame) {
    if (oldFrame == nullptr || newFrame == nullptr) return;
    auto it = std::find(frames_.begin(), frames_.end(), oldFrame);
    if (it == frames_.end()) return;
    // Retained before the old one is released, so replacing a frame by itself cannot free it in
    // between.
    newFrame->retain();
    (*it)->release();
    *it = newFrame;
}

e2d::SpriteFrame* TouchTiledSprite::getFrame(int index) const {
    if (index < 0 || index >= static_cast<int>(frames_.size())) return nullptr;
    return frames_[static_cast<std::size_t>(index)];
}

void TouchTiledSprite::setTileIndex(int index) {
    if (frames_.empty()) return;
    tileIndex_ = (index >= 0 && index < static_cast<int>(frames_.size())) ? index : 0;
    if (auto* image = dynamic_cast<e2d::Sprite*>(getNormalImage())) {
        image->setSpriteFrame(frames_[static_cast<std::size_t>(tileIndex_)]);
    }
}

void TouchTiledSprite::setNormalImage(e2d::Node* image) {
    if (image == getNormalImage()) return;
    // The base must take the image first, since setTileIndex at the end draws on whatever
    // getNormalImage then returns.
    TouchSprite::setNormalImage(image);
    removeFrame(0);
    if (auto* sprite = dynamic_cast<e2d::Sprite*>(image);
        sprite != nullptr && sprite->getTexture() != nullptr) {
        addFrame(e2d::SpriteFrame::createWithTexture(sprite->getTexture(), sprite->getTextureRect(),
                                                     sprite->isTextureRectRotated()),
                 0);
    }
    setTileIndex(tileIndex_);
}

void TouchTiledSprite::setSelectedImageAutoCreate() {
    e2d::Sprite* image = wholeTextureSprite(getNormalImage());
    if (image == nullptr) return;
    const float w = getNormalImage()->getContentSize().width;
    // A width of 100 gives a scale of 99 / 100 = 0.99; the test keeps a zero width from being a
    // divisor.
    if (w > 0.0f) image->setScale((w - 1.0f) / w);
    image->setOpacity(200);
    setSelectedImage(image);
}

void TouchTiledSprite::setDisabledImageAutoCreate() {
    e2d::Sprite* image = wholeTextureSprite(getNormalImage());
    if (image == nullptr) return;
    image->setColor(e2d::Color3B{55, 55, 55});
    image->setOpacity(196);
    setDisabledImage(image);
}
