// What the room-messaging client reports to its owner. Every handler is
// called from Client::service(), on the thread that calls it, never while
// the client holds a lock, so a handler may call the client back. Handlers
// a program does not need keep their empty default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "messaging/Types.h"

namespace janggi::messaging {

class Listener {
  public:
    virtual ~Listener() = default;

    // The service accepted the connection in `region` (error 0), or refused
    // it; after a refusal the client disconnects and disconnectReturn follows.
    virtual void connectReturn(int /*errorCode*/, const std::string& /*errorString*/,
                               const std::string& /*region*/, const std::string& /*cluster*/) {}
    // The network connection failed or was lost; disconnectReturn follows.
    virtual void connectionErrorReturn(int /*errorCode*/) {}
    // Not raised by this client: requests that cannot be sent are refused
    // at once by their call returning false.
    virtual void clientErrorReturn(int /*errorCode*/) {}
    // The service refused a request outside the room results.
    virtual void serverErrorReturn(int /*errorCode*/) {}
    // The connection is closed, whichever way it ended. Once per connect().
    virtual void disconnectReturn() {}

    // The regions the service offers (RegionSelectionMode::Select); answer
    // with Client::selectRegion().
    virtual void onAvailableRegions(const std::vector<std::string>& /*regions*/,
                                    const std::vector<std::string>& /*regionServers*/) {}

    virtual void joinRandomRoomReturn(int /*localPlayerNr*/, const Properties& /*roomProperties*/,
                                      const Properties& /*playerProperties*/, int /*errorCode*/,
                                      const std::string& /*errorString*/) {}
    virtual void createRoomReturn(int /*localPlayerNr*/, const Properties& /*roomProperties*/,
                                  const Properties& /*playerProperties*/, int /*errorCode*/,
                                  const std::string& /*errorString*/) {}
    virtual void joinRandomOrCreateRoomReturn(int /*localPlayerNr*/,
                                              const Properties& /*roomProperties*/,
                                              const Properties& /*playerProperties*/,
                                              int /*errorCode*/,
                                              const std::string& /*errorString*/) {}
    virtual void leaveRoomReturn(int /*errorCode*/, const std::string& /*errorString*/) {}

    // A player entered the room the client is in: the local player included,
    // right after the join or create result.
    virtual void joinRoomEventAction(int /*playerNr*/, const std::vector<int>& /*playerNumbers*/,
                                     const Player& /*player*/) {}
    virtual void leaveRoomEventAction(int /*playerNr*/, bool /*isInactive*/) {}
    // An event another player raised (or this one, with ReceiverGroup::All).
    virtual void customEventAction(int /*playerNr*/, std::uint8_t /*eventCode*/,
                                   const std::vector<std::uint8_t>& /*content*/) {}
};

}  // namespace janggi::messaging
