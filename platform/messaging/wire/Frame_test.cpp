/*
 * Checks the frame encoder and decoder against each other and against hand-made bytes.
 * sampleFrames() supplies valid frames of each message type, and the round-trip, truncation and
 * fuzz tests draw on that list, so a new type gets no coverage there until it is added. Some of
 * the other tests patch an encoded frame at computed offsets, so they depend on the field order
 * and length widths of the wire layout.
 */
#include "messaging/wire/Frame.h"

#include <gtest/gtest.h>

#include <random>

namespace janggi::wire {
namespace {

// Carries one integer and one text property, so both alternatives of PropertyValue pass through
// the codec.
RoomState sampleRoom() {
    RoomState room;
    room.name = "room-7";
    room.maxPlayers = 2;
    room.masterNumber = 1;
    room.properties = {{"C0", std::int64_t{5}}, {"title", std::string("hello")}};
    room.players = {{1, "user1"}, {2, "user2"}};
    return room;
}

// One frame of every message type, with the fields filled in.
std::vector<Frame> sampleFrames() {
    JoinRandom join{{{"C0", std::int64_t{3}}}, 2, 1, "vkjglobby", 2, "C0 >= 2  AND C0 <= 4 "};
    CreateRoom create{"", true, true, 2, {{"C0", std::int64_t{3}}}, {"C0"}, "vkjglobby", 2, 0};
    // RoomResult appears twice: a success with a filled room, and a failure whose room stays
    // empty. The negative Ping time checks that the sign survives.
    return {
        {1, Hello{kProtocolVersion, "app", "1.0.1", "1766484000", "user1766484000"}},
        {2, SelectRegion{"kr"}},
        {3, join},
        {4, create},
        {5, JoinRandomOrCreate{join, create}},
        {6, LeaveRoom{}},
        {7, RaiseEvent{true, 0, 0, {'m', 'b', 't', 'd', 0, 0, 0, 200}}},
        {8, Ping{-123456789012345}},
        {0, Welcome{{"kr", "eu"}}},
        {2, Connected{"kr"}},
        {3, RoomResult{RoomOp::JoinRandom, code::kOk, "", 2, sampleRoom()}},
        {3, RoomResult{RoomOp::Create, code::kNoMatchFound, "no room", 0, {}}},
        {6, LeaveResult{code::kOk}},
        {0, PlayerJoined{{2, "user2"}, {1, 2}, 1}},
        {0, PlayerLeft{1, 2}},
        {0, Event{1, 0, {1, 2, 3}}},
        {8, Pong{42}},
        {7, Error{7, code::kNotInRoom, "not in a room"}},
        {0, GoingAway{code::kRateLimited, "flood"}},
    };
}

TEST(Frame, EveryMessageSurvivesARoundTrip) {
    for (const Frame& frame : sampleFrames()) {
        const auto bytes = encodeFrame(frame);
        ASSERT_FALSE(bytes.empty()) << "type " << int(typeOf(frame.message));
        // Starts at a failure value, so the None check below proves that a successful decode
        // writes to `err`.
        DecodeError err = DecodeError::Malformed;
        const auto back = decodeFrame(bytes, &err);
        ASSERT_TRUE(back.has_value()) << "type " << int(typeOf(frame.message));
        EXPECT_EQ(err, DecodeError::None);
        EXPECT_EQ(*back, frame);
        std::uint8_t type = 0;
        std::uint32_t id = 0;
        ASSERT_TRUE(peekHeader(bytes, &type, &id));
        EXPECT_EQ(type, static_cast<std::uint8_t>(typeOf(frame.message)));
        EXPECT_EQ(id, frame.requestId);
    }
}

TEST(Frame, HeaderIsVersionTypeAndBigEndianRequestId) {
    // Four different bytes in the id would expose a swapped order. LeaveRoom has no body, so the
    // six header bytes are the whole frame.
    const auto bytes = encodeFrame({0x01020304, LeaveRoom{}});
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{kProtocolVersion, 6, 1, 2, 3, 4}));
}

TEST(Frame, EveryTruncationIsRefused) {
    for (const Frame& frame : sampleFrames()) {
        const auto bytes = encodeFrame(frame);
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            // Reset for each cut, so the check below shows that this very call gave a reason. The
            // cuts run from 0 bytes to one short of the full frame.
            DecodeError err = DecodeError::None;
            const auto cut = std::span(bytes).first(n);
            EXPECT_FALSE(decodeFrame(cut, &err).has_value())
                << "type " << int(typeOf(frame.message)) << " cut at " << n;
            EXPECT_NE(err, DecodeError::None);
        }
    }
}

