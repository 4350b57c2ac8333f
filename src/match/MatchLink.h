// Where the match controller sends what goes to the online opponent: binary
// packets (handed to the session unchanged) and JSON commands for the
// game-services command function ("leavematch", "sndmsg" with a text message).
// The online code implements it; tests wire two controllers back to back. Not
// owned by the controller; main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class MatchLink {
  public:
    virtual ~MatchLink() = default;
    virtual void sendMultiByte(const std::uint8_t* bytes, std::size_t length) = 0;
    virtual void sendGameCommand(const std::string& json) = 0;
};
