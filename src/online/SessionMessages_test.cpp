/*
 * Checks the message builders and readers by calling them directly, with no session or service
 * running. Built texts are parsed again and compared member by member, one parse for each layer of
 * nesting, so most checks do not depend on the layout of the text. The readers are also given
 * malformed, oversized and wrongly typed input, and must refuse it or leave out the offending
 * member. Filters are the exception: they are compared as exact strings, spaces included.
 */
#include "online/SessionMessages.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace janggi::online {
namespace {

// A parse failure is recorded without ending the test, so the caller goes on with whatever value
// came back; the offending text is printed with the failure.
Json::Value parsed(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(parseJsonText(text, &value)) << text;
    return value;
}

TEST(GradeFilter, WidensByOneGradePerFailedJoinWithinTheLadder) {
    struct Case {
        int grade;
        int failedJoins;
        const char* filter;
    };
    // The rows cover the exact first search, a band clear of both ends, and bands cut at 0 and at
    // 17. {0, 2} and {1, 2} share a filter because both would start below 0, which makes the upper
    // bound 2 * 2 = 4. The last row uses the largest int to show that the sum is taken in 64 bits:
    // the bound is cut to 17 instead of wrapping to a negative number.
    const Case cases[] = {
        {3, 0, "C0 == 3 "},
        {3, 1, "C0 >= 2  AND C0 <= 4 "},
        {3, 2, "C0 >= 1  AND C0 <= 5 "},
        {0, 0, "C0 == 0 "},
        {0, 1, "C0 >= 0  AND C0 <= 2 "},
        {0, 2, "C0 >= 0  AND C0 <= 4 "},
        {1, 2, "C0 >= 0  AND C0 <= 4 "},
        {17, 1, "C0 >= 16  AND C0 <= 17 "},
        {17, 2, "C0 >= 15  AND C0 <= 17 "},
        {16, 3, "C0 >= 13  AND C0 <= 17 "},
        {2147483647, 1, "C0 >= 2147483646  AND C0 <= 17 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gradeFilter(c.grade, c.failedJoins), c.filter)
            << "grade " << c.grade << " after " << c.failedJoins;
    }
}

TEST(ReceivedEventEnvelope, BinaryPacketsBecomeHexInsideAnMgByteMessage) {
    const std::vector<std::uint8_t> packet{'m', 'b', 't', 'd', 0x01, 0xAB};
    const Json::Value envelope = parsed(receivedEventEnvelope(packet));
    EXPECT_EQ(envelope["cmd"].asString(), "onmessage");
    EXPECT_EQ(envelope["ret_code"].asString(), "0");
    const Json::Value inner = parsed(envelope["rmsg"].asString());
    EXPECT_EQ(inner["cmd"].asString(), "mg_byte");
    EXPECT_EQ(inner["rmsg"].asString(), "01ab");

    // Zero bytes and values above 127 have to survive: 200 becomes "c8" and 0x0F keeps its leading
    // zero as "0f".
    const std::vector<std::uint8_t> move{'m', 'b', 't', 'd', 0, 0, 0, 200, 0xFF, 0x0F, 0x10};
    EXPECT_EQ(parsed(parsed(receivedEventEnvelope(move))["rmsg"].asString())["rmsg"].asString(),
              "000000c8ff0f10");
    // Four bytes is the shortest length that counts as a packet, so the tag alone gives an
    // "mg_byte" message with no digits.
    const std::vector<std::uint8_t> bare{'m', 'b', 't', 'd'};
    EXPECT_EQ(parsed(parsed(receivedEventEnvelope(bare))["rmsg"].asString())["rmsg"].asString(),
              "");
}

TEST(ReceivedEventEnvelope, AnythingElseIsPostedAsItsText) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string text;
    };
    // The first two rows miss the tag narrowly, one by being a byte short and one in its fourth
    // byte. The explicit length 5 states the expected text's size, which includes the unprintable
    // last byte.
    const Case cases[] = {
        {{'m', 'b', 't'}, "mbt"},
        {{'m', 'b', 't', 'x', 1}, std::string("mbtx\x01", 5)},
        {{}, ""},
        {{'{', '"', 'c', 'm', 'd', '"', ':', '"', 'x', '"', '}'}, "{\"cmd\":\"x\"}"},
    };
    for (const Case& c : cases) {
        const Json::Value envelope = parsed(receivedEventEnvelope(c.bytes));
        EXPECT_EQ(envelope["cmd"].asString(), "onmessage");
        EXPECT_EQ(envelope["rmsg"].asString(), c.text);
    }
    // Bytes that are not UTF-8 still make a readable envelope.
    const std::vector<std::uint8_t> junk{0xFF, 0xFE, 0x00, 0xC3};
    EXPECT_TRUE(parsed(receivedEventEnvelope(junk))["rmsg"].isString());
}

