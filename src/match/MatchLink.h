// Where the match controller sends what goes to the online opponent: binary
// packets (handed to the session unchanged), text messages, and leaving the
// match's room. The online code implements it and speaks the network's texts
// (the JSON commands of the game-services command function, "sndmsg" and
// "leavematch"); tests wire two controllers back to back. Not owned by the
// controller; main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// A text message between the two devices of an online match, sent and
// received: "mg_gvup" (gives up), "mg_rty" (asks for a rematch) or
// "sendsavedata" (the sender's grade, totals and country). A received message
// holds what the peer's text held; members it lacked, or held with the wrong
// type, are empty.
struct PeerMessage {
    std::string cmd;
    std::optional<int> level;
    std::optional<int> wins;
    std::optional<int> losses;
    std::string country;
};

class MatchLink {
  public:
    virtual ~MatchLink() = default;
    virtual void sendMultiByte(const std::uint8_t* bytes, std::size_t length) = 0;
    virtual void sendPeerMessage(const PeerMessage& message) = 0;
    // Takes this player out of the match's room; the opponent is told.
    virtual void leaveMatch() = 0;
};
