// The encrypted, compressed texture container (".etex", described in
// FORMATS.md): a zlib-compressed RGBA8888, PNG or BC3 payload, encrypted with
// AES-128-CTR and authenticated with HMAC-SHA256 (encrypt-then-MAC) under keys
// derived from the 128-bit texture key. Opening checks the tag before it
// decrypts anything, so a wrong key or a damaged file fails cleanly.
//
// Free functions over caller-owned buffers; any thread (the texture loader
// opens containers on its own thread).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine2d/base/Image.h"

namespace e2d {

struct TextureKey {
    std::array<std::uint8_t, 16> bytes{};

    // 32 hexadecimal digits; nullopt for anything else.
    static std::optional<TextureKey> fromHex(std::string_view hex);
    // Four 32-bit words, word i being bytes 4i..4i+3 read big-endian.
    static TextureKey fromWords(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2,
                                std::uint32_t w3);
};

enum class TexturePayload : std::uint8_t { Rgba8888 = 1, Png = 2, Bc3 = 3 };

inline constexpr std::size_t kTextureHeaderSize = 40;
inline constexpr std::size_t kTextureTagSize = 32;

// True when the bytes start like a container (magic only; nothing is checked).
bool looksLikeTextureContainer(const std::uint8_t* data, std::size_t length);

// Seals an image as kind 1 (Rgba8888 layout) or kind 3 (Bc3 layout); the
// image's premultiplied flag is recorded. Empty on failure.
std::vector<std::uint8_t> sealTextureRgba(const Image& image, const TextureKey& key);

// Seals the bytes of a PNG file as kind 2. Empty when the bytes are not a PNG.
std::vector<std::uint8_t> sealTexturePng(const std::vector<std::uint8_t>& png,
                                         const TextureKey& key);

// Opens a container into RGBA8888 pixels, or BC3 blocks for kind 3. False (and one log line naming
// `what`) on any problem: bad header, wrong key, damaged bytes, bad payload.
[[nodiscard]] bool openTexture(const std::uint8_t* data, std::size_t length, const TextureKey& key,
                               Image& out, const char* what);

}  // namespace e2d