TEST(ReceivedEventEnvelope, AnyBytesMakeAReadableEnvelopeAndPacketsSurviveIt) {
    // The seed is fixed, so a failing round comes up again on the next run.
    std::mt19937 rng(20261223);
    for (int round = 0; round < 500; ++round) {
        // Lengths run from 0 to 47 before the tag is added, so both empty events and bare tags can
        // occur.
        std::vector<std::uint8_t> bytes(rng() % 48);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        const bool tagged = round % 2 == 0;
        if (tagged) bytes.insert(bytes.begin(), {'m', 'b', 't', 'd'});
        const Json::Value envelope = parsed(receivedEventEnvelope(bytes));
        ASSERT_EQ(envelope["cmd"].asString(), "onmessage");
        ASSERT_TRUE(envelope["rmsg"].isString());
        // For untagged rounds only the shape of the envelope is checked, because random bytes are
        // seldom valid UTF-8 and their text is not compared.
        if (!tagged) continue;
        const std::string hex = parsed(envelope["rmsg"].asString())["rmsg"].asString();
        // Two digits for each byte after the four of the tag: a 10-byte packet must give 12
        // digits.
        ASSERT_EQ(hex.size(), 2 * (bytes.size() - 4));
        for (std::size_t i = 4; i < bytes.size(); ++i) {
            // Byte i has its digits at 2 * (i - 4), so byte 4 is read from position 0 and byte 5
            // from position 2.
            ASSERT_EQ(std::stoi(hex.substr(2 * (i - 4), 2), nullptr, 16), bytes[i]);
        }
    }
}

TEST(SessionReports, CarryTheirCodeInsideAnOnSetDataEnvelope) {
    const Json::Value envelope = parsed(setDataEnvelope(sessionReport("conserver")));
    EXPECT_EQ(envelope["cmd"].asString(), "onsetdata");
    EXPECT_EQ(envelope["ret_code"].asString(), "0");
    EXPECT_EQ(parsed(envelope["rmsg"].asString())["setdatacom"].asString(), "conserver");

    const Json::Value setmy = parsed(setMyReport("user1766484000", "5e0c7a42"));
    EXPECT_EQ(setmy["setdatacom"].asString(), "setmy");
    EXPECT_EQ(setmy["realname"].asString(), "user1766484000");
    EXPECT_EQ(setmy["name"].asString(), "user1766484000");
    EXPECT_EQ(setmy["parid"].asString(), "5e0c7a42");

    const Json::Value mine = parsed(myDataMessage("user1766484000", "5e0c7a42"));
    EXPECT_EQ(mine["cmd"].asString(), "sendmydata");
    EXPECT_EQ(mine["realname"].asString(), "user1766484000");
    EXPECT_EQ(mine["name"].asString(), "opponent");
    EXPECT_EQ(mine["parid"].asString(), "5e0c7a42");
    // Serialising the parsed object again must give the identical text. Member order cannot upset
    // this, as jsoncpp keeps an object's members sorted by name.
    EXPECT_EQ(styledJson(mine), myDataMessage("user1766484000", "5e0c7a42")) << "styled layout";
    EXPECT_FALSE(mine.isMember("servesroom"));
}

