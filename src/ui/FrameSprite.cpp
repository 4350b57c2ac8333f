/*
 * Builds sprites and buttons from frame names and hangs them under a parent. Sprites share one
 * fallback, so the placing code can use the result without a null check; a button hands its
 * missing image on to TouchSprite as null.
 */
#include "ui/FrameSprite.h"

#include "base/Log.h"
#include "engine2d/scene/Sprite.h"

namespace ui {

e2d::Sprite* frameSprite(const std::string& frame) {
    if (e2d::Sprite* s = e2d::Sprite::createWithSpriteFrameName(frame)) return s;
    JLOG_WARN("ui", "frame %s is not in the loaded sheets", frame.c_str());
    return e2d::Sprite::create();
}

e2d::Sprite* addFrameSprite(e2d::Node* parent, const std::string& frame, float x, float y, int z) {
    e2d::Sprite* s = frameSprite(frame);
    s->setPosition(x, y);
    parent->addChild(s, z);
    return s;
}

TouchSprite* frameButton(e2d::Node* parent, const char* frame, const e2d::Vec2& at,
                         e2d::Ref* target, SEL_ClickHandler handler, int tag, int z) {
    // A null name skips the lookup and ends in the same empty button as an unknown one.
    e2d::Sprite* image = frame != nullptr ? e2d::Sprite::createWithSpriteFrameName(frame) : nullptr;
    if (image == nullptr) {
        JLOG_WARN("ui", "button %s has no frame in the loaded sheets; it stays empty",
                  frame != nullptr ? frame : "(none)");
    }
    TouchSprite* button = TouchSprite::createWithNodes(image, nullptr, nullptr, target, handler);
    button->setSelectedImageAutoCreate();
    button->setPosition(at);
    if (tag != e2d::Node::kInvalidTag) button->setTag(tag);
    parent->addChild(button, z);
    return button;
}

}  // namespace ui
