/*
 * Packs images into sealed texture containers and opens them again. The two public sealing
 * functions check their input and meet in seal(), which compresses, encrypts and then tags;
 * openTexture() undoes those steps in reverse, checking header fields and the tag before it
 * decrypts. Both directions get their cipher and MAC keys from deriveKeys() and share aesCtr(),
 * since decrypting is the same operation. No state is kept between calls, and a failed call gives
 * an empty vector or false, with the caller's image left as it was.
 */
#include "engine2d/base/TextureContainer.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <cstring>
#include <memory>

#include "base/Log.h"
#include "engine2d/base/Bc3.h"

namespace e2d {
namespace {

// Header bytes: magic 0..3, version 4, kind 5, flags 6, a zero byte 7, then big-endian words for
// width (8), height (12), plain length (16) and cipher length (20), and the nonce.
constexpr std::uint8_t kMagic[4] = {'N', 'F', 'T', 'X'};
constexpr std::uint8_t kVersion = 1;
constexpr std::uint8_t kFlagPremultiplied = 0x01;
// 256 MiB (268435456 bytes) before compression. The same cap holds for sealing and opening, so a
// header can't make openTexture() allocate more than this for the inflated data.
constexpr std::uint32_t kMaxPlainLength = 256u << 20;
// The nonce takes bytes 24..39 and so ends exactly at kTextureHeaderSize.
constexpr std::size_t kNonceOffset = 24;

// Separate keys for AES-128 and for HMAC-SHA256, both computed from one texture key. seal() and
// openTexture() wipe them once the last step that needs them is over.
struct DerivedKeys {
    std::uint8_t encrypt[16];
    std::uint8_t mac[32];
};

// Writes exactly 32 bytes to `out`; false when OpenSSL reports a failure, in which case `out` must
// not be used.
bool hmacSha256(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* data,
                std::size_t length, std::uint8_t out[32]) {
    unsigned int outLength = 0;
    const unsigned char* result =
        HMAC(EVP_sha256(), key, static_cast<int>(keyLength), data, length, out, &outLength);
    return result != nullptr && outLength == 32;
}

// Each key is the HMAC of a fixed label under the texture key, so neither one reveals the other.
// The labels are part of the format: changing a character makes existing containers fail their tag
// check. `sizeof - 1` keeps the terminating zero out of the hashed label.
bool deriveKeys(const TextureKey& key, DerivedKeys& keys) {
    static constexpr char kEncryptLabel[] = "NFTX encrypt";
    static constexpr char kMacLabel[] = "NFTX authenticate";
    std::uint8_t full[32];
    if (!hmacSha256(key.bytes.data(), key.bytes.size(),
                    reinterpret_cast<const std::uint8_t*>(kEncryptLabel), sizeof kEncryptLabel - 1,
                    full)) {
        return false;
    }
    // AES-128 takes only the first 16 of the 32 HMAC bytes; the full value is wiped because it
    // contains the key.
    std::memcpy(keys.encrypt, full, sizeof keys.encrypt);
    OPENSSL_cleanse(full, sizeof full);
    return hmacSha256(key.bytes.data(), key.bytes.size(),
                      reinterpret_cast<const std::uint8_t*>(kMacLabel), sizeof kMacLabel - 1,
                      keys.mac);
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// CTR mode is its own inverse: the same call encrypts and decrypts.
bool aesCtr(const DerivedKeys& keys, const std::uint8_t nonce[16], const std::uint8_t* in,
            std::size_t length, std::uint8_t* out) {
    std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ctr(), nullptr, keys.encrypt, nonce) != 1) {
        return false;
    }
    // EVP_EncryptUpdate takes its length as an int, so long input goes in pieces of at most 2^30
    // bytes. The context carries the counter from piece to piece, which makes the result the same
    // as that of a single call.
    std::size_t done = 0;
    while (done < length) {
        const std::size_t chunk = std::min<std::size_t>(length - done, 1u << 30);
        int written = 0;
        // CTR works as a stream: each call must write as many bytes as it reads, with no padding
        // and nothing left over for a final call.
        if (EVP_EncryptUpdate(ctx.get(), out + done, &written, in + done,
                              static_cast<int>(chunk)) != 1 ||
            static_cast<std::size_t>(written) != chunk) {
            return false;
        }
        done += chunk;
    }
    return true;
}

// Big-endian whatever the host: 0x00112233 is stored as 00 11 22 33.
void putU32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// Each byte is widened to 32 unsigned bits first; as a plain int, a top byte of 0x80 or more would
// be shifted into the sign bit.
std::uint32_t getU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

bool validSide(std::uint32_t side) { return side >= 1 && side <= kMaxImageSide; }

// Builds header, ciphertext and tag in one buffer. `length` counts the payload bytes before
// compression, and width and height are recorded as given, so callers must have matched them to
// the payload. Empty on any failure.
std::vector<std::uint8_t> seal(TexturePayload kind, std::uint8_t flags, std::uint32_t width,
                               std::uint32_t height, const std::uint8_t* payload,
                               std::size_t length, const TextureKey& key) {
    std::vector<std::uint8_t> out;
    if (!validSide(width) || !validSide(height) || length == 0 || length > kMaxPlainLength) {
        return out;
    }
    // compressBound gives the worst case for the buffer; compress2 then replaces compressedLength
    // with the real size, and only that many bytes are used from here on.
    uLongf compressedLength = compressBound(static_cast<uLong>(length));
    std::vector<std::uint8_t> compressed(compressedLength);
    if (compress2(compressed.data(), &compressedLength, payload, static_cast<uLong>(length),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return out;
    }
    DerivedKeys keys;
    if (!deriveKeys(key, keys)) return out;

    // With 100 compressed bytes the container has 40 + 100 + 32 = 172.
    out.resize(kTextureHeaderSize + compressedLength + kTextureTagSize);
    std::uint8_t* h = out.data();
    std::memcpy(h, kMagic, 4);
    h[4] = kVersion;
    h[5] = static_cast<std::uint8_t>(kind);
    h[6] = flags;
    h[7] = 0;
    putU32(h + 8, width);
    putU32(h + 12, height);
    putU32(h + 16, static_cast<std::uint32_t>(length));
    putU32(h + 20, static_cast<std::uint32_t>(compressedLength));
    // The order matters: the tag covers the header, with its nonce, and the ciphertext, so both
    // must be final before the HMAC runs. The nonce is drawn anew for each container because CTR
    // under a repeated key and nonce would produce the same key stream twice.
    bool ok = RAND_bytes(h + kNonceOffset, 16) == 1 &&
              aesCtr(keys, h + kNonceOffset, compressed.data(), compressedLength,
                     h + kTextureHeaderSize) &&
              hmacSha256(keys.mac, sizeof keys.mac, h, kTextureHeaderSize + compressedLength,
                         h + kTextureHeaderSize + compressedLength);
    OPENSSL_cleanse(&keys, sizeof keys);
    // A failure in any of the three steps must not hand out a partly filled buffer.
    if (!ok) out.clear();
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Two digits make a byte, high digit first: "1f" gives 1 * 16 + 15 = 31. Either case is accepted,
// but a "0x" prefix or a space is not.
std::optional<TextureKey> TextureKey::fromHex(std::string_view hex) {
    if (hex.size() != 32) return std::nullopt;
    TextureKey key;
    for (std::size_t i = 0; i < 16; ++i) {
        const int hi = hexValue(hex[2 * i]);
        const int lo = hexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        key.bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return key;
}

TextureKey TextureKey::fromWords(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2,
                                 std::uint32_t w3) {
    TextureKey key;
    putU32(key.bytes.data(), w0);
    putU32(key.bytes.data() + 4, w1);
    putU32(key.bytes.data() + 8, w2);
    putU32(key.bytes.data() + 12, w3);
    return key;
}

bool looksLikeTextureContainer(const std::uint8_t* data, std::size_t length) {
    return data != nullptr && length >= 4 && std::memcmp(data, kMagic, 4) == 0;
}

// The pixel buffer must have exactly the size its layout calls for: 5 x 3 plain pixels need 60
// bytes. For blocks bc3Size decides, and its 0 for unsuitable sides is refused too.
std::vector<std::uint8_t> sealTextureRgba(const Image& image, const TextureKey& key) {
    const bool blocks = image.layout == PixelLayout::Bc3;
    const std::size_t expected = blocks ? bc3Size(image.width, image.height)
                                        : static_cast<std::size_t>(image.width) *
                                              static_cast<std::size_t>(image.height) * 4u;
    if (image.empty() || expected == 0 || image.rgba.size() != expected) return {};
    return seal(blocks ? TexturePayload::Bc3 : TexturePayload::Rgba8888,
                image.premultiplied ? kFlagPremultiplied : 0,
                static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height),
                image.rgba.data(), image.rgba.size(), key);
}

// The decoded image only proves that the bytes are a PNG and supplies the sides for the header;
// what gets sealed is the PNG data itself, with no flag set.
std::vector<std::uint8_t> sealTexturePng(const std::vector<std::uint8_t>& png,
                                         const TextureKey& key) {
    Image decoded;
    if (!decodePng(png.data(), png.size(), decoded, "(packing)")) return {};
    return seal(TexturePayload::Png, 0, static_cast<std::uint32_t>(decoded.width),
                static_cast<std::uint32_t>(decoded.height), png.data(), png.size(), key);
}

bool openTexture(const std::uint8_t* data, std::size_t length, const TextureKey& key, Image& out,
                 const char* what) {
    // The shortest container has one byte of ciphertext: 40 + 32 + 1 = 73 bytes. Below that the
    // header reads that follow could run past the end.
    if (!looksLikeTextureContainer(data, length) ||
        length < kTextureHeaderSize + kTextureTagSize + 1) {
        JLOG_WARN("engine2d", "texture %s is not a texture container", what);
        return false;
    }
    const std::uint8_t kind = data[5];
    const std::uint8_t flags = data[6];
    const std::uint32_t width = getU32(data + 8);
    const std::uint32_t height = getU32(data + 12);
    const std::uint32_t plainLength = getU32(data + 16);
    const std::uint32_t cipherLength = getU32(data + 20);
    const bool kindOk = kind == static_cast<std::uint8_t>(TexturePayload::Rgba8888) ||
                        kind == static_cast<std::uint8_t>(TexturePayload::Png) ||
                        kind == static_cast<std::uint8_t>(TexturePayload::Bc3);
    // These fields are not authenticated yet, so they are held to strict ranges first. The exact
    // length equation also guarantees that the ciphertext and tag read below lie inside `data`,
    // with no bytes after them.
    if (data[4] != kVersion || !kindOk || (flags & ~kFlagPremultiplied) != 0 || data[7] != 0 ||
        !validSide(width) || !validSide(height) || plainLength == 0 ||
        plainLength > kMaxPlainLength || cipherLength == 0 ||
        length != kTextureHeaderSize + std::size_t{cipherLength} + kTextureTagSize) {
        JLOG_WARN("engine2d", "texture %s has a bad container header", what);
        return false;
    }
    if (kind == static_cast<std::uint8_t>(TexturePayload::Rgba8888) &&
        std::size_t{plainLength} != std::size_t{width} * height * 4u) {
        JLOG_WARN("engine2d", "texture %s: pixel count does not match its size", what);
        return false;
    }
    // bc3Size is 0 for sides that are not multiples of 4; plainLength never is.
    if (kind == static_cast<std::uint8_t>(TexturePayload::Bc3) &&
        std::size_t{plainLength} != bc3Size(static_cast<int>(width), static_cast<int>(height))) {
        JLOG_WARN("engine2d", "texture %s: block count does not match its size", what);
        return false;
    }

    DerivedKeys keys;
    if (!deriveKeys(key, keys)) return false;
    std::uint8_t tag[32];
    // Recomputes the tag over the same range seal() covered. CRYPTO_memcmp takes the same time
    // wherever the first difference is, unlike memcmp.
    const bool tagOk =
        hmacSha256(keys.mac, sizeof keys.mac, data, kTextureHeaderSize + cipherLength, tag) &&
        CRYPTO_memcmp(tag, data + kTextureHeaderSize + cipherLength, 32) == 0;
    if (!tagOk) {
        OPENSSL_cleanse(&keys, sizeof keys);
        JLOG_WARN("engine2d", "texture %s fails its check (wrong key or damaged file)", what);
        return false;
    }
    std::vector<std::uint8_t> compressed(cipherLength);
    const bool decrypted = aesCtr(keys, data + kNonceOffset, data + kTextureHeaderSize,
                                  cipherLength, compressed.data());
    OPENSSL_cleanse(&keys, sizeof keys);
    if (!decrypted) return false;

    // One spare byte detects a stream that inflates to more than announced.
    std::vector<std::uint8_t> plain(std::size_t{plainLength} + 1);
    // uncompress2 updates both lengths to what it wrote and read. With 256 bytes announced the
    // buffer holds 257, so a stream with one byte too many shows as 257 and is refused. Comparing
    // sourceLength refuses bytes left over after the end of the stream.
    uLongf plainGot = static_cast<uLongf>(plain.size());
    uLong sourceLength = cipherLength;
    const int z = uncompress2(plain.data(), &plainGot, compressed.data(), &sourceLength);
    if (z != Z_OK || plainGot != plainLength || sourceLength != cipherLength) {
        JLOG_WARN("engine2d", "texture %s has a damaged payload", what);
        return false;
    }
    plain.resize(plainLength);

    // A PNG carries its own sides, which must agree with the header. The premultiplied state then
    // comes from decodePng and not from the header flag.
    if (kind == static_cast<std::uint8_t>(TexturePayload::Png)) {
        Image decoded;
        if (!decodePng(plain.data(), plain.size(), decoded, what)) return false;
        if (decoded.width != static_cast<int>(width) ||
            decoded.height != static_cast<int>(height)) {
            JLOG_WARN("engine2d", "texture %s: PNG size differs from its header", what);
            return false;
        }
        out = std::move(decoded);
        return true;
    }
    // `out` is written only after the last check, so a failed open never leaves it half changed.
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.premultiplied = (flags & kFlagPremultiplied) != 0;
    out.layout = kind == static_cast<std::uint8_t>(TexturePayload::Bc3) ? PixelLayout::Bc3
                                                                        : PixelLayout::Rgba8888;
    out.rgba = std::move(plain);
    return true;
}

}  // namespace e2d
