// The shared room state of the service: the connected players, the lobbies
// and their rooms, the random-join matchmaker, and the relay of room events.
// Every operation takes the registry mutex, decides, records the frames to
// send with each recipient's sequence number, unlocks, and only then hands the
// frames to the recipients. A random join searches its lobby's LobbyIndex
// without that mutex and then enters the room it found under it, so a search
// never holds up the relay. Owned by the server (or a test); any thread; the
// requests of one peer come one at a time (its connection's strand).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "messaging/wire/Frame.h"
#include "server/LobbyFilter.h"
#include "server/LobbyIndex.h"
#include "server/Peer.h"

namespace janggi::server {

using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

struct RoomLimits {
    std::size_t maxRooms = 10000;
    std::size_t maxRoomsCreatedPerConnection = 32;
    // Rooms the connections of one source address may hold at once, so that
    // one source cannot take every room.
    std::size_t maxRoomsPerSource = 1000;
    std::uint8_t maxPlayersPerRoom = 16;
    std::int32_t maxEmptyRoomTtlMs = 300000;
    // The empty-room time-to-live of a room that nobody but its creator ever
    // entered: no one is waiting to come back to it.
    std::int32_t maxUnjoinedRoomTtlMs = 2000;
    // Lobby filter nodes one random join may evaluate (about 5 ns each).
    std::size_t searchBudget = 50000;
};

// Told when a room of this registry loses a player or is dropped, so that a
// shared directory of rooms can follow (a cluster node). Called on any thread
// with the room state locked: it must return quickly and must not call the
// registry.
class SeatListener {
  public:
    virtual ~SeatListener() = default;
    // A player left the room, which stays (it has players, or waits out its
    // empty-room time-to-live).
    virtual void seatFreed(const std::string& room) = 0;
    virtual void roomDropped(const std::string& room) = 0;
};

// Sees the room requests as they arrive, e.g. for a test that watches a
// search widen. Called on a network thread with the room state locked: it
// must return quickly and must not call the server.
struct RoomObserver {
    std::function<void(const std::string& playerName, const wire::JoinRandom&)> joinRandom;
    std::function<void(const std::string& playerName, const wire::CreateRoom&)> createRoom;
};

class RoomRegistry {
  public:
    struct Stats {
        std::size_t players = 0;
        std::size_t rooms = 0;
    };

    RoomRegistry(RoomLimits limits, std::vector<std::string> regions, SteadyClock clock,
                 std::uint32_t seed = std::random_device{}(), RoomObserver observer = {});
    ~RoomRegistry();

    const std::vector<std::string>& regions() const { return m_regions; }

    // A client said hello; it is answered with the region list. The rooms of
    // the peers of one source (Peer::source()) are counted together.
    void attach(const std::shared_ptr<Peer>& peer, std::uint32_t requestId,
                const wire::Hello& hello);
    // The connection is gone: the player leaves its room, which is told so.
    void detach(Peer& peer);

    void selectRegion(Peer& peer, std::uint32_t requestId, const wire::SelectRegion& request);
    void joinRandom(Peer& peer, std::uint32_t requestId, const wire::JoinRandom& request);
    void createRoom(Peer& peer, std::uint32_t requestId, const wire::CreateRoom& request);
    void joinRandomOrCreate(Peer& peer, std::uint32_t requestId,
                            const wire::JoinRandomOrCreate& request);
    void leaveRoom(Peer& peer, std::uint32_t requestId);
    void raiseEvent(Peer& peer, std::uint32_t requestId, const wire::RaiseEvent& request);

    // Drops empty rooms whose time-to-live has run out.
    void expireRooms();
    // Forgets every player and room (server shutdown).
    void clear();

    Stats stats() const;

    // What a player's connection has told the registry so far.
    struct PlayerView {
        std::string name;
        std::string appVersion;
        std::string region;  // empty until one is chosen
        bool inRoom = false;
    };
    std::optional<PlayerView> view(Peer& peer) const;

    // Room requests decided elsewhere (a cluster's shared directory): enter
    // the named room, or create the room with the request's name, answering
    // as the request `op` would. True when the player is now in the room.
    bool joinNamed(Peer& peer, std::uint32_t requestId, wire::RoomOp op, const std::string& room);
    bool createNamed(Peer& peer, std::uint32_t requestId, wire::RoomOp op,
                     const wire::CreateRoom& request);
    // Set before the registry is used; not owned.
    void setSeatListener(SeatListener* listener) { m_seats = listener; }

    struct Room;
    struct Player;

  private:
    struct Outgoing {
        std::shared_ptr<Peer> to;
        std::uint64_t sequence = 0;
        SharedBytes frame;
    };
    using Outbox = std::vector<Outgoing>;

    void queue(Outbox& out, const std::shared_ptr<Peer>& to, const wire::Frame& frame);
    void queue(Outbox& out, const std::shared_ptr<Peer>& to, const SharedBytes& frame);
    static void send(Outbox& out);

    Player* playerOf(Peer& peer);
    void roomResult(Outbox& out, Player& player, std::uint32_t requestId, wire::RoomOp op,
                    std::int32_t code, const std::string& message);
    // A random join: checks the request, then searches the lobby without the
    // registry mutex and enters the room found under it. `orCreate`: the room
    // to make when nothing fits.
    void randomJoin(Peer& peer, std::uint32_t requestId, wire::RoomOp op,
                    const wire::JoinRandom& request, const wire::CreateRoom* orCreate);
    // Under the mutex: the player may ask for a room (a region chosen, in no
    // room); else the refusal is queued and null returned.
    Player* roomRequester(Outbox& out, Peer& peer, std::uint32_t requestId, wire::RoomOp op);
    Room* makeRoom(Player& player, const wire::CreateRoom& request, std::int32_t* code,
                   std::string* message);
    void enter(Outbox& out, Player& player, Room& room, std::uint32_t requestId, wire::RoomOp op);
    void leave(Outbox& out, Player& player);
    void dropRoom(Room& room);
    // Puts the room in its lobby's index, or takes it out, as it can or can
    // no longer be joined.
    void reindex(Room& room);
    static bool joinable(const Room& room);

    const RoomLimits m_limits;
    const std::vector<std::string> m_regions;
    const SteadyClock m_clock;
    const RoomObserver m_observer;

    const std::uint32_t m_seed;

    mutable std::mutex m_mutex;
    std::map<Peer*, std::unique_ptr<Player>> m_players;
    std::map<std::string, std::unique_ptr<Room>> m_rooms;
    std::map<std::uint64_t, Room*> m_roomsById;
    std::map<Room*, std::chrono::steady_clock::time_point> m_emptyRooms;  // with their expiry
    std::map<std::string, std::size_t> m_roomsOfSource;
    struct Lobby {
        std::shared_ptr<LobbyIndex> index;
        std::size_t rooms = 0;
    };
    std::map<LobbyKey, Lobby> m_lobbies;
    std::uint64_t m_roomCounter = 0;  // for the names the server picks
    std::uint64_t m_roomIds = 0;
    std::uint64_t m_lobbyCounter = 0;
    SeatListener* m_seats = nullptr;
};

}  // namespace janggi::server
