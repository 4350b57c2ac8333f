/*
 * Draws one rectangle of a texture as a grid of up to nine quads. The factories resolve a frame or
 * an image file to a texture and hand it to initWithTexture, which retains it and fills the fields
 * that draw reads. The grid is worked out again from the content size and cap insets at every
 * draw, so a change to either shows at the next one without any rebuild.
 */
#include "engine2d/widgets/Scale9Sprite.h"

#include <algorithm>

#include "base/Log.h"
#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/renderer/ShaderCache.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/SpriteFrame.h"
#include "engine2d/scene/SpriteFrameCache.h"

namespace e2d {

Scale9Sprite::~Scale9Sprite() {
    // Null when initWithTexture refused its input, because it retains only after its checks. The
    // factories can therefore delete a half-made sprite without an extra release.
    if (texture_ != nullptr) texture_->release();
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                      const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (frame == nullptr) {
        JLOG_WARN("widgets", "nine-slice frame %s is not loaded", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (frame == nullptr || frame->getTexture() == nullptr) return nullptr;
    auto* sprite = new Scale9Sprite();
    // On failure the sprite is deleted directly, since it joins the autorelease pool only once it
    // is complete.
    if (!sprite->init() || !sprite->initWithTexture(frame->getTexture(), frame->getRect(),
                                                    frame->isRotated(), capInsets)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect,
                                   const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (texture == nullptr) return nullptr;
    const Rect whole(0, 0, static_cast<float>(texture->getPixelsWide()),
                     static_cast<float>(texture->getPixelsHigh()));
    auto* sprite = new Scale9Sprite();
    // Only the width decides between the two: a width of 0 takes the whole image, while a positive
    // width with a height of 0 is passed on and refused, giving null.
    if (!sprite->init() ||
        !sprite->initWithTexture(texture, rect.size.width > 0 ? rect : whole, false, capInsets)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                   const Rect& capInsets) {
    if (texture == nullptr || rect.size.width <= 0 || rect.size.height <= 0) return false;
    texture->retain();
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    // A frame's rectangle is its upright size; only the stored pixels turn.
    imageSize_ = rect.size;
    capInsets_ = capInsets;
    blend_ = texture->defaultBlendFunc();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(imageSize_);
    return true;
}

void Scale9Sprite::draw(RenderQueue& queue, const AffineTransform& transform) {
    const std::uint8_t alpha = getDisplayedOpacity();
    if (texture_ == nullptr || alpha == 0) return;
    const float W = imageSize_.width;
    const float H = imageSize_.height;
    Rect centre = capInsets_;
    // All four values must be zero or less to mean the middle third. An inset with just an origin
    // counts as given and leaves a centre of no size.
    if (centre.size.width <= 0 && centre.size.height <= 0 && centre.origin.x <= 0 &&
        centre.origin.y <= 0) {
        centre = Rect(W / 3, H / 3, W / 3, H / 3);
    }
    // The left and top caps are limited first, and the opposite caps get at most what remains, so
    // the cuts never cross. An image 40 wide with a centre at x 5 and width 20 gives left 5 and
    // right 40 - 25 = 15.
    const float left = std::clamp(centre.origin.x, 0.0f, W);
    const float top = std::clamp(centre.origin.y, 0.0f, H);
    const float right = std::clamp(W - centre.getMaxX(), 0.0f, W - left);
    const float bottom = std::clamp(H - centre.getMaxY(), 0.0f, H - top);

    const Size size = getContentSize();
    // Caps shrink together when the content is smaller than both.
    const float kx =
        left + right > size.width && left + right > 0 ? size.width / (left + right) : 1.0f;
    const float ky =
        top + bottom > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1.0f;
    // Node-space edges (y up) and image-space edges (y down) of the grid.
    const float xs[4] = {0, left * kx, size.width - right * kx, size.width};
    const float ys[4] = {size.height, size.height - top * ky, bottom * ky, 0};
    // The image cuts use the unscaled caps, so a shrunken cap still shows its whole piece of the
    // image. With caps of 10 and 10 in a content width of 10, kx is 0.5 and xs becomes 0, 5, 5,
    // 10.
    const float ix[4] = {0, left, W - right, W};
    const float iy[4] = {0, top, H - bottom, H};

    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    // Image point to texture coordinates; a rotated frame is stored turned
    // clockwise, so the image's left edge is the stored top.
    auto uv = [&](float x, float y) {
        // The axes swap, and y runs backwards along u. For a 20 x 10 image stored at (0, 0) in a
        // 10 x 20 texture, image point (0, 0) gives u = 10 / 10 = 1 and v = 0.
        if (rotated_) return Vec2((rect_.origin.x + H - y) / tw, (rect_.origin.y + x) / th);
        return Vec2((rect_.origin.x + x) / tw, (rect_.origin.y + y) / th);
    };

    Color3B c = getDisplayedColor();
    // Premultiplied texels already carry their alpha, so the tint must be scaled by the node's
    // alpha too, or a fading sprite would stay too bright. For example, 200 at alpha 128 becomes
    // 100, rounded down.
    if (texture_->hasPremultipliedAlpha()) {
        c.r = static_cast<std::uint8_t>(c.r * alpha / 255);
        c.g = static_cast<std::uint8_t>(c.g * alpha / 255);
        c.b = static_cast<std::uint8_t>(c.b * alpha / 255);
    }
    GLProgram* program = ShaderCache::getInstance().getDefaultProgram();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float x0 = xs[col], x1 = xs[col + 1];
            const float yTop = ys[row], yBottom = ys[row + 1];
            // Drops the cells that have no area, such as the middle column once the caps fill the
            // width.
            if (x1 - x0 <= 0.0f || yTop - yBottom <= 0.0f) continue;
            const Vec2 p[4] = {transform.apply({x0, yBottom}), transform.apply({x1, yBottom}),
                               transform.apply({x0, yTop}), transform.apply({x1, yTop})};
            // Same corner order as p: bottom left, bottom right, top left, top right. Row + 1 is
            // the lower edge in both spaces, as ys falls while iy grows.
            const Vec2 t[4] = {uv(ix[col], iy[row + 1]), uv(ix[col + 1], iy[row + 1]),
                               uv(ix[col], iy[row]), uv(ix[col + 1], iy[row])};
            Vertex quad[4];
            for (int i = 0; i < 4; ++i) {
                quad[i] = Vertex{p[i].x, p[i].y, c.r, c.g, c.b, alpha, t[i].x, t[i].y};
            }
            queue.addQuad(texture_, program, blend_, quad);
        }
    }
}

}  // namespace e2d
