// The encrypted texture container (".etex"): any bytes open or are refused
// without a crash. The tag is checked before anything is decrypted, so the
// payload readers are reached another way: bytes that start like a PNG are
// sealed under the key and opened, which decodes them as the PNG payload.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine2d/base/TextureContainer.h"
#include "fuzz/QuietLog.h"
#include "janggi/ProductKeys.h"

namespace {
e2d::TextureKey g_key;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto key = e2d::TextureKey::fromHex(janggi::keys::kTextureKeyHex);
    if (!key) __builtin_trap();
    g_key = *key;
    return fuzzQuietLog();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    e2d::Image image;
    (void)e2d::openTexture(data, size, g_key, image, "fuzz");
    static constexpr std::uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::equal(kPngMagic, kPngMagic + 8, data)) {
        const std::vector<std::uint8_t> png(data, data + size);
        const auto sealed = e2d::sealTexturePng(png, g_key);
        e2d::Image decoded;
        if (!sealed.empty())
            (void)e2d::openTexture(sealed.data(), sealed.size(), g_key, decoded, "fuzz png");
    }
    return 0;
}
