// Decoded images: RGBA8888 pixels in memory, rows top to bottom (or, for sheet
// textures, BC3 blocks the GPU samples directly), and the PNG reading and
// writing the engine needs (sprite textures, screenshots). Plain value type;
// any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace e2d {

// How an image's bytes are laid out.
//   Rgba8888: width * height * 4 bytes, rows top to bottom.
//   Bc3: BC3 (DXT5) blocks of 4 x 4 pixels, 16 bytes each, block rows top to
//        bottom; width and height are multiples of 4, so width * height bytes.
enum class PixelLayout : std::uint8_t { Rgba8888, Bc3 };

struct Image {
    int width = 0;
    int height = 0;
    bool premultiplied = false;
    PixelLayout layout = PixelLayout::Rgba8888;
    std::vector<std::uint8_t> rgba;  // the bytes, as `layout` says

    bool empty() const { return width <= 0 || height <= 0; }
};

// Largest side the engine accepts for any image.
inline constexpr int kMaxImageSide = 8192;

// Decodes a PNG held in memory into RGBA8888. False (and one log line naming
// `what`) when the bytes are not a PNG of an accepted size.
[[nodiscard]] bool decodePng(const std::uint8_t* data, std::size_t length, Image& out,
                             const char* what);

// Encodes RGBA8888 pixels as a PNG. Empty on failure.
std::vector<std::uint8_t> encodePng(const Image& image);

// Writes the image as a PNG file, atomically.
[[nodiscard]] bool savePng(const Image& image, const std::string& path);

// Multiplies the colour channels by alpha in place and sets the flag.
void premultiplyAlpha(Image& image);

}  // namespace e2d
