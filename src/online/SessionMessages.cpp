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
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0F]);
    }
    return hex;
}

std::string receivedEventEnvelope(std::span<const std::uint8_t> bytes) {
    Json::Value envelope(Json::objectValue);
    envelope["cmd"] = "onmessage";
    envelope["ret_code"] = "0";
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
        envelope["rmsg"] = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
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

std::string myDataMessage(const std::string& myName, const std::string& myId) {
    Json::Value message(Json::objectValue);
    message["cmd"] = "sendmydata";
    message["realname"] = myName;
    message["name"] = "opponent";
    message["parid"] = myId;
    return styledJson(message);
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
    const std::int64_t upper = std::min<std::int64_t>(g - n < 0 ? 2 * n : g + n, kTopGrade);
    std::snprintf(text, sizeof text, "C0 >= %lld  AND C0 <= %lld ", static_cast<long long>(lower),
                  static_cast<long long>(upper));
    return text;
}

}  // namespace janggi::online
