// The session's listener on its messaging client: the handlers that act turn
// the client's results into session steps (connected, widen the search or
// create a room, entered a room, a player entered or left, an event arrived,
// left, disconnected, the region list); every other handler keeps the
// library's empty default.
//
// Owner: its PhotonSession, which keeps it alive longer than the client.
// Thread: the service thread (the client dispatches from its service call).
#pragma once

#include "messaging/Listener.h"

namespace janggi::online {

class PhotonSession;

class LoadBalancingListener final : public messaging::Listener {
  public:
    explicit LoadBalancingListener(PhotonSession& session) : m_session(session) {}

    void connectReturn(int errorCode, const std::string& errorString, const std::string& region,
                       const std::string& cluster) override;
    void connectionErrorReturn(int errorCode) override;
    void clientErrorReturn(int errorCode) override;
    void serverErrorReturn(int errorCode) override;
    void disconnectReturn() override;
    void onAvailableRegions(const std::vector<std::string>& regions,
                            const std::vector<std::string>& regionServers) override;
    void joinRandomRoomReturn(int localPlayerNr, const messaging::Properties& roomProperties,
                              const messaging::Properties& playerProperties, int errorCode,
                              const std::string& errorString) override;
    void createRoomReturn(int localPlayerNr, const messaging::Properties& roomProperties,
                          const messaging::Properties& playerProperties, int errorCode,
                          const std::string& errorString) override;
    void joinRandomOrCreateRoomReturn(int localPlayerNr,
                                      const messaging::Properties& roomProperties,
                                      const messaging::Properties& playerProperties, int errorCode,
                                      const std::string& errorString) override;
    void leaveRoomReturn(int errorCode, const std::string& errorString) override;
    void joinRoomEventAction(int playerNr, const std::vector<int>& playerNumbers,
                             const messaging::Player& player) override;
    void leaveRoomEventAction(int playerNr, bool isInactive) override;
    void customEventAction(int playerNr, std::uint8_t eventCode,
                           const std::vector<std::uint8_t>& content) override;

  private:
    PhotonSession& m_session;
};

}  // namespace janggi::online
