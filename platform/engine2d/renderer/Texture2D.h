// A texture: its pixel size, alpha mode and, until the render device has
// uploaded it, its decoded pixels. The device handle is the device's business
// (0 = not on the device yet); after a lost GL context the device clears the
// handles and the cache reloads the pixels from `getPath()`.
//
// Reference counted (see Ref.h); created by the TextureCache or from an Image.
// Main thread only.
#pragma once

#include <string>

#include "engine2d/base/Geometry.h"
#include "engine2d/base/Image.h"
#include "engine2d/base/Ref.h"

namespace e2d {

struct BlendFunc {
    enum class Factor : unsigned char { One, OneMinusSrcAlpha, SrcAlpha, Zero };
    Factor src = Factor::SrcAlpha;
    Factor dst = Factor::OneMinusSrcAlpha;

    constexpr bool operator==(const BlendFunc& o) const = default;
    static constexpr BlendFunc alphaPremultiplied() {
        return {Factor::One, Factor::OneMinusSrcAlpha};
    }
    static constexpr BlendFunc alphaNonPremultiplied() {
        return {Factor::SrcAlpha, Factor::OneMinusSrcAlpha};
    }
};

class Texture2D : public Ref {
  public:
    // How the device stores pixels. RGBA4444 halves the memory of small-screen
    // devices at the cost of colour depth; the source pixels stay RGBA8888.
    enum class PixelFormat : unsigned char { RGBA8888, RGBA4444 };
    // The format of textures created from now on (default RGBA8888).
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

    // Takes the pixels; null when the image is empty.
    static Texture2D* createWithImage(Image image, const std::string& path = {});

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    BlendFunc defaultBlendFunc() const {
        return premultiplied_ ? BlendFunc::alphaPremultiplied()
                              : BlendFunc::alphaNonPremultiplied();
    }
    const std::string& getPath() const { return path_; }
    PixelFormat getPixelFormat() const { return format_; }

    // Device side.
    unsigned int deviceHandle() const { return handle_; }
    void setDeviceHandle(unsigned int handle) { handle_ = handle; }
    const Image& pixels() const { return pixels_; }
    // The device calls this once the pixels are on the GPU.
    void dropPixels() { pixels_ = Image{}; }
    void setPixels(Image image) { pixels_ = std::move(image); }
    bool hasPixels() const { return !pixels_.empty(); }

  private:
    Texture2D() = default;
    ~Texture2D() override;

    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    std::string path_;
    PixelFormat format_ = PixelFormat::RGBA8888;
    Image pixels_;
    unsigned int handle_ = 0;
};

}  // namespace e2d
