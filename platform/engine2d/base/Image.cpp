/*
 * Converts between PNG bytes and RGBA pixels through libpng's simplified API, and premultiplies
 * colours by alpha. Decoding reads the header, checks the size, then reads the pixels; saving
 * encodes in memory first, so a failed encode writes no file.
 */
#include "engine2d/base/Image.h"

#include <png.h>

#include <cstring>

#include "base/AtomicFile.h"
#include "base/Log.h"

namespace e2d {

bool decodePng(const std::uint8_t* data, std::size_t length, Image& out, const char* what) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (data == nullptr || length == 0 || !png_image_begin_read_from_memory(&png, data, length)) {
        JLOG_WARN("engine2d", "image %s is not a readable PNG", what);
        return false;
    }
    // Checked from the header alone, before the pixel buffer is allocated: at most 8192 x 8192 x 4
    // bytes, or 256 MiB.
    if (png.width == 0 || png.height == 0 || png.width > kMaxImageSide ||
        png.height > kMaxImageSide) {
        JLOG_WARN("engine2d", "image %s has an unsupported size %ux%u", what, png.width,
                  png.height);
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        JLOG_WARN("engine2d", "image %s is a damaged PNG: %s", what, png.message);
        png_image_free(&png);
        return false;
    }
    // out is touched only from here on, so a failed decode leaves the caller's image as it was.
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.premultiplied = false;
    out.rgba = std::move(pixels);
    return true;
}

std::vector<std::uint8_t> encodePng(const Image& image) {
    std::vector<std::uint8_t> bytes;
    // The size test also refuses BC3 images, which hold one byte per pixel, not four.
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) *
                                                  static_cast<std::size_t>(image.height) * 4u) {
        return bytes;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the bytes and
    // updates size.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) {
        return bytes;
    }
    bytes.resize(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
        bytes.clear();
        return bytes;
    }
    bytes.resize(size);
    return bytes;
}

bool savePng(const Image& image, const std::string& path) {
    const std::vector<std::uint8_t> bytes = encodePng(image);
    if (bytes.empty()) {
        JLOG_WARN("engine2d", "could not encode a PNG for %s", path.c_str());
        return false;
    }
    return vkutils::writeFileAtomic(path, bytes.data(), bytes.size());
}

void premultiplyAlpha(Image& image) {
    // A second pass would darken the colours again.
    if (image.premultiplied) return;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const unsigned a = image.rgba[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to nearest: colour 100 at alpha 254 gives 25527 / 255 = 100, where
            // plain division gives 99.
            image.rgba[i + c] = static_cast<std::uint8_t>((image.rgba[i + c] * a + 127u) / 255u);
        }
    }
    image.premultiplied = true;
}

}  // namespace e2d
