// The room service's frame codec, read by the server (client frames) and the
// client (server frames): any bytes decode or are refused without a crash, and
// a decoded frame encodes to bytes that decode to the same encoding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/QuietLog.h"
#include "messaging/wire/Frame.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::uint8_t type = 0;
    std::uint32_t requestId = 0;
    (void)janggi::wire::peekHeader(bytes, &type, &requestId);
    janggi::wire::DecodeError error = janggi::wire::DecodeError::None;
    const auto frame = janggi::wire::decodeFrame(bytes, &error);
    if (!frame) {
        if (error == janggi::wire::DecodeError::None) __builtin_trap();
        return 0;
    }
    const auto encoded = janggi::wire::encodeFrame(*frame);
    if (encoded.empty()) return 0;
    const auto again = janggi::wire::decodeFrame(encoded);
    if (!again || janggi::wire::encodeFrame(*again) != encoded) __builtin_trap();
    return 0;
}
