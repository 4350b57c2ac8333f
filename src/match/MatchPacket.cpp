#include "match/MatchPacket.h"

#include <cstring>

#include "util/BytePacking.h"

namespace {

constexpr char kMagic[kPacketMagicSize] = {'m', 'b', 't', 'd'};

}  // namespace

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
    return decodeMatchPacketBody(bytes + kPacketMagicSize, length - kPacketMagicSize);
}
