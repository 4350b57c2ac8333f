/*
 * Tests sealing and opening as a pair: each payload kind must come back with the same bytes, sides
 * and flags, and altered, cut or extended containers must be refused. Images come from makeImage()
 * and the key from productKey(), so most cases differ only in what they do to the sealed bytes
 * between the two calls. Some depend on header offsets and have to change along with the format.
 */
#include "engine2d/base/TextureContainer.h"

#include <gtest/gtest.h>

#include "janggi/ProductKeys.h"

namespace e2d {
namespace {

// Fills the bytes with 3, 10, 17, 24 and so on, wrapping at 256 (index 36 gives 255, index 37
// gives 6), so that shifted or swapped bytes show up in a comparison.
Image makeImage(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < image.rgba.size(); ++i) {
        image.rgba[i] = static_cast<std::uint8_t>(i * 7u + 3u);
    }
    return image;
}

// Uses EXPECT and a fallback value because the ASSERT macros return without a value and can't be
// used in a function that returns one.
TextureKey productKey() {
    auto key = TextureKey::fromHex(janggi::keys::kTextureKeyHex);
    EXPECT_TRUE(key.has_value());
    return key.value_or(TextureKey{});
}

// Both constructors must give the same byte order. The refused strings cover a wrong length and a
// character that is no hex digit.
TEST(TextureKey, HexAndWordsAgree) {
    auto fromHex = TextureKey::fromHex("00112233445566778899aabbccddeeff");
    ASSERT_TRUE(fromHex);
    const TextureKey fromWords =
        TextureKey::fromWords(0x00112233u, 0x44556677u, 0x8899aabbu, 0xccddeeffu);
    EXPECT_EQ(fromHex->bytes, fromWords.bytes);
    EXPECT_FALSE(TextureKey::fromHex("0011"));
    EXPECT_FALSE(TextureKey::fromHex("zz112233445566778899aabbccddeeff"));
}

// Sides of 5 and 3 are fine for plain pixels, which have no multiple-of-4 rule.
TEST(TextureContainer, RgbaRoundTripKeepsPixelsAndFlag) {
    Image image = makeImage(5, 3);
    image.premultiplied = true;
    const std::vector<std::uint8_t> sealed = sealTextureRgba(image, productKey());
    ASSERT_FALSE(sealed.empty());
    EXPECT_TRUE(looksLikeTextureContainer(sealed.data(), sealed.size()));

    Image opened;
    ASSERT_TRUE(openTexture(sealed.data(), sealed.size(), productKey(), opened, "test"));
    EXPECT_EQ(opened.width, 5);
    EXPECT_EQ(opened.height, 3);
    EXPECT_TRUE(opened.premultiplied);
    EXPECT_EQ(opened.rgba, image.rgba);
}

// The pixels pass through PNG encoding, sealing, opening and decoding; the comparison is exact
// because PNG is lossless.
TEST(TextureContainer, PngPayloadRoundTrip) {
    const Image image = makeImage(4, 6);
    const std::vector<std::uint8_t> png = encodePng(image);
    ASSERT_FALSE(png.empty());
    const std::vector<std::uint8_t> sealed = sealTexturePng(png, productKey());
    ASSERT_FALSE(sealed.empty());
    Image opened;
    ASSERT_TRUE(openTexture(sealed.data(), sealed.size(), productKey(), opened, "test"));
    EXPECT_EQ(opened.width, 4);
    EXPECT_EQ(opened.height, 6);
    EXPECT_FALSE(opened.premultiplied);
    EXPECT_EQ(opened.rgba, image.rgba);
}

// Holds because seal() draws a fresh random nonce, which changes the ciphertext and the tag even
// for equal input and key.
TEST(TextureContainer, SameImageSealsDifferentlyEachTime) {
    const Image image = makeImage(2, 2);
    EXPECT_NE(sealTextureRgba(image, productKey()), sealTextureRgba(image, productKey()));
}

TEST(TextureContainer, WrongKeyFailsCleanly) {
    const std::vector<std::uint8_t> sealed = sealTextureRgba(makeImage(3, 3), productKey());
    TextureKey other = productKey();
    // One flipped key bit changes both derived keys, so the tag check fails and `opened` must stay
    // empty.
    other.bytes[15] ^= 1;
    Image opened;
    EXPECT_FALSE(openTexture(sealed.data(), sealed.size(), other, opened, "test"));
    EXPECT_TRUE(opened.empty());
}

TEST(TextureContainer, EveryDamageIsRefused) {
    const std::vector<std::uint8_t> sealed = sealTextureRgba(makeImage(8, 8), productKey());
    ASSERT_GT(sealed.size(), kTextureHeaderSize + kTextureTagSize);
    struct Case {
        const char* name;
        std::size_t offset;
    };
    // Offsets 11, 19 and 23 are the low bytes of their big-endian words. Header damage down to the
    // cipher length is already caught by the field checks: flipping 0x40 turns width 8 into 72,
    // which no longer fits 256 bytes of pixels. Nonce, ciphertext and tag damage can only be
    // caught by the tag comparison.
    const Case cases[] = {
        {"magic", 0},
        {"version", 4},
        {"kind", 5},
        {"flags", 6},
        {"width", 11},
        {"plain length", 19},
        {"cipher length", 23},
        {"nonce", 30},
        {"ciphertext", kTextureHeaderSize + 2},
        {"tag", sealed.size() - 1},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> damaged = sealed;
        damaged[c.offset] ^= 0x40;
        Image opened;
        EXPECT_FALSE(openTexture(damaged.data(), damaged.size(), productKey(), opened, "test"))
            << c.name;
    }
    // Nothing at all, less than the magic, a bare header, and a container one byte short.
    for (std::size_t length :
         {std::size_t{0}, std::size_t{3}, kTextureHeaderSize, sealed.size() - 1}) {
        Image opened;
        EXPECT_FALSE(openTexture(sealed.data(), length, productKey(), opened, "test")) << length;
    }
    std::vector<std::uint8_t> longer = sealed;
    longer.push_back(0);
    Image opened;
    EXPECT_FALSE(openTexture(longer.data(), longer.size(), productKey(), opened, "test"));
}

// BC3 stores each 4 x 4 square in 16 bytes, so 8 x 4 makes two blocks, 32 bytes in all.
TEST(TextureContainer, BlockPayloadRoundTripAndItsSizeChecks) {
    Image blocks;
    blocks.width = 8;
    blocks.height = 4;
    blocks.premultiplied = true;
    blocks.layout = PixelLayout::Bc3;
    for (std::uint8_t i = 0; i < 32; ++i) blocks.rgba.push_back(static_cast<std::uint8_t>(i * 11u));
    const std::vector<std::uint8_t> sealed = sealTextureRgba(blocks, productKey());
    ASSERT_FALSE(sealed.empty());
    EXPECT_EQ(sealed[5], 3);
    Image opened;
    ASSERT_TRUE(openTexture(sealed.data(), sealed.size(), productKey(), opened, "test"));
    EXPECT_EQ(opened.layout, PixelLayout::Bc3);
    EXPECT_TRUE(opened.premultiplied);
    EXPECT_EQ(opened.width, 8);
    EXPECT_EQ(opened.rgba, blocks.rgba);

    // Blocks need sides that are multiples of 4 and one byte a pixel.
    Image ragged = blocks;
    ragged.width = 6;
    EXPECT_TRUE(sealTextureRgba(ragged, productKey()).empty());
    // A header that calls 8 x 4 plain pixels (128 bytes) blocks is refused
    // before anything is decrypted.
    std::vector<std::uint8_t> relabelled = sealTextureRgba(makeImage(8, 4), productKey());
    ASSERT_FALSE(relabelled.empty());
    relabelled[5] = 3;
    EXPECT_FALSE(openTexture(relabelled.data(), relabelled.size(), productKey(), opened, "test"));
}

// 63 bytes where 4 x 4 pixels need 64, and three bytes that are no PNG.
TEST(TextureContainer, RefusesImagesWithWrongPixelCount) {
    Image image = makeImage(4, 4);
    image.rgba.pop_back();
    EXPECT_TRUE(sealTextureRgba(image, productKey()).empty());
    EXPECT_TRUE(sealTexturePng({1, 2, 3}, productKey()).empty());
}

}  // namespace
}  // namespace e2d
