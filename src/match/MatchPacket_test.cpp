/*
 * Checks the packet format from both sides: exact bytes for one packet, then a round trip for each
 * code, refused input and the hexadecimal text. The round trips and refusals are tables run
 * through one test body each, so a new code or bad input needs just a new row. One further test
 * covers StageSolver::mirror, which turns board squares to the other player's view.
 */
#include "match/MatchPacket.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "match/StageSolver.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The code 210 fits in one byte and so ends its group of four. Each -1 becomes four 0xff bytes,
// and 3600000 is 0x0036ee80, high byte first.
TEST(MatchPacket, TurnPacketBytesAreBigEndian) {
    const std::int32_t payload[5] = {-1, -1, -1, -1, 3600000};
    const Bytes bytes = encodeMatchPacket(PKT_TURN_SKIP, payload, 5);
    const Bytes expected = {'m',  'b',  't',  'd',  0,    0,    0,    210,  0xff, 0xff,
                            0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                            0xff, 0xff, 0xff, 0xff, 0x00, 0x36, 0xee, 0x80};
    EXPECT_EQ(bytes, expected);
}

struct RoundTrip {
    int code;
    std::vector<std::int32_t> payload;
    // Whole packet in bytes, magic included: 8 plus 4 for each integer, so 8, 12 or 28.
    std::size_t size;
};

class MatchPacketRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(MatchPacketRoundTrip, DecodesWhatWasEncoded) {
    const auto& c = GetParam();
    const Bytes bytes =
        encodeMatchPacket(c.code, c.payload.data(), static_cast<int>(c.payload.size()));
    ASSERT_EQ(bytes.size(), c.size);
    const auto p = decodeMatchPacket(bytes.data(), bytes.size());
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->code, c.code);
    // An assertion that stops the test, because the loop below indexes the decoded payload by the
    // expected size.
    ASSERT_EQ(p->payloadCount, static_cast<int>(c.payload.size()));
    for (std::size_t i = 0; i < c.payload.size(); ++i) EXPECT_EQ(p->payload[i], c.payload[i]);
    // The session's envelope carries the packet after its magic.
    const auto body = decodeMatchPacketBody(bytes.data() + 4, bytes.size() - 4);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->code, c.code);
}

// The codes are plain numbers, not enum names, so moving a code to an unused number fails here
// instead of silently breaking the exchange between devices.
INSTANTIATE_TEST_SUITE_P(Codes, MatchPacketRoundTrip,
                         ::testing::Values(RoundTrip{100, {3}, 12},
                                           RoundTrip{200, {0, 0, 9, 8, 1234}, 28},
                                           RoundTrip{210, {-1, -1, -1, -1, 0}, 28},
                                           RoundTrip{300, {1}, 12}, RoundTrip{400, {}, 8},
                                           RoundTrip{410, {}, 8}, RoundTrip{500, {}, 8},
                                           RoundTrip{510, {}, 8}, RoundTrip{520, {}, 8}));

struct Refused {
    const char* name;
    Bytes bytes;
};

class MatchPacketRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(MatchPacketRefused, IsNotDecoded) {
    const auto& c = GetParam();
    EXPECT_FALSE(decodeMatchPacket(c.bytes.data(), c.bytes.size()).has_value());
}

// The rows fail at different checks. The wrong magic is followed by 0x190, the valid code 400, so
// only the magic can be the cause; the short payload brings one integer where code 200 needs five.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchPacketRefused,
    ::testing::Values(Refused{"empty", {}}, Refused{"magic_only", {'m', 'b', 't', 'd'}},
                      Refused{"wrong_magic", {'m', 'b', 't', 'x', 0, 0, 1, 0x90}},
                      Refused{"unknown_code", {'m', 'b', 't', 'd', 0, 0, 0, 7}},
                      Refused{"short_payload", {'m', 'b', 't', 'd', 0, 0, 0, 200, 0, 0, 0, 1}},
                      Refused{"text", {'{', '"', 'c', 'm', 'd', '"', ':', '1', '}'}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pause packet needs exactly 8 bytes, and the ninth must not matter because the decoder checks
// only for a minimum length.
TEST(MatchPacket, ExtraBytesAfterThePayloadAreIgnored) {
    Bytes bytes = encodeMatchPacket(PKT_PAUSE);
    bytes.push_back(0xaa);
    const auto p = decodeMatchPacket(bytes.data(), bytes.size());
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->code, PKT_PAUSE);
}

// Row r becomes 9 - r and column c becomes 8 - c, so 3,4 gives 6,4 and the middle column stays.
// There is no range check: -1,-1 turns into 10,9 and is no longer recognisable as -1.
TEST(MatchPacket, MirrorTurnsTheBoardBy180Degrees) {
    struct Case {
        int row, col, mirroredRow, mirroredCol;
    };
    for (const Case c :
         {Case{0, 0, 9, 8}, Case{3, 4, 6, 4}, Case{9, 8, 0, 0}, Case{-1, -1, 10, 9}}) {
        // Copies, because mirror changes its arguments in place and the case is const.
        int r = c.row, col = c.col;
        StageSolver::mirror(r, col);
        EXPECT_EQ(r, c.mirroredRow);
        EXPECT_EQ(col, c.mirroredCol);
    }
}

// 200 is 0xc8, hence the first eight digits. The 28-byte packet loses its 4 magic bytes, and the
// remaining 24 take two digits each, 48 in all.
TEST(MatchPacket, HexEnvelopeRoundTrip) {
    const std::int32_t payload[5] = {0, 0, 9, 8, 61000};
    const Bytes bytes = encodeMatchPacket(PKT_TURN, payload, 5);
    const std::string hex = encodeMatchPacketHex(bytes);
    EXPECT_EQ(hex.substr(0, 8), "000000c8");
    EXPECT_EQ(hex.size(), 48u);
    auto p = decodeMatchPacketHex(hex);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->payload[4], 61000);
    std::string upper = hex;
    // The inner cast matters because toupper is undefined for a negative char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(decodeMatchPacketHex(upper).has_value());
    // Dropping one digit leaves 47, an odd length. The next text has an even length, so it is the
    // letter z that gets it refused.
    EXPECT_FALSE(decodeMatchPacketHex(hex.substr(1)).has_value());
    EXPECT_FALSE(decodeMatchPacketHex("000001f4zz").has_value());
    EXPECT_TRUE(decodeMatchPacketHex("000001f4").has_value());  // 500, no payload
}

}  // namespace
