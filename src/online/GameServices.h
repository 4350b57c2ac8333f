// The game-services command function: every request to the platform's game
// services (sign-in, leaderboards, achievements, the cloud copy of the save
// data) and to the online session is one JSON command answered by one JSON
// reply. Later results come back as texts through the game-message queue, not
// through this call.
//
// This is the interface the rest of the game calls; the online subsystem
// implements it. Owner: whoever installs an implementation keeps it alive while
// it is in use. Thread: main thread.
#pragma once

#include <json/json.h>

namespace janggi::online {

// Reply codes of "ret_code".
inline constexpr const char* kRetSuccess = "0";
inline constexpr const char* kRetRefused = "1";
inline constexpr const char* kRetHostFailed = "50001";

class GameServices {
  public:
    virtual ~GameServices() = default;

    // Sends one command, a JSON object with "cmd" and the members that command
    // takes ("value", "subvalue", "rmsg"), and returns the reply object with its
    // "ret_code".
    virtual Json::Value vkPlayGameMessage(const Json::Value& command) = 0;
};

// True when a reply is an object whose "ret_code" is the success code.
inline bool isSuccessReply(const Json::Value& reply) {
    if (!reply.isObject()) return false;
    const Json::Value* code = reply.find("ret_code", "ret_code" + 8);
    return code != nullptr && code->isString() && code->asString() == kRetSuccess;
}

}  // namespace janggi::online
