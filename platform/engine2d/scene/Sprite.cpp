/*
 * Creates textured quad nodes and turns their state into vertices. The factories lead to
 * `initWithTexture`, which sets the texture and then the rectangle; a sprite frame is applied on
 * top of that. The setters keep the texture, rectangle, blend function and quad origin that `draw`
 * reads each time. Order matters between them: a new texture resets the blend function, and a new
 * rectangle clears the trim offset.
 */
#include "engine2d/scene/Sprite.h"

#include <utility>

#include "base/Log.h"
#include "engine2d/renderer/GLProgram.h"
#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/renderer/ShaderCache.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/SpriteFrame.h"
#include "engine2d/scene/SpriteFrameCache.h"

namespace e2d {
namespace {

// A failed init releases the only reference, and the destructor then gives back any texture
// already retained.
Sprite* finish(Sprite* sprite, bool ok) {
    if (!ok) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Rect wholeTexture(const Texture2D* texture) {
    return Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                static_cast<float>(texture->getPixelsHigh()));
}

}  // namespace

Sprite::~Sprite() {
    if (texture_ != nullptr) texture_->release();
    if (program_ != nullptr) program_->release();
}

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return finish(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (texture == nullptr) return nullptr;
    return createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (texture == nullptr) return nullptr;
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // Checked here because `wholeTexture` reads the texture's size before the other overload can
    // test for null.
    if (texture == nullptr) return nullptr;
    return createWithTexture(texture, wholeTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (texture == nullptr) return nullptr;
    auto* sprite = new Sprite();
    return finish(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) return nullptr;
    auto* sprite = new Sprite();
    return finish(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (frame == nullptr) {
        JLOG_WARN("engine2d", "sprite frame %s is not loaded", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

// The empty rectangle gives a content size of zero, and `draw` returns early while there is no
// texture.
bool Sprite::init() { return initWithTexture(nullptr, Rect(), false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // Sets the rectangle a second time, now with the frame's untrimmed size and offset, which
    // `initWithTexture` does not take.
    setSpriteFrame(frame);
    return true;
}

// Setting the current texture again changes nothing, but a different one replaces any blend
// function set before. Call `setBlendFunc` after this, not before.
void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    if (texture != nullptr) texture->retain();
    if (texture_ != nullptr) texture_->release();
    texture_ = texture;
    blend_ = texture != nullptr ? texture->defaultBlendFunc() : BlendFunc::alphaPremultiplied();
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// `rect.size` is the upright size even when `rotated` is set; `draw` swaps the sides for the
// stored image. The quad is centred in the untrimmed area: a 60x40 rectangle in 100x80 starts at
// (20, 20).
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    offset_ = Vec2();
    setContentSize(untrimmedSize);
    quadOrigin_ = Vec2((untrimmedSize.width - rect.size.width) / 2.0f,
                       (untrimmedSize.height - rect.size.height) / 2.0f);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) return;
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Must follow `setTextureRect`, which clears the offset and recentres the quad. An offset of
    // (5, -3) moves an origin of (20, 20) to (25, 17).
    offset_ = frame->getOffset();
    quadOrigin_ = quadOrigin_ + offset_;
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (frame == nullptr) {
        JLOG_WARN("engine2d", "sprite frame %s is not loaded", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// Returns null for a sprite without a texture; otherwise the frame is autoreleased, so retain it
// to keep it.
SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::createWithTexture(texture_, rect_, rotated_, offset_, getContentSize());
}

// Compares texture and rectangle only; rotation, offset and original size play no part.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame != nullptr && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

// Null is stored as it is, and `getGLProgram` then falls back to the shared default, which the
// sprite does not retain.
void Sprite::setGLProgram(GLProgram* program) {
    if (program == program_) return;
    if (program != nullptr) program->retain();
    if (program_ != nullptr) program_->release();
    program_ = program;
}

GLProgram* Sprite::getGLProgram() const {
    return program_ != nullptr ? program_ : ShaderCache::getInstance().getDefaultProgram();
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& transform) {
    if (texture_ == nullptr || rect_.size.width <= 0.0f || rect_.size.height <= 0.0f) return;
    const std::uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0) return;

    // The quad covers the trimmed rectangle, not the whole content size, so trimmed margins are
    // left undrawn.
    const float x0 = quadOrigin_.x;
    const float y0 = quadOrigin_.y;
    const float x1 = x0 + rect_.size.width;
    const float y1 = y0 + rect_.size.height;
    const Vec2 corners[4] = {transform.apply({x0, y0}), transform.apply({x1, y0}),
                             transform.apply({x0, y1}), transform.apply({x1, y1})};

    // Texture coordinates: rows are uploaded top first, so v grows downwards.
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    // A rotated frame lies on its side in the texture: an upright 60x40 image takes up 40x60
    // pixels there. At origin (10, 20) in a 200x200 texture, u runs from 0.05 to 0.25 and v from
    // 0.1 to 0.4.
    const float stored_w = rotated_ ? rect_.size.height : rect_.size.width;
    const float stored_h = rotated_ ? rect_.size.width : rect_.size.height;
    const float left = rect_.origin.x / tw;
    const float right = (rect_.origin.x + stored_w) / tw;
    const float top = rect_.origin.y / th;
    const float bottom = (rect_.origin.y + stored_h) / th;
    // Corners in order bottom-left, bottom-right, top-left, top-right.
    Vec2 uv[4];
    if (rotated_) {
        // Stored turned clockwise: the image's left edge is the stored top.
        uv[0] = {left, top};
        uv[1] = {left, bottom};
        uv[2] = {right, top};
        uv[3] = {right, bottom};
    } else {
        uv[0] = {left, bottom};
        uv[1] = {right, bottom};
        uv[2] = {left, top};
        uv[3] = {right, top};
    }
    // The flips swap texture coordinates after rotation is settled, so they work along the
    // displayed axes for rotated frames too. The quad itself stays where it is, and both flips
    // together turn the image by 180 degrees.
    if (flipX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY_) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }

    Color3B c = getDisplayedColor();
    // A premultiplied texture needs its tint scaled by alpha as well: a channel of 100 at alpha 51
    // becomes 20. For other textures the colour stays unscaled and alpha travels only in its own
    // channel.
    if (texture_->hasPremultipliedAlpha()) {
        c.r = static_cast<std::uint8_t>(c.r * alpha / 255);
        c.g = static_cast<std::uint8_t>(c.g * alpha / 255);
        c.b = static_cast<std::uint8_t>(c.b * alpha / 255);
    }
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        // `corners` and `uv` share one order, so index i must mean the same corner in both.
        quad[i] = Vertex{corners[i].x, corners[i].y, c.r, c.g, c.b, alpha, uv[i].x, uv[i].y};
    }
    queue.addQuad(texture_, getGLProgram(), blend_, quad);
}

}  // namespace e2d