TEST(Frame, RefusesTrailingBytesVersionAndUnknownTypes) {
    auto bytes = encodeFrame({1, Ping{5}});
    bytes.push_back(0);
    DecodeError err = DecodeError::None;
    EXPECT_FALSE(decodeFrame(bytes, &err));
    EXPECT_EQ(err, DecodeError::Malformed);

    // Apart from its version these six bytes form a valid LeaveRoom frame. `err` is reused from
    // check to check; each expects a different value from the one before, so a stale result would
    // fail.
    const std::vector<std::uint8_t> wrongVersion{2, 6, 0, 0, 0, 1};
    EXPECT_FALSE(decodeFrame(wrongVersion, &err));
    EXPECT_EQ(err, DecodeError::Version);

    const std::vector<std::uint8_t> unknownType{kProtocolVersion, 200, 0, 0, 0, 1};
    EXPECT_FALSE(decodeFrame(unknownType, &err));
    EXPECT_EQ(err, DecodeError::UnknownType);

    EXPECT_FALSE(decodeFrame({}, &err));
    EXPECT_EQ(err, DecodeError::Empty);
}

TEST(Frame, RefusesBadBooleansDuplicateKeysAndLongTexts) {
    // CreateRoom with isVisible = 2.
    auto create = encodeFrame({1, CreateRoom{}});
    // The body starts at byte 6 with the two-byte length of the empty name, which puts isVisible
    // at byte 8.
    create[6 + 2] = 2;
    EXPECT_FALSE(decodeFrame(create));

    // Two properties with the same key.
    JoinRandom join;
    join.expectedProperties = {{"C0", std::int64_t{1}}, {"C1", std::int64_t{1}}};
    auto bytes = encodeFrame({1, join});
    // Header 6, property count 1, key length 2, key "C0" 2, value kind 1, integer 8, next key
    // length 2: byte 22 is the first character of "C1". The map's sorted order puts "C0" first.
    const std::size_t secondKey = 6 + 1 + 2 + 2 + 1 + 8 + 2;
    ASSERT_EQ(bytes[secondKey], 'C');
    // Turns "C1" into "C0" without changing any length, so the repeated key is the only reason to
    // refuse.
    bytes[secondKey + 1] = '0';
    EXPECT_FALSE(decodeFrame(bytes));

    // A name over the bound is neither encoded nor decoded.
    Hello hello;
    hello.userName.assign(kMaxNameLength + 1, 'x');
    EXPECT_TRUE(encodeFrame({1, hello}).empty());
    hello.userName.resize(kMaxNameLength);
    auto ok = encodeFrame({1, hello});
    ASSERT_FALSE(ok.empty());
    // userName is the last field, so its two-byte length sits just before the final 64 characters.
    // The value 65 fits in the low byte, which comes second, and the extra 'x' supplies the 65th
    // character; the frame is thus refused for the bound and not for a cut text.
    const std::size_t lengthAt = ok.size() - kMaxNameLength - 2;
    ok[lengthAt + 1] = static_cast<std::uint8_t>(kMaxNameLength + 1);
    ok.push_back('x');
    EXPECT_FALSE(decodeFrame(ok));
}

TEST(Frame, OversizedEventContentIsNotEncodable) {
    RaiseEvent ev;
    ev.content.assign(kMaxEventBytes + 1, 7);
    EXPECT_TRUE(encodeFrame({1, ev}).empty());
    // Exactly 65536 bytes still encode: the bound is inclusive.
    ev.content.resize(kMaxEventBytes);
    EXPECT_FALSE(encodeFrame({1, ev}).empty());
}

// Seeded random mutations of valid frames: the decoder never reads out of
// bounds (the sanitizer build watches that) and whatever it accepts encodes
// back to a frame that decodes to the same value.
TEST(FrameFuzz, MutatedFramesDecodeSafely) {
    // The fixed seed lets a failing round be repeated with the same build.
    std::mt19937 rng(20261223);
    const auto frames = sampleFrames();
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        auto bytes = encodeFrame(frames[rng() % frames.size()]);
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 4) {
                case 0:
                    if (!bytes.empty())
                        bytes[rng() % bytes.size()] ^= std::uint8_t(1u << (rng() % 8));
                    break;
                case 1:
                    if (!bytes.empty()) bytes[rng() % bytes.size()] = std::uint8_t(rng());
                    break;
                case 2:
                    // The extra 1 allows insertion after the last byte and keeps the modulo from
                    // being by zero.
                    bytes.insert(bytes.begin() + long(rng() % (bytes.size() + 1)),
                                 std::uint8_t(rng()));
                    break;
                default:
                    if (!bytes.empty()) bytes.erase(bytes.begin() + long(rng() % bytes.size()));
                    break;
            }
        }
        const auto frame = decodeFrame(bytes);
        if (!frame) continue;
        ++accepted;
        const auto again = encodeFrame(*frame);
        // Fails if the decoder lets through a value that the encoder refuses as over the bounds.
        ASSERT_FALSE(again.empty());
        const auto back = decodeFrame(again);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, *frame);
    }
    // Some mutations (a changed request id, a flipped text byte) stay valid.
    EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace janggi::wire
