#include "persistence/Base64.h"

#include <openssl/evp.h>

namespace {

bool inAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// OpenSSL's block codec works on whole groups and ints; larger inputs are done
// in slices that keep both well inside its limits.
constexpr std::size_t kSliceBytes = 3u << 20;  // a multiple of 3
constexpr std::size_t kSliceChars = 4u << 20;  // a multiple of 4

}  // namespace

std::string base64_encode(const unsigned char* bytes, std::size_t length) {
    std::string text;
    if (bytes == nullptr || length == 0) return text;
    text.resize((length + 2) / 3 * 4 + 1);
    std::size_t written = 0;
    for (std::size_t done = 0; done < length; done += kSliceBytes) {
        const std::size_t n = length - done < kSliceBytes ? length - done : kSliceBytes;
        const int produced =
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()) + written, bytes + done,
                            static_cast<int>(n));
        written += static_cast<std::size_t>(produced);
    }
    text.resize(written);
    return text;
}

std::string base64_decode(std::string_view text) {
    std::size_t valid = 0;
    while (valid < text.size() && inAlphabet(text[valid])) ++valid;
    const std::size_t whole = valid / 4 * 4;
    const std::size_t tail = valid - whole;  // 0 to 3 characters of a last, partial group

    std::string bytes;
    bytes.resize(whole / 4 * 3 + 3);
    std::size_t written = 0;
    for (std::size_t done = 0; done < whole; done += kSliceChars) {
        const std::size_t n = whole - done < kSliceChars ? whole - done : kSliceChars;
        const int produced = EVP_DecodeBlock(
            reinterpret_cast<unsigned char*>(bytes.data()) + written,
            reinterpret_cast<const unsigned char*>(text.data()) + done, static_cast<int>(n));
        if (produced < 0) return {};  // cannot happen: only alphabet characters are passed
        written += static_cast<std::size_t>(produced);
    }
    if (tail >= 2) {
        // Pad the partial group so the codec takes it, then keep only its whole bytes.
        char group[4] = {'A', 'A', 'A', 'A'};
        for (std::size_t i = 0; i < tail; ++i) group[i] = text[whole + i];
        unsigned char out[3];
        if (EVP_DecodeBlock(out, reinterpret_cast<const unsigned char*>(group), 4) == 3) {
            for (std::size_t i = 0; i + 1 < tail; ++i) bytes[written++] = static_cast<char>(out[i]);
        }
    }
    bytes.resize(written);
    return bytes;
}
