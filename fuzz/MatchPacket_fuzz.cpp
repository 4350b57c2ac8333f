// The opponent's binary match packets: any bytes decode or are refused without
// a crash, straight and as the session's hex envelope, and a decoded packet
// encodes to bytes that decode the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/QuietLog.h"
#include "match/MatchPacket.h"

namespace {

bool same(const MatchPacket& a, const MatchPacket& b) {
    return a.code == b.code && a.payloadCount == b.payloadCount && a.payload == b.payload;
}

void roundTrip(const MatchPacket& packet) {
    const auto bytes = encodeMatchPacket(packet.code, packet.payload.data(), packet.payloadCount);
    const auto again = decodeMatchPacket(bytes.data(), bytes.size());
    if (!again || !same(*again, packet)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto packet = decodeMatchPacket(data, size)) roundTrip(*packet);
    if (const auto packet = decodeMatchPacketBody(data, size)) roundTrip(*packet);
    const std::string hex(reinterpret_cast<const char*>(data), size);
    if (const auto packet = decodeMatchPacketHex(hex)) roundTrip(*packet);
    return 0;
}
