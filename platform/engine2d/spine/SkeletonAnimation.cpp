/*
 * Binds shared skeleton and atlas data to a scene node. The create functions hand out only nodes
 * whose pose and tracks exist, so the other methods use them unchecked. While the node is entered,
 * the scheduler's update leads to advance, which moves time and rewrites the pose; draw then only
 * reads that pose and turns each visible slot into one quad.
 */
#include "engine2d/spine/SkeletonAnimation.h"

#include <algorithm>

#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/renderer/ShaderCache.h"
#include "engine2d/renderer/Texture2D.h"

namespace e2d {

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& skeletonFile,
                                                     const std::string& atlasFile, float scale) {
    Atlas* atlas = Atlas::createWithFile(atlasFile);
    // The skeleton file is not read when the atlas has failed.
    SkeletonData* data =
        atlas != nullptr ? SkeletonData::createWithFile(skeletonFile, scale) : nullptr;
    return data != nullptr ? createWithData(data, atlas) : nullptr;
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data, Atlas* atlas) {
    if (data == nullptr || atlas == nullptr) return nullptr;
    auto* node = new SkeletonAnimation();
    // Deleting here is fine before the data is set, as the destructor checks both pointers for
    // null.
    if (!node->init() || !node->initWithData(data, atlas)) {
        delete node;
        return nullptr;
    }
    // The caller gets no reference of its own: it must add the node to a parent or retain it.
    node->autorelease();
    return node;
}

bool SkeletonAnimation::initWithData(SkeletonData* data, Atlas* atlas) {
    // The node's own references let it outlive whoever loaded the data.
    data->retain();
    atlas->retain();
    data_ = data;
    atlas_ = atlas;
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    return true;
}

SkeletonAnimation::~SkeletonAnimation() {
    // The state points into the data without retaining it, so it goes before the data is released.
    state_.reset();
    skeleton_.reset();
    if (atlas_ != nullptr) atlas_->release();
    if (data_ != nullptr) data_->release();
}

bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    if (!state_->setAnimation(track, name, loop)) return false;
    // Shows the first frame at once, without waiting for the next update.
    state_->apply(*skeleton_);
    return true;
}

bool SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return state_->addAnimation(track, name, loop, delay);
}

void SkeletonAnimation::setToSetupPose() {
    state_->clearTracks();
    skeleton_->setToSetupPose();
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::advance(float dt) {
    // A time scale of zero or less freezes the tracks, since the state ignores such steps. The
    // pose is still rewritten, so bone values set by hand last only until the next advance.
    state_->update(dt * timeScale_);
    state_->apply(*skeleton_);
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::onExit() {
    // Mirrors onEnter: updates stop before the base class leaves.
    unscheduleUpdate();
    Node::onExit();
}

void SkeletonAnimation::update(float dt) { advance(dt); }

void SkeletonAnimation::draw(RenderQueue& queue, const AffineTransform& transform) {
    const std::uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    const Color3B tint = getDisplayedColor();
    GLProgram* program = ShaderCache::getInstance().getDefaultProgram();
    for (std::size_t s = 0; s < skeleton_->slots().size(); ++s) {
        const RegionAttachment* attachment = skeleton_->attachmentOf(s);
        // A slot with nothing to show, or whose region or page is not available, is skipped alone;
        // the others still draw.
        if (attachment == nullptr) continue;
        const AtlasRegion* region = atlas_->findRegion(attachment->region);
        if (region == nullptr) continue;
        Texture2D* texture = atlas_->pageTexture(region->page);
        if (texture == nullptr) continue;
        const Size page = atlas_->pageSize(region->page);
        if (page.width <= 0 || page.height <= 0) continue;
        Vec2 corners[4];
        if (!skeleton_->attachmentCorners(s, corners)) continue;

        const Color4F8& c = skeleton_->slots()[s].color;
        // On a scale of 0 to 255: a slot alpha of 0.5 on an opaque node gives 127.5. Below 0.5 the
        // quad would be invisible and is dropped.
        const float alpha = std::clamp(c.a, 0.0f, 1.0f) * static_cast<float>(opacity);
        if (alpha < 0.5f) continue;
        // Premultiplied textures need the vertex colour multiplied by alpha too: at 127.5 full red
        // becomes 127, while for straight alpha it stays 255.
        const float k = texture->hasPremultipliedAlpha() ? alpha / 255.0f : 1.0f;
        auto channel = [k](float v, std::uint8_t t) {
            return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * static_cast<float>(t) * k);
        };
        const std::uint8_t r = channel(c.r, tint.r), g = channel(c.g, tint.g),
                           b = channel(c.b, tint.b), a = static_cast<std::uint8_t>(alpha);
        const float u0 = region->rect.getMinX() / page.width;
        const float u1 = region->rect.getMaxX() / page.width;
        const float v0 = region->rect.getMinY() / page.height;  // top
        const float v1 = region->rect.getMaxY() / page.height;  // bottom
        // Corners start at the bottom left with y up, but v grows downwards on the page, so the
        // lower corners take v1. A region 40 wide at the left edge of a 64 wide page has u from 0
        // to 0.625.
        const Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
        Vertex quad[4];
        for (int i = 0; i < 4; ++i) {
            // From skeleton space through the node's transform; the bones' transforms are already
            // in the corners.
            const Vec2 p = transform.apply(corners[i]);
            quad[i] = Vertex{p.x, p.y, r, g, b, a, uv[i].x, uv[i].y};
        }
        queue.addQuad(texture, program, texture->defaultBlendFunc(), quad);
    }
}

}  // namespace e2d
