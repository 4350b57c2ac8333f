/*
 * Carries out the game's JSON commands and answers each with a JSON object. Match commands go to
 * the PhotonManager, a few others are acknowledged with no work, and the rest are passed to the
 * host as text. For commands handled here, the success code only says that the command was
 * recognised, not how the session fared.
 */
#include "online/PlayGameServices.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "base/Log.h"
#include "host/Host.h"
#include "online/OnlineConfig.h"
#include "online/PhotonManager.h"
#include "online/SessionMessages.h"

namespace janggi::online {

namespace {

constexpr const char* kTag = "online";

std::string lowerCase(std::string text) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const Json::Value* member(const Json::Value& object, const char* key) {
    // JsonCpp's find may only be used on an object or null, so other values are turned away first.
    // Unlike operator[], find does not insert a missing key.
    if (!object.isObject()) return nullptr;
    return object.find(key, key + std::char_traits<char>::length(key));
}

// A whole-number member, or `fallback` when it is absent or not one.
int intMember(const Json::Value& object, const char* key, int fallback) {
    // A string such as "3", a fraction, or a number outside the int range gives the fallback.
    const Json::Value* value = member(object, key);
    return value != nullptr && value->isInt() ? value->asInt() : fallback;
}

}  // namespace

PlayGameServices::PlayGameServices(PhotonManager& sessions, std::string appId)
    : m_sessions(sessions), m_appId(std::move(appId)) {}

Json::Value PlayGameServices::reply(const char* code) {
    Json::Value r(Json::objectValue);
    r["ret_code"] = code;
    return r;
}

Json::Value PlayGameServices::vkPlayGameMessage(const Json::Value& command) {
    const Json::Value* cmdValue = member(command, "cmd");
    // Matching ignores case, so "StartMatch" works too. A missing or non-string cmd matches
    // nothing below and goes to the host.
    const std::string cmd =
        cmdValue != nullptr && cmdValue->isString() ? lowerCase(cmdValue->asString()) : "";

    if (cmd == "startmatch") {
        // The fallbacks 0 and 3 equal the SessionSettings defaults for grade and joinLimit.
        m_sessions.connectPhotonSvr(m_appId, kApplicationVersion, intMember(command, "value", 0),
                                    intMember(command, "subvalue", 3));
        return reply(kRetSuccess);
    }
    if (cmd == "leavematch") {
        m_sessions.disconnectPhotonSvr();
        return reply(kRetSuccess);
    }
    if (cmd == "sndmsg" || cmd == "sndmsgun") {
        const Json::Value* rmsg = member(command, "rmsg");
        const std::string text = rmsg != nullptr && rmsg->isString() ? rmsg->asString() : "";
        // The limit is in bytes, not characters: 32767 passes, while 32768 would become -32768 in
        // the cast below.
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
            // The session counts bytes in 16 bits; a longer text would be cut.
            JLOG_WARN(kTag, "message of %zu bytes is too long to send", text.size());
        } else {
            m_sessions.sendData(reinterpret_cast<const std::uint8_t*>(text.data()),
                                static_cast<std::int16_t>(text.size()));
        }
        return reply(kRetSuccess);
    }
    // Answered here, so these never reach the host.
    if (cmd == "gamestart" || cmd == "googleinvite" || cmd == "googleinviteview" ||
        cmd == "gcminviteedok" || cmd == "googleinviteedok") {
        return reply(kRetSuccess);
    }
    return askHost(command);
}

Json::Value PlayGameServices::askHost(const Json::Value& command) const {
    // The host gets the whole command as it came, with cmd in its original case.
    const std::string answer =
        janggi::host::Host::getInstance().vkPlayGameMessage(styledJson(command));
    Json::Value parsed;
    // Callers read members of the reply, so anything but an object is a failure.
    if (!parseJsonText(answer, &parsed) || !parsed.isObject()) return reply(kRetHostFailed);
    return parsed;
}

}  // namespace janggi::online
