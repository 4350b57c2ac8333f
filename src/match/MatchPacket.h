// The binary match packets between two devices: the characters "mbtd", a
// packet code and 0, 1 or 5 payload integers, all big-endian 32-bit. Encoding
// for the sender, bounds-checked decoding for the receiver. No state; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum MatchPacketCode {
    PKT_READY = 100,            // arrangement 0..3
    PKT_TURN = 200,             // from row, from col, to row, to col, game clock ms
    PKT_TURN_SKIP = 210,        // the same, for a pass chosen by the player
    PKT_BASE = 300,             // colour 0 cho, 1 han
    PKT_TIME_OVER_SCORE = 400,  // the sender decided the match by score
    PKT_LAST_CHANCE = 410,      // the sender granted the last chance
    PKT_PAUSE = 500,            // the sender's app went to the background
    PKT_RESUME = 510,           // ... and came back
    PKT_OPP_OUT = 520,          // the receiver's pauses reached 60 s: the sender wins
};

struct MatchPacket {
    int code = 0;
    std::array<std::int32_t, 5> payload{};
    int payloadCount = 0;
};

inline constexpr std::size_t kPacketMagicSize = 4;

// Number of payload integers the code carries; -1 for an unknown code.
int matchPacketPayloadCount(int code);

// The packet bytes for a code and its payload (the count must fit the code).
std::vector<std::uint8_t> encodeMatchPacket(int code, const std::int32_t* payload = nullptr,
                                            int payloadCount = 0);

// True when the bytes start with "mbtd"; anything else is a text message.
bool isMatchPacket(const std::uint8_t* bytes, std::size_t length);

// Decodes a whole packet. Empty for a missing magic, an unknown code or a
// payload shorter than the code needs; bytes after the payload are ignored.
std::optional<MatchPacket> decodeMatchPacket(const std::uint8_t* bytes, std::size_t length);

// Decodes the packet after its magic (the form the session's envelope carries).
std::optional<MatchPacket> decodeMatchPacketBody(const std::uint8_t* bytes, std::size_t length);

// The session's envelope text of a packet: the bytes after the magic as two
// lower-case hexadecimal digits each, and back (digits in either case). A text
// of odd length or with another character gives empty.
std::string encodeMatchPacketHex(const std::vector<std::uint8_t>& packet);
std::optional<MatchPacket> decodeMatchPacketHex(const std::string& hex);
