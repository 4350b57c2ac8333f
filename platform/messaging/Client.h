// The room-messaging client: connects to the room service over WebSocket
// (wss when the address says so), chooses a region, joins or creates rooms,
// raises events and reports every result through its Listener.
//
// Threads: service() does all network work and calls every listener handler,
// on the thread that calls it (the owner's service thread). The requests
// (connect, join, create, leave, raise, select region, disconnect) and the
// queries may be called from any thread at the same time; a request is sent
// by the next service() call. Owned by its creator; destroying it closes the
// connection without further callbacks, and must not race with service().
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "messaging/Listener.h"
#include "messaging/Types.h"

namespace janggi::messaging {

struct ClientOptions {
    ConnectionProtocol protocol = ConnectionProtocol::WebSocket;
    // Accepted for the callers that pass them; the service keeps no lobby
    // statistics and offers one port.
    bool autoLobbyStats = true;
    RegionSelectionMode regionSelectionMode = RegionSelectionMode::Default;
    bool useAlternativePorts = false;
    // Extra certificate authority (PEM) trusted for wss besides the system's.
    std::string tlsCaFile;
    std::chrono::milliseconds connectTimeout{10000};
    // No traffic for half of this: ping the service; for all of it: the
    // connection counts as lost.
    std::chrono::milliseconds idleTimeout{20000};
};

class Client {
  public:
    Client(Listener& listener, std::string appId, std::string appVersion,
           ClientOptions options = {});
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Starts connecting to `serverAddress` (see ServerAddress); of a list of
    // addresses, the first that answers is kept. False when already
    // connected or connecting, or an address does not parse.
    bool connect(const AuthenticationValues& auth, const std::string& userName,
                 const std::string& serverAddress);
    // Does the pending network work and dispatches the listener handlers.
    // Never blocks.
    void service(bool dispatchIncomingCommands = true);
    // Closes the connection; disconnectReturn follows from service().
    void disconnect();

    bool opJoinRandomRoom(const Properties& customRoomProperties = {}, std::uint8_t maxPlayers = 0,
                          MatchmakingMode matchmakingMode = MatchmakingMode::FillRoom,
                          const std::string& lobbyName = {},
                          LobbyType lobbyType = LobbyType::Default,
                          const std::string& sqlLobbyFilter = {});
    // An empty name lets the service choose a unique one.
    bool opCreateRoom(const std::string& roomName, const RoomOptions& options);
    bool opJoinRandomOrCreateRoom(const std::string& roomName, const RoomOptions& options,
                                  const Properties& customRoomProperties = {},
                                  std::uint8_t maxPlayers = 0,
                                  MatchmakingMode matchmakingMode = MatchmakingMode::FillRoom,
                                  const std::string& sqlLobbyFilter = {});
    // Rooms do not keep absent players, so coming back is not offered.
    bool opLeaveRoom(bool willComeBack = false, bool sendAuthCookie = false);
    // Only in a room; false when the content is over the protocol's bound.
    bool opRaiseEvent(bool reliable, std::span<const std::uint8_t> data, std::uint8_t eventCode,
                      const RaiseEventOptions& options = {});
    // Answers onAvailableRegions; false when no region choice is awaited.
    bool selectRegion(const std::string& region);

    ClientState getState() const;
    bool getIsInRoom() const;
    // The local player as the room knows it (number -1 outside a room).
    Player getLocalPlayer() const;
    // The players of the current room, in joining order.
    std::vector<Player> getRoomPlayers() const;
    std::string getRoomName() const;
    std::vector<std::string> getAvailableRegions() const;
    std::string getRegion() const;
    std::string getUserName() const;

    class Impl;

  private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace janggi::messaging
