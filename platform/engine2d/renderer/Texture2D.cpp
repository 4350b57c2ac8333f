/*
 * Creates textures from decoded images and gives their device handle back on destruction. A new
 * texture is autoreleased, so whoever wants to keep it must retain it.
 */
#include "engine2d/renderer/Texture2D.h"

#include "engine2d/renderer/RenderDevice.h"

namespace e2d {
namespace {

Texture2D::PixelFormat& defaultFormat() {
    static Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888;
    return format;
}

}  // namespace

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { defaultFormat() = format; }

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return defaultFormat(); }

Texture2D* Texture2D::createWithImage(Image image, const std::string& path) {
    if (image.empty()) return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = image.width;
    texture->height_ = image.height;
    texture->premultiplied_ = image.premultiplied;
    texture->path_ = path;
    // Fixed at creation: a later change of the default leaves this texture as it is.
    texture->format_ = defaultFormat();
    texture->pixels_ = std::move(image);
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    if (handle_ != 0) RenderDevice::releaseTextureHandle(handle_);
}

}  // namespace e2d
