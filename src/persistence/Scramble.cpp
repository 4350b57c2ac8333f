/*
 * XORs buffers in place, with a repeating key for save files and a single mask byte for the
 * download list, so a second pass restores the bytes.
 */
#include "persistence/Scramble.h"

#include "janggi/ProductKeys.h"

namespace {

void xorWithSaveKey(unsigned char* buffer, std::size_t length) {
    if (buffer == nullptr) return;
    // Leaves out the terminating zero, which would pass every fourth byte through unchanged.
    constexpr std::size_t kKeyLength = sizeof janggi::keys::kSaveKey - 1;
    static_assert(kKeyLength == 3, "the save key is three letters");
    // The key position restarts with each call, so a file has to be passed whole.
    for (std::size_t i = 0; i < length; ++i) {
        buffer[i] ^= static_cast<unsigned char>(janggi::keys::kSaveKey[i % kKeyLength]);
    }
}

}  // namespace

void encBytes(unsigned char* buffer, std::size_t length) { xorWithSaveKey(buffer, length); }

void decBytes(unsigned char* buffer, std::size_t length) { xorWithSaveKey(buffer, length); }

void maskDownloadList(unsigned char* buffer, std::size_t length) {
    if (buffer == nullptr) return;
    for (std::size_t i = 0; i < length; ++i) buffer[i] ^= janggi::keys::kDownloadListMask;
}
