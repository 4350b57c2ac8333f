// e2d-pack-texture: turns a PNG into an encrypted texture container (see
// platform/engine2d/FORMATS.md) with the build's texture key, or checks that a
// container opens with it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define STB_DXT_IMPLEMENTATION
#include <stb/stb_dxt.h>

#include "base/AtomicFile.h"
#include "engine2d/base/Bc3.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/base/Image.h"
#include "engine2d/base/TextureContainer.h"
#include "janggi/ProductKeys.h"

namespace {

// Exit status 2 marks wrong arguments, as distinct from the 1 that fail returns for a run that
// went wrong.
int usage() {
    std::fprintf(stderr,
                 "usage: e2d-pack-texture [--png | --bc3] [--straight-alpha] INPUT.png "
                 "OUTPUT.etex\n"
                 "       e2d-pack-texture --check FILE.etex\n");
    return 2;
}

// Hands back the exit status, so main can report and leave in one return statement.
int fail(const char* what, const std::string& path) {
    std::fprintf(stderr, "e2d-pack-texture: %s: %s\n", what, path.c_str());
    return 1;
}

// Premultiplied pixels as BC3 blocks. A side that is not a multiple of 4 is
// padded with transparent pixels on the right and at the bottom.
e2d::Image encodeBc3(const e2d::Image& pixels) {
    e2d::Image out;
    // Rounds up to whole 4 x 4 blocks: a 5 x 4 picture becomes 8 x 4, which is two blocks of 16
    // bytes. The result carries the padded size, not the original one.
    out.width = (pixels.width + 3) / 4 * 4;
    out.height = (pixels.height + 3) / 4 * 4;
    out.premultiplied = pixels.premultiplied;
    out.layout = e2d::PixelLayout::Bc3;
    out.rgba.resize(e2d::bc3Size(out.width, out.height));
    std::uint8_t* block = out.rgba.data();
    for (int by = 0; by < out.height; by += 4) {
        for (int bx = 0; bx < out.width; bx += 4, block += 16) {
            // The block's pixels inside the picture; the rest stays transparent.
            const auto count = static_cast<std::size_t>(std::min(4, pixels.width - bx));
            unsigned char source[64] = {};
            for (int y = 0; y < 4 && by + y < pixels.height; ++y) {
                const std::size_t first =
                    static_cast<std::size_t>(by + y) * static_cast<std::size_t>(pixels.width) +
                    static_cast<std::size_t>(bx);
                // A picture row is pixels.width long but a block row is 4 pixels, 16 bytes, so
                // rows are copied one at a time. At width 5 the second block has bx 4 and count 1,
                // and takes 4 bytes from each row.
                std::memcpy(source + y * 16, &pixels.rgba[first * 4], count * 4);
            }
            // The 1 asks stb for an alpha block ahead of the colour block, giving the 16 bytes of
            // BC3 that the loop steps by.
            stb_compress_dxt_block(block, source, 1, STB_DXT_HIGHQUAL);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bool png = false;
    bool bc3 = false;
    bool straight = false;
    bool check = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--png") {
            png = true;
        } else if (arg == "--bc3") {
            bc3 = true;
        } else if (arg == "--straight-alpha") {
            straight = true;
        } else if (arg == "--check") {
            check = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else {
            files.push_back(arg);
        }
    }
    // Both modes need the key, so it is parsed before they part.
    const auto key = e2d::TextureKey::fromHex(janggi::keys::kTextureKeyHex);
    if (!key) return fail("the build's texture key is not 32 hexadecimal digits", "");

    if (check) {
        if (files.size() != 1 || png || bc3 || straight) return usage();
        std::vector<std::uint8_t> bytes;
        if (!e2d::FileUtils::readFile(files[0], bytes)) return fail("cannot read", files[0]);
        e2d::Image image;
        if (!e2d::openTexture(bytes.data(), bytes.size(), *key, image, files[0].c_str())) {
            return fail("cannot open the container", files[0]);
        }
        // Kind and flags come straight from bytes 5 and 6 of the container, read only after
        // openTexture has accepted it.
        std::printf("%dx%d kind %d flags %d\n", image.width, image.height, bytes[5], bytes[6]);
        return 0;
    }
    // With --png the file's bytes are sealed as read, without decoding, so the options that work
    // on pixels cannot be combined with it.
    if (files.size() != 2 || (png && (straight || bc3))) return usage();

    std::vector<std::uint8_t> input;
    if (!e2d::FileUtils::readFile(files[0], input)) return fail("cannot read", files[0]);
    std::vector<std::uint8_t> sealed;
    if (png) {
        sealed = e2d::sealTexturePng(input, *key);
    } else {
        e2d::Image image;
        if (!e2d::decodePng(input.data(), input.size(), image, files[0].c_str())) {
            return fail("not a readable PNG", files[0]);
        }
        // Has to come before encodeBc3: once the pixels are compressed blocks, their colours can
        // no longer be multiplied one by one.
        if (!straight) e2d::premultiplyAlpha(image);
        sealed = e2d::sealTextureRgba(bc3 ? encodeBc3(image) : image, *key);
    }
    // An empty result means sealing failed; stopping here leaves the output path untouched.
    if (sealed.empty()) return fail("cannot seal", files[0]);
    if (!vkutils::writeFileAtomic(files[1], sealed.data(), sealed.size())) {
        return fail("cannot write", files[1]);
    }
    return 0;
}
