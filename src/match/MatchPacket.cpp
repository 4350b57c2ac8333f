/*
 * Turns match packets into bytes or hexadecimal text and back. Both decoding routes meet in
 * decodeMatchPacketBody, which expects the bytes after the magic: the binary route checks and
 * skips it, while the text form never carries it. The decoder takes the payload length from
 * matchPacketPayloadCount, but the encoder trusts its caller's count. Input that can't be decoded
 * gives an empty optional.
 */
#include "match/MatchPacket.h"

#include <cstring>

#include "util/BytePacking.h"

namespace {

// Four characters with no terminating zero, so it must be copied and compared by size, never as a
// C string.
constexpr char kMagic[kPacketMagicSize] = {'m', 'b', 't', 'd'};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// A new code must be added here too, or the decoder refuses its packets. A count of 0 is a valid
// packet without payload, unlike -1.
int matchPacketPayloadCount(int code) {
    switch (code) {
        case PKT_READY:
        case PKT_BASE:
            return 1;
        case PKT_TURN:
        case PKT_TURN_SKIP:
            return 5;
        case PKT_TIME_OVER_SCORE:
        case PKT_LAST_CHANCE:
        case PKT_PAUSE:
        case PKT_RESUME:
        case PKT_OPP_OUT:
            return 0;
        default:
            return -1;
    }
}

std::vector<std::uint8_t> encodeMatchPacket(int code, const std::int32_t* payload,
                                            int payloadCount) {
    // A null payload counts as empty whatever the count says, and the count is held to 0..5. Five
    // integers give 8 + 4 * 5 = 28 bytes.
    if (payload == nullptr || payloadCount < 0) payloadCount = 0;
    if (payloadCount > 5) payloadCount = 5;
    std::vector<std::uint8_t> bytes(8 + 4 * static_cast<std::size_t>(payloadCount));
    std::memcpy(bytes.data(), kMagic, kPacketMagicSize);
    intToByte(code, bytes.data() + 4, 4);
    for (int i = 0; i < payloadCount; ++i) {
        intToByte(payload[i], bytes.data() + 8 + 4 * i, 4);
    }
    return bytes;
}

bool isMatchPacket(const std::uint8_t* bytes, std::size_t length) {
    return bytes != nullptr && length >= kPacketMagicSize &&
           std::memcmp(bytes, kMagic, kPacketMagicSize) == 0;
}

std::optional<MatchPacket> decodeMatchPacketBody(const std::uint8_t* bytes, std::size_t length) {
    if (bytes == nullptr || length < 4) return std::nullopt;
    MatchPacket p;
    p.code = bytesToInt(bytes, 4);
    const int count = matchPacketPayloadCount(p.code);
    // Must precede the length check: -1 converted to size_t would wrap the needed length to 0, and
    // an unknown code would pass.
    if (count < 0) return std::nullopt;
    if (length < 4 + 4 * static_cast<std::size_t>(count)) return std::nullopt;
    p.payloadCount = count;
    for (int i = 0; i < count; ++i) {
        p.payload[static_cast<std::size_t>(i)] = bytesToInt(bytes + 4 + 4 * i, 4);
    }
    return p;
}

std::optional<MatchPacket> decodeMatchPacket(const std::uint8_t* bytes, std::size_t length) {
    if (!isMatchPacket(bytes, length)) return std::nullopt;
    // The magic check has already ensured at least four bytes, so this subtraction can't wrap.
    return decodeMatchPacketBody(bytes + kPacketMagicSize, length - kPacketMagicSize);
}

std::string encodeMatchPacketHex(const std::vector<std::uint8_t>& packet) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = kPacketMagicSize; i < packet.size(); ++i) {
        hex.push_back(kDigits[packet[i] >> 4]);
        hex.push_back(kDigits[packet[i] & 0x0f]);
    }
    return hex;
}

std::optional<MatchPacket> decodeMatchPacketHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexDigit(hex[i]);
        const int lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // For example "c8" gives 12 * 16 + 8 = 200.
        bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    // An empty text gets this far with no bytes and is refused there by the length check.
    return decodeMatchPacketBody(bytes.data(), bytes.size());
}
