/*
 * Creates an animation through the shared cache and touches its atlas pages up front.
 */
#include "play/PreparedAnimation.h"

#include "engine2d/spine/SkeletonAnimation.h"
#include "engine2d/spine/SkeletonCache.h"
#include "engine2d/spine/SkeletonData.h"

namespace play {

e2d::SkeletonAnimation* preparedAnimation(const std::string& skeleton, const std::string& atlas) {
    e2d::SkeletonAnimation* anim =
        e2d::SkeletonCache::getInstance().createWithFile(skeleton, atlas);
    if (anim == nullptr) return nullptr;
    if (e2d::Atlas* pages = anim->getAtlas()) {
        // The returned textures are dropped on purpose: the call is made for its effect of loading
        // the page.
        for (std::size_t p = 0; p < pages->pageCount(); ++p)
            pages->pageTexture(static_cast<int>(p));
    }
    return anim;
}

}  // namespace play
