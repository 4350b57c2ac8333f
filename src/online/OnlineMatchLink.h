// The match controller's line to the online opponent: binary packets go to
// the session unchanged, text messages and leaving the room go as JSON
// commands ("sndmsg", "leavematch") to the game-services command function.
// `deliver` hands what the opponent sent (the "rmsg" of a received
// "onmessage") to the controller: a packet, or a text message.
//
// Owner: the play screen, for the life of an online match; it uses the session
// manager and the command function without owning them. Thread: main thread.
#pragma once

#include <string_view>

#include "match/MatchLink.h"

class StageSolver;

namespace janggi::online {

class GameServices;
class PhotonManager;

class OnlineMatchLink final : public MatchLink {
  public:
    OnlineMatchLink(PhotonManager& sessions, GameServices& services)
        : m_sessions(sessions), m_services(services) {}

    // Packets longer than the session's 16-bit count are dropped (logged).
    void sendMultiByte(const std::uint8_t* bytes, std::size_t length) override;
    void sendPeerMessage(const PeerMessage& message) override;
    void leaveMatch() override;

    // What the opponent sent, to the controller: an "mg_byte" message becomes
    // its packet, any other text message its PeerMessage. Damaged or hostile
    // texts are dropped; false then.
    static bool deliver(std::string_view received, StageSolver& solver);

  private:
    PhotonManager& m_sessions;
    GameServices& m_services;
};

}  // namespace janggi::online