// Whether the opponent's identity says its window runs the room service.
TEST(SessionMessages, TheIdentityOfAWindowThatServesTheRoom) {
    const auto bytes = [](const std::string& text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    EXPECT_TRUE(saysItServesTheRoom(bytes(myDataMessage("user1", "id", true))));
    EXPECT_FALSE(saysItServesTheRoom(bytes(myDataMessage("user1", "id", false))));
    // Each text is stopped by a different step: the wrong "cmd", a flag that is text or a number
    // instead of a boolean, an array where an object is needed, a text cut off in the middle, and
    // no content at all.
    const char* others[] = {
        R"({"cmd":"sendsavedata","servesroom":true})",
        R"({"cmd":"sendmydata","servesroom":"true"})",
        R"({"cmd":"sendmydata","servesroom":1})",
        R"([{"cmd":"sendmydata","servesroom":true}])",
        "{\"cmd\":\"sendmydata\",\"servesroom\":tr",
        "",
        "mbtd\0\0\0\xc8",
    };
    for (const char* text : others) EXPECT_FALSE(saysItServesTheRoom(bytes(text))) << text;
    // Well formed and with the flag set to true, so only the 2048-byte limit can refuse it.
    const std::string padded =
        R"({"cmd":"sendmydata","servesroom":true,"x":")" + std::string(4000, 'x') + "\"}";
    EXPECT_FALSE(saysItServesTheRoom(bytes(padded))) << "too large for an identity";
}

// The match controller's messages to the opponent, as the other device reads
// them back.
TEST(PeerMessages, CommandsCarryTextsThePeerReadsBack) {
    PeerMessage record;
    record.cmd = "sendsavedata";
    record.level = 12;
    record.wins = 30;
    record.losses = 4;
    record.country = "KR";
    const Json::Value command = peerMessageCommand(record);
    EXPECT_EQ(command["cmd"].asString(), "sndmsg");
    // The version is checked on the parsed text because parsePeerMessage does not read "ver" back.
    const Json::Value text = parsed(command["rmsg"].asString());
    EXPECT_EQ(text["ver"].asInt(), 1);
    PeerMessage back;
    ASSERT_TRUE(parsePeerMessage(command["rmsg"].asString(), &back));
    EXPECT_EQ(back.cmd, "sendsavedata");
    EXPECT_EQ(back.level, 12);
    EXPECT_EQ(back.wins, 30);
    EXPECT_EQ(back.losses, 4);
    EXPECT_EQ(back.country, "KR");

    PeerMessage giveUp;
    giveUp.cmd = "mg_gvup";
    // Comparing whole objects also proves that no grade, totals, country or version slipped into a
    // message that is not a record.
    EXPECT_EQ(parsed(peerMessageCommand(giveUp)["rmsg"].asString()),
              parsed(R"({"cmd":"mg_gvup"})"));
    EXPECT_EQ(leaveMatchCommand(), parsed(R"({"cmd":"leavematch"})"));
}

// The opponent's texts are untrusted: nothing in them can abort the reader,
// and values of the wrong type are left out.
TEST(PeerMessages, HostileTextsAreRefusedOrReadSafely) {
    // The first three nest 5000 brackets deep. Two of them place an unpaired quote inside a
    // comment first, which would hide the brackets from a depth check that took it for the start
    // of a string. The rest are cut off, not an object, without a text "cmd", or followed by stray
    // characters.
    const std::string refused[] = {
        std::string(5000, '[') + std::string(5000, ']'),
        "/* \" */" + std::string(5000, '['),
        "// \"\n" + std::string(5000, '['),
        "{\"cmd\":",
        "[\"mg_gvup\"]",
        "{\"cmd\":7}",
        "{\"lv\":3}",
        "{\"cmd\":\"mg_gvup\"} x",
    };
    for (const std::string& text : refused) {
        PeerMessage message;
        EXPECT_FALSE(parsePeerMessage(text, &message)) << text.substr(0, 20);
    }
    PeerMessage message;
    // Each member fails in its own way: digits given as text, a fraction, a number beyond the
    // 32-bit maximum of 2147483647, and a number where text is expected. The message is still
    // accepted because its "cmd" is sound.
    ASSERT_TRUE(parsePeerMessage(
        R"({"cmd":"sendsavedata","lv":"12","win":3.5,"lose":5000000000,"country":7})", &message));
    EXPECT_FALSE(message.level);
    EXPECT_FALSE(message.wins);
    EXPECT_FALSE(message.losses);
    EXPECT_EQ(message.country, "");
    std::string hex;
    // The digits are handed over exactly as sent; turning them back into bytes is left to the
    // caller.
    ASSERT_TRUE(parsePeerMessage(R"({"cmd":"mg_byte","rmsg":"0000006400000002"})", &message, &hex));
    EXPECT_EQ(hex, "0000006400000002");
}

}  // namespace
}  // namespace janggi::online
