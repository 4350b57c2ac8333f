#include "online/SessionMessages.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace janggi::online {

namespace {

// The game's messages nest two levels; anything far deeper is not ours.
constexpr int kMaxJsonDepth = 32;

// The deepest nesting of arrays and objects in the text, strings skipped. The
// reader throws past its own stack limit, so deep texts never reach it.
int nestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::string styledJson(const Json::Value& value) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::StyledWriter writer;
    return writer.write(value);
#pragma GCC diagnostic pop
}

bool parseJson(std::string_view text, Json::Value* out) {
    if (nestingDepth(text) > kMaxJsonDepth) return false;
    Json::CharReaderBuilder builder;
    builder["failIfExtra"] = true;
    builder["collectComments"] = false;
    // Comments are not JSON, and a quote or bracket inside one would hide
    // the nesting from the depth check above.
    builder["allowComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) return false;
    *out = std::move(value);
    return true;
}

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
