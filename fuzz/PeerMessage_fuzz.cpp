// The opponent's text messages as the session hands them on: any text is read
// or refused without a crash, and the packet a "mg_byte" message carries
// decodes or is refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/QuietLog.h"
#include "match/MatchPacket.h"
#include "online/SessionMessages.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PeerMessage message;
    std::string hex;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!janggi::online::parsePeerMessage(text, &message, &hex)) return 0;
    (void)decodeMatchPacketHex(hex);
    // What was read can be sent on again.
    (void)janggi::online::peerMessageCommand(message);
    return 0;
}
