#include "engine2d/base/Bc3.h"

#include <gtest/gtest.h>

#include <array>

namespace e2d {
namespace {

using Block = std::array<std::uint8_t, 16>;

// A block from its two alpha levels, sixteen 3-bit alpha indices, two RGB565
// ends and sixteen 2-bit colour indices (pixel 0 is the top-left one).
Block makeBlock(std::uint8_t a0, std::uint8_t a1, const std::array<unsigned, 16>& alphaIdx,
                std::uint16_t c0, std::uint16_t c1, const std::array<unsigned, 16>& colourIdx) {
    Block b{};
    b[0] = a0;
    b[1] = a1;
    std::uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) bits |= std::uint64_t{alphaIdx[i]} << (3 * i);
    for (int i = 0; i < 6; ++i) b[2 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    b[8] = static_cast<std::uint8_t>(c0);
    b[9] = static_cast<std::uint8_t>(c0 >> 8);
    b[10] = static_cast<std::uint8_t>(c1);
    b[11] = static_cast<std::uint8_t>(c1 >> 8);
    std::uint32_t idx = 0;
    for (int i = 0; i < 16; ++i) idx |= std::uint32_t{colourIdx[i]} << (2 * i);
    for (int i = 0; i < 4; ++i) b[12 + i] = static_cast<std::uint8_t>(idx >> (8 * i));
    return b;
}

Image imageOf(int width, int height, const std::vector<Block>& blocks) {
    Image image;
    image.width = width;
    image.height = height;
    image.layout = PixelLayout::Bc3;
    for (const Block& b : blocks) image.rgba.insert(image.rgba.end(), b.begin(), b.end());
    return image;
}

std::array<int, 4> pixel(const Image& image, int x, int y) {
    const std::uint8_t* p =
        &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                     static_cast<std::size_t>(x)) *
                    4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(Bc3, DecodesColoursAndBothAlphaModes) {
    // Pixel i of each block uses colour index i % 4 and alpha index i % 8.
    std::array<unsigned, 16> colourIdx{};
    std::array<unsigned, 16> alphaIdx{};
    for (unsigned i = 0; i < 16; ++i) {
        colourIdx[i] = i % 4;
        alphaIdx[i] = i % 8;
    }
    // Left block: red to blue, alpha 200 > 60 (six steps between the ends).
    // Right block: white to black, alpha 0 <= 100 (four steps, then 0 and 255).
    const Image blocks = imageOf(8, 4,
                                 {makeBlock(200, 60, alphaIdx, 0xF800, 0x001F, colourIdx),
                                  makeBlock(0, 100, alphaIdx, 0xFFFF, 0x0000, colourIdx)});
    Image out;
    ASSERT_TRUE(decodeBc3(blocks, out));
    ASSERT_EQ(out.width, 8);
    ASSERT_EQ(out.height, 4);
    ASSERT_EQ(out.layout, PixelLayout::Rgba8888);
    ASSERT_EQ(out.rgba.size(), 8u * 4u * 4u);

    struct Case {
        int x, y;
        std::array<int, 4> rgba;
    };
    const Case cases[] = {
        {0, 0, {255, 0, 0, 200}},   // colour 0, alpha 0
        {1, 0, {0, 0, 255, 60}},    // colour 1, alpha 1
        {2, 0, {170, 0, 85, 180}},  // two thirds red; (6*200 + 60) / 7
        {3, 0, {85, 0, 170, 160}},  // one third red; (5*200 + 2*60) / 7
        {3, 1, {85, 0, 170, 80}},   // pixel 7: alpha index 7, (200 + 6*60) / 7
        {4, 0, {255, 255, 255, 0}},  {5, 0, {0, 0, 0, 100}},
        {6, 0, {170, 170, 170, 20}},  // (4*0 + 100) / 5
        {6, 1, {170, 170, 170, 0}},   // pixel 6 of row 1 = index 6: always 0
        {7, 1, {85, 85, 85, 255}},    // index 7: always 255
        {4, 3, {255, 255, 255, 60}},  // pixel 12: alpha index 4, 3*100 / 5
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pixel(out, c.x, c.y), c.rgba) << "pixel " << c.x << "," << c.y;
    }
}

TEST(Bc3, RefusesMalformedImages) {
    const Block solid = makeBlock(255, 255, {}, 0x07E0, 0x07E0, {});
    Image good = imageOf(4, 4, {solid});
    Image out;
    ASSERT_TRUE(decodeBc3(good, out));
    EXPECT_EQ(pixel(out, 3, 3), (std::array<int, 4>{0, 255, 0, 255}));

    Image notMultiple = imageOf(6, 4, {solid, solid});
    Image shortBytes = good;
    shortBytes.rgba.pop_back();
    Image plainPixels = good;
    plainPixels.layout = PixelLayout::Rgba8888;
    for (const Image* bad : {&notMultiple, &shortBytes, &plainPixels}) {
        EXPECT_FALSE(decodeBc3(*bad, out));
    }
    EXPECT_EQ(bc3Size(8, 12), 96u);
    EXPECT_EQ(bc3Size(6, 4), 0u);
    EXPECT_EQ(bc3Size(0, 4), 0u);
}

}  // namespace
}  // namespace e2d
