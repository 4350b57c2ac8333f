// The game-services command function of the game: `vkPlayGameMessage` takes
// one JSON command and answers one JSON reply. The online session's commands
// ("startmatch", "leavematch", "sndmsg", "sndmsgun") are handled here by the
// session manager; the invitation acknowledgements and "gamestart" need
// nothing; every other command goes to the host's method of the same name,
// whose reply is parsed ("50001" when the host has none or it is not a JSON
// object). "cmd" is compared without regard to letter case.
//
// Owner: the application manager, which hands it to AppManagerCore as the
// game services; it uses a session manager it does not own. Thread: main.
#pragma once

#include <string>

#include "online/GameServices.h"

namespace janggi::online {

class PhotonManager;

class PlayGameServices final : public GameServices {
  public:
    explicit PlayGameServices(PhotonManager& sessions, std::string appId);

    Json::Value vkPlayGameMessage(const Json::Value& command) override;

    // The reply {"ret_code":code}.
    static Json::Value reply(const char* code);

  private:
    Json::Value askHost(const Json::Value& command) const;

    PhotonManager& m_sessions;
    std::string m_appId;
};

}  // namespace janggi::online
