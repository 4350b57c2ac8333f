/*
 * Unpacks BC3-compressed images into plain four-byte RGBA pixels. decodeBc3 checks the layout and
 * the data size against bc3Size, then walks the 4x4 blocks row by row and has decodeBlock write
 * each one straight into its place in the output.
 */
#include "engine2d/base/Bc3.h"

#include <cstring>

namespace e2d {

namespace {

struct Rgb {
    unsigned r, g, b;
};

// The top bits are repeated in the low ones so that the full range is reached: 31 becomes 248 | 7
// = 255, and 0 stays 0.
Rgb from565(unsigned c) {
    const unsigned r = (c >> 11) & 31u;
    const unsigned g = (c >> 5) & 63u;
    const unsigned b = c & 31u;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

// One 16-byte block: 8 bytes of alpha (two levels and 3-bit indices), then 8 of
// colour (two RGB565 ends and 2-bit indices, always in four-colour mode).
void decodeBlock(const std::uint8_t* block, std::uint8_t* out, std::size_t stride) {
    unsigned alpha[8];
    alpha[0] = block[0];
    alpha[1] = block[1];
    if (alpha[0] > alpha[1]) {
        // Six levels in between, rounded down: ends 200 and 60 give (6 * 200 + 60) / 7 = 180 for
        // index 2.
        for (unsigned i = 1; i < 7; ++i) alpha[i + 1] = ((7 - i) * alpha[0] + i * alpha[1]) / 7;
    } else {
        for (unsigned i = 1; i < 5; ++i) alpha[i + 1] = ((5 - i) * alpha[0] + i * alpha[1]) / 5;
        alpha[6] = 0;
        alpha[7] = 255;
    }
    // Sixteen 3-bit indices fill 48 bits, too many for a 32-bit value.
    std::uint64_t alphaBits = 0;
    for (int i = 0; i < 6; ++i) alphaBits |= std::uint64_t{block[2 + i]} << (8 * i);

    const Rgb c0 = from565(block[8] | (unsigned{block[9]} << 8));
    const Rgb c1 = from565(block[10] | (unsigned{block[11]} << 8));
    const Rgb colour[4] = {c0,
                           c1,
                           {(2 * c0.r + c1.r) / 3, (2 * c0.g + c1.g) / 3, (2 * c0.b + c1.b) / 3},
                           {(c0.r + 2 * c1.r) / 3, (c0.g + 2 * c1.g) / 3, (c0.b + 2 * c1.b) / 3}};
    std::uint32_t colourBits = 0;
    for (int i = 0; i < 4; ++i) colourBits |= std::uint32_t{block[12 + i]} << (8 * i);

    // Pixels run left to right, then down: pixel 5 is row 1, column 1, with its colour index at
    // bit 10 and its alpha index at bit 15.
    for (int i = 0; i < 16; ++i) {
        std::uint8_t* px =
            out + static_cast<std::size_t>(i / 4) * stride + static_cast<std::size_t>(i % 4) * 4;
        const Rgb& c = colour[(colourBits >> (2 * i)) & 3u];
        px[0] = static_cast<std::uint8_t>(c.r);
        px[1] = static_cast<std::uint8_t>(c.g);
        px[2] = static_cast<std::uint8_t>(c.b);
        px[3] = static_cast<std::uint8_t>(alpha[(alphaBits >> (3 * i)) & 7u]);
    }
}

}  // namespace

std::size_t bc3Size(int width, int height) {
    if (width <= 0 || height <= 0 || width % 4 != 0 || height % 4 != 0) return 0;
    // 16 bytes for 16 pixels make one byte a pixel: 8x4 is two blocks, 32 bytes.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

bool decodeBc3(const Image& blocks, Image& out) {
    const std::size_t size = bc3Size(blocks.width, blocks.height);
    if (blocks.layout != PixelLayout::Bc3 || size == 0 || blocks.rgba.size() != size) return false;
    // Built apart from out, which stays untouched on failure and may even be the same object as
    // blocks.
    Image image;
    image.width = blocks.width;
    image.height = blocks.height;
    image.premultiplied = blocks.premultiplied;
    image.rgba.resize(size * 4);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    const std::uint8_t* block = blocks.rgba.data();
    for (int by = 0; by < image.height; by += 4) {
        for (int bx = 0; bx < image.width; bx += 4, block += 16) {
            decodeBlock(block,
                        &image.rgba[static_cast<std::size_t>(by) * stride +
                                    static_cast<std::size_t>(bx) * 4],
                        stride);
        }
    }
    out = std::move(image);
    return true;
}

}  // namespace e2d
