// The match controller's line to the online opponent: binary packets go to
// the session unchanged, JSON commands ("leavematch", "sndmsg" with a text
// message) to the game-services command function.
//
// Owner: the play screen, for the life of an online match; it uses the session
// manager and the command function without owning them. Thread: main thread.
#pragma once

#include "match/MatchLink.h"

namespace janggi::online {

class GameServices;
class PhotonManager;

class OnlineMatchLink final : public MatchLink {
  public:
    OnlineMatchLink(PhotonManager& sessions, GameServices& services)
        : m_sessions(sessions), m_services(services) {}

    // Packets longer than the session's 16-bit count are dropped (logged).
    void sendMultiByte(const std::uint8_t* bytes, std::size_t length) override;
    // A text that is not a JSON object is dropped (logged).
    void sendGameCommand(const std::string& json) override;

  private:
    PhotonManager& m_sessions;
    GameServices& m_services;
};

}  // namespace janggi::online
