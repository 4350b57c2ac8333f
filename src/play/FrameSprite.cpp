/*
 * Makes sprites from named frames, putting a blank sprite in place of a missing one, and creates
 * skeleton animations with their atlas pages asked for in advance.
 */
#include "play/FrameSprite.h"

#include "base/Log.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/spine/SkeletonAnimation.h"
#include "engine2d/spine/SkeletonCache.h"
#include "engine2d/spine/SkeletonData.h"

namespace play {

e2d::Sprite* frameSprite(const std::string& frame) {
    if (e2d::Sprite* s = e2d::Sprite::createWithSpriteFrameName(frame)) return s;
    JLOG_WARN("play", "frame %s is not in the loaded sheets", frame.c_str());
    return e2d::Sprite::create();
}

e2d::Sprite* addFrameSprite(e2d::Node* parent, const std::string& frame, float x, float y, int z) {
    e2d::Sprite* s = frameSprite(frame);
    s->setPosition(x, y);
    parent->addChild(s, z);
    return s;
}

e2d::SkeletonAnimation* preparedAnimation(const std::string& skeleton, const std::string& atlas) {
    e2d::SkeletonAnimation* anim =
        e2d::SkeletonCache::getInstance().createWithFile(skeleton, atlas);
    if (anim == nullptr) return nullptr;
    // Each page's texture is asked for here, ahead of the first draw, and the result is dropped.
    // An animation without an atlas is returned as it is.
    if (e2d::Atlas* pages = anim->getAtlas()) {
        for (std::size_t p = 0; p < pages->pageCount(); ++p)
            pages->pageTexture(static_cast<int>(p));
    }
    return anim;
}

}  // namespace play
