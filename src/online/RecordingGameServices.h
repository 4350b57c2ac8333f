// Game services for tests: records every command and answers each with the
// reply the test chose. Never linked into the game. Owner: the test; main
// thread.
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "online/GameServices.h"

namespace janggi::online {

class RecordingGameServices : public GameServices {
  public:
    // The reply to every following command; a null value until set.
    void setReply(Json::Value reply) { reply_ = std::move(reply); }

    Json::Value vkPlayGameMessage(const Json::Value& command) override {
        commands_.push_back(command);
        return reply_;
    }

    const std::vector<Json::Value>& commands() const { return commands_; }
    // The commands whose "cmd" equals `cmd`.
    std::vector<Json::Value> commandsNamed(const std::string& cmd) const {
        std::vector<Json::Value> found;
        for (const Json::Value& command : commands_) {
            if (command.isObject() && command.isMember("cmd") && command["cmd"].isString() &&
                command["cmd"].asString() == cmd) {
                found.push_back(command);
            }
        }
        return found;
    }
    void clear() { commands_.clear(); }

  private:
    Json::Value reply_;
    std::vector<Json::Value> commands_;
};

}  // namespace janggi::online
