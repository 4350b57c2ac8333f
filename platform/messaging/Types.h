// Values the room-messaging client takes and reports: players, room options,
// authentication values, the enumerations of its calls and the error codes of
// its results. Plain data, copied freely between threads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "messaging/wire/Frame.h"

namespace janggi::messaging {

// Room and player properties: integer or text values by name.
using Properties = wire::Properties;
using PropertyValue = wire::PropertyValue;

// Error codes of the listener results. Codes of the service's refusals are
// passed on as the service sent them (see server/PROTOCOL.md).
namespace ErrorCode {
inline constexpr int OK = 0;
inline constexpr int NO_MATCH_FOUND = wire::code::kNoMatchFound;  // 32760
inline constexpr int INVALID_FILTER = wire::code::kInvalidFilter;
// The client's own codes, for failures that never reached the service.
inline constexpr int CONNECT_FAILED = 1040;
inline constexpr int CONNECTION_LOST = 1041;
inline constexpr int SERVER_GOING_AWAY = 1042;
inline constexpr int TIMEOUT = 1043;
}  // namespace ErrorCode

enum class ConnectionProtocol : std::uint8_t { WebSocket = 1 };

// How the region is chosen after the service lists its regions: Default
// takes the first by itself; Select reports the list through
// onAvailableRegions and waits for selectRegion().
enum class RegionSelectionMode : std::uint8_t { Default = 0, Select = 2 };

enum class MatchmakingMode : std::uint8_t { FillRoom = 0, SerialMatching = 1, RandomMatching = 2 };

// In the SQL lobby a random join is decided by its filter over the room
// properties C0..C9 listed in the lobby; in the default lobby by its
// expected properties.
enum class LobbyType : std::uint8_t { Default = 0, SqlLobby = 2 };

enum class ReceiverGroup : std::uint8_t { Others = 0, All = 1, MasterClient = 2 };

// The service does not check a password: the user id names the player in
// the service's own logs only.
struct AuthenticationValues {
    std::string userId;
};

struct RoomOptions {
    bool isVisible = true;
    bool isOpen = true;
    std::uint8_t maxPlayers = 0;  // 0: the service's limit
    Properties customRoomProperties;
    std::vector<std::string> propsListedInLobby;
    std::string lobbyName;
    LobbyType lobbyType = LobbyType::Default;
    std::int32_t emptyRoomTtlMs = 0;  // how long a room outlives its last player
};

// Every event travels reliably and in order on the one connection.
struct RaiseEventOptions {
    ReceiverGroup receiverGroup = ReceiverGroup::Others;
};

class Player {
  public:
    Player() = default;
    Player(int number, std::string name, bool isMasterClient)
        : m_number(number), m_name(std::move(name)), m_isMasterClient(isMasterClient) {}

    int getNumber() const { return m_number; }
    const std::string& getName() const { return m_name; }
    bool getIsMasterClient() const { return m_isMasterClient; }

  private:
    int m_number = -1;
    std::string m_name;
    bool m_isMasterClient = false;
};

// Connection states as the client reports them.
enum class ClientState : std::uint8_t {
    Disconnected,
    Connecting,        // network connection and hello in progress
    WaitingForRegion,  // regions listed, selectRegion() awaited
    Connected,         // in the service, no room
    Joining,
    InRoom,
    Leaving,
    Disconnecting,
};

}  // namespace janggi::messaging
