/*
 * Sends messages and room listings through the encoders and decoders and compares the results,
 * then damages the bytes and expects a refusal. sample() supplies a message for a given kind, and
 * bytesOf() views an encoded string as the decoder's input.
 */
#include "server/cluster/RelayMessage.h"

#include <gtest/gtest.h>

namespace janggi::server::cluster {
namespace {

std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Fills the head and just the body fields that belong to the kind. The encoder writes no others,
// so the rest must keep their defaults for the comparison after decoding to hold. The bytes of the
// ticket all differ, which makes swapped halves show.
RelayMessage sample(RelayKind kind) {
    RelayMessage m;
    m.kind = kind;
    m.fromNode = "a";
    m.fromInstance = "0123456789abcdef";
    m.toInstance = "fedcba9876543210";
    m.ticket = 0x0102030405060708ULL;
    m.requestId = 77;
    if (kind == RelayKind::Join) {
        m.op = wire::RoomOp::JoinRandomOrCreate;
        m.room = "room-a-1";
        m.playerName = "cho";
        m.appVersion = "1.0.1";
        m.region = "kr";
    } else if (kind == RelayKind::Event) {
        m.event = {true, 200, 1, {1, 2, 3}};
    } else if (kind == RelayKind::ToPlayer) {
        m.frame = {1, 70, 0, 0, 0, 0, 9};
    }
    return m;
}

TEST(RelayMessage, EveryKindSurvivesTheTrip) {
    for (const auto kind : {RelayKind::Join, RelayKind::Event, RelayKind::Leave,
                            RelayKind::ToPlayer, RelayKind::Sync}) {
        RelayMessage m = sample(kind);
        // Puts 3 in the high half and 17 in the low one, so losing or swapping a half changes the
        // number.
        m.sequence = (std::uint64_t{3} << 32) | 17;
        const auto back = decodeRelay(bytesOf(encodeRelay(m)));
        ASSERT_TRUE(back) << static_cast<int>(kind);
        EXPECT_EQ(back->kind, m.kind);
        EXPECT_EQ(back->fromNode, m.fromNode);
        EXPECT_EQ(back->fromInstance, m.fromInstance);
        EXPECT_EQ(back->toInstance, m.toInstance);
        EXPECT_EQ(back->ticket, m.ticket);
        EXPECT_EQ(back->requestId, m.requestId);
        EXPECT_EQ(back->sequence, m.sequence);
        EXPECT_EQ(back->room, m.room);
        EXPECT_EQ(back->playerName, m.playerName);
        EXPECT_EQ(back->op, m.op);
        EXPECT_EQ(back->event, m.event);
        EXPECT_EQ(back->frame, m.frame);
    }
}

TEST(RelayMessage, TruncatedOrPaddedOrUnknownIsRefused) {
    for (const auto kind : {RelayKind::Join, RelayKind::Event, RelayKind::ToPlayer}) {
        const std::string bytes = encodeRelay(sample(kind));
        // Tries each shorter prefix, from empty to one byte missing, so a cut inside a field and
        // one between fields are both covered.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            EXPECT_FALSE(decodeRelay(bytesOf(bytes.substr(0, n)))) << n;
        }
        EXPECT_FALSE(decodeRelay(bytesOf(bytes + '\0')));
    }
    std::string wrongKind = encodeRelay(sample(RelayKind::Leave));
    // Byte 0 is the version and byte 1 the kind; 9 lies outside 1 to 5. A Leave has no body, so
    // only the checks on the head can refuse it.
    wrongKind[1] = 9;
    EXPECT_FALSE(decodeRelay(bytesOf(wrongKind)));
    std::string wrongVersion = encodeRelay(sample(RelayKind::Leave));
    wrongVersion[0] = 1;  // the format before the sequence numbers
    EXPECT_FALSE(decodeRelay(bytesOf(wrongVersion)));
}

TEST(RelayMessage, ListingsOfRoomsSurviveTheTrip) {
    LobbyValues values;
    // Set and empty slots are mixed, so both values of the flag are used, and -7 shows that the
    // sign is kept.
    values[0] = 3;
    values[9] = -7;
    EXPECT_EQ(decodeLobbyValues(encodeLobbyValues(values)), values);
    const wire::Properties props{{"C0", std::int64_t{3}}, {"name", std::string("cho")}};
    EXPECT_EQ(decodeProperties(encodeProperties(props)), props);
    // One byte cannot hold the flags of ten or more slots.
    EXPECT_FALSE(decodeLobbyValues("x"));
    // Dropping the first byte removes the count, so the bytes after it are read one place off.
    EXPECT_FALSE(decodeProperties(encodeProperties(props).substr(1)));
}

}  // namespace
}  // namespace janggi::server::cluster
