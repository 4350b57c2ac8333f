/*
 * Builds the JSON texts and commands of the online session and reads two of them back, keeping no
 * state between calls. Most builders fill an object and serialise it; where one message travels
 * inside another, the inner object is serialised first and stored as a plain string under "rmsg",
 * so a receiver has to parse once per layer. The readers work the other way: they parse the text,
 * insist on an object, check "cmd" and only then look at the remaining members.
 */
#include "online/SessionMessages.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace janggi::online {

std::string hexEncode(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        // The byte is unsigned, so both indexes stay within 0 to 15: 0xAB gives 'a', then 'b'.
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0F]);
    }
    return hex;
}

std::string receivedEventEnvelope(std::span<const std::uint8_t> bytes) {
    Json::Value envelope(Json::objectValue);
    envelope["cmd"] = "onmessage";
    envelope["ret_code"] = "0";
    // The length is tested first because std::equal reads four bytes from the start of the span
    // whatever its size. A packet of exactly the tag passes and yields an empty "rmsg".
    const bool tagged =
        bytes.size() > 3 && bytes.size() >= kPacketTag.size() &&
        std::equal(kPacketTag.begin(), kPacketTag.end(), bytes.begin(),
                   [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
    if (tagged) {
        Json::Value packet(Json::objectValue);
        packet["cmd"] = "mg_byte";
        packet["rmsg"] = hexEncode(bytes.subspan(kPacketTag.size()));
        envelope["rmsg"] = styledJson(packet);
    } else {
        // The explicit length keeps zero bytes that lie inside the text.
        envelope["rmsg"] = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    return styledJson(envelope);
}

std::string errorEnvelope(const std::string& text) {
    Json::Value envelope(Json::objectValue);
    envelope["cmd"] = "onerror";
    envelope["rmsg"] = text;
    return styledJson(envelope);
}

std::string setDataEnvelope(const std::string& reportText) {
    Json::Value envelope(Json::objectValue);
    envelope["cmd"] = "onsetdata";
    envelope["ret_code"] = "0";
    envelope["rmsg"] = reportText;
    return styledJson(envelope);
}

std::string sessionReport(const char* code) {
    Json::Value report(Json::objectValue);
    report["setdatacom"] = code;
    return styledJson(report);
}

std::string setMyReport(const std::string& myName, const std::string& myId) {
    Json::Value report(Json::objectValue);
    report["setdatacom"] = "setmy";
    report["realname"] = myName;
    report["name"] = myName;
    report["parid"] = myId;
    return styledJson(report);
}

std::string myDataMessage(const std::string& myName, const std::string& myId, bool servesRoom) {
    Json::Value message(Json::objectValue);
    message["cmd"] = "sendmydata";
    message["realname"] = myName;
    message["name"] = "opponent";
    message["parid"] = myId;
    // The member is left out rather than written as false, and saysItServesTheRoom reads its
    // absence as false.
    if (servesRoom) message["servesroom"] = true;
    return styledJson(message);
}

bool saysItServesTheRoom(std::span<const std::uint8_t> content) {
    // An identity message is small; anything large or not a JSON object is
    // something else.
    constexpr std::size_t kMaxIdentityBytes = 2048;
    // The empty test must come before front(), which needs at least one byte. The size limit is
    // applied before any parsing, so large events cost nothing here.
    if (content.empty() || content.size() > kMaxIdentityBytes || content.front() != '{') {
        return false;
    }
    Json::Value message;
    const std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
    if (!parseJsonText(text, &message) || !message.isObject()) return false;
    std::string cmd;
    if (!readString(message, "cmd", &cmd) || cmd != "sendmydata") return false;
    // A missing member reads as null, so isBool() refuses it along with texts such as "true" and
    // numbers such as 1.
    const Json::Value& serves = message["servesroom"];
    return serves.isBool() && serves.asBool();
}

std::string gradeFilter(int grade, int failedJoins) {
    char text[96];
    if (failedJoins <= 0) {
        std::snprintf(text, sizeof text, "C0 == %d ", grade);
        return text;
    }
    // 64-bit so that no grade a command carries can overflow the band.
    const std::int64_t g = grade;
    const std::int64_t n = failedJoins;
    const std::int64_t lower = std::max<std::int64_t>(g - n, 0);
    // When the band would start below 0, the upper bound is 2n instead of g + n: grade 1 after 2
    // failures gives 0 to 4, not 0 to 3. Grade 16 after 3 gives 13 to 17, since 19 is cut to the
    // top grade.
    const std::int64_t upper = std::min<std::int64_t>(g - n < 0 ? 2 * n : g + n, kTopGrade);
    std::snprintf(text, sizeof text, "C0 >= %lld  AND C0 <= %lld ", static_cast<long long>(lower),
                  static_cast<long long>(upper));
    return text;
}

Json::Value peerMessageCommand(const PeerMessage& message) {
    Json::Value text(Json::objectValue);
    text["cmd"] = message.cmd;
    // A record always carries its three numbers, with 0 sent for an unset one; for other commands
    // these members are absent and any values set in the message are ignored.
    if (message.cmd == "sendsavedata") {
        text["lv"] = message.level.value_or(0);
        text["win"] = message.wins.value_or(0);
        text["lose"] = message.losses.value_or(0);
        text["ver"] = 1;
        text["country"] = message.country;
    }
    Json::Value command(Json::objectValue);
    command["cmd"] = "sndmsg";
    command["rmsg"] = styledJson(text);
    return command;
}

Json::Value leaveMatchCommand() {
    Json::Value command(Json::objectValue);
    command["cmd"] = "leavematch";
    return command;
}

bool parsePeerMessage(std::string_view text, PeerMessage* out, std::string* packetHex) {
    Json::Value message;
    if (!parseJsonText(text, &message) || !message.isObject()) return false;
    // Filled locally and moved to the caller only at the end, so a refused text leaves *out and
    // *packetHex as they were.
    PeerMessage read;
    // The isMember test refuses an object such as {"lv":3} whatever readString answers for an
    // absent member.
    if (!readString(message, "cmd", &read.cmd) || !message.isMember("cmd")) return false;
    // A member of the wrong type is left out rather than refusing the message.
    int value = 0;
    if (message.isMember("lv") && readInt32(message, "lv", &value)) read.level = value;
    if (message.isMember("win") && readInt32(message, "win", &value)) read.wins = value;
    if (message.isMember("lose") && readInt32(message, "lose", &value)) read.losses = value;
    std::string country;
    if (readString(message, "country", &country)) read.country = country;
    // Overwritten even when there is no text "rmsg", so a string reused between calls never keeps
    // an earlier packet's bytes.
    if (packetHex != nullptr) {
        std::string hex;
        *packetHex = readString(message, "rmsg", &hex) ? hex : std::string();
    }
    *out = std::move(read);
    return true;
}

}  // namespace janggi::online
