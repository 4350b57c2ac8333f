// The room service of one node of a cluster: the room directory, the lobbies
// and random-join matchmaking live in Redis (shared by every node); each room
// is held by the node its creator is connected to, whose registry decides
// everything in it as in the single-process service. A player connected to
// another node is seated there as a RemotePeer; its requests and the frames
// for it travel between the nodes over Redis publish/subscribe, one channel
// per node, so they arrive in order and once. Nodes renew a heartbeat that
// expires; a node whose heartbeat is gone counts as vanished with all its
// players. See CLUSTER.md.
//
// Owned by the server (made by makeClusterRoomService). Room requests come
// from the network threads; three threads of its own publish, receive and
// keep the heartbeat (and reconnect after Redis was lost).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "server/RoomService.h"
#include "server/ServerConfig.h"
#include "server/cluster/RedisConnection.h"
#include "server/cluster/RedisUrl.h"
#include "server/cluster/RelayMessage.h"
#include "server/cluster/RemotePeer.h"

namespace janggi::server::cluster {

class ClusterRooms final : public RoomService, private SeatListener {
  public:
    ClusterRooms(RoomRegistry& registry, const ServerConfig& config);
    ~ClusterRooms() override;

    bool start() override;
    void stop() override;

    void attach(const std::shared_ptr<Peer>& peer, std::uint32_t requestId,
                const wire::Hello& hello) override;
    void detach(Peer& peer) override;
    void selectRegion(Peer& peer, std::uint32_t requestId,
                      const wire::SelectRegion& request) override;
    void joinRandom(Peer& peer, std::uint32_t requestId, const wire::JoinRandom& request) override;
    void createRoom(Peer& peer, std::uint32_t requestId, const wire::CreateRoom& request) override;
    void joinRandomOrCreate(Peer& peer, std::uint32_t requestId,
                            const wire::JoinRandomOrCreate& request) override;
    void leaveRoom(Peer& peer, std::uint32_t requestId) override;
    void raiseEvent(Peer& peer, std::uint32_t requestId, const wire::RaiseEvent& request) override;

    // True while this node is connected to Redis and registered.
    bool available() const { return m_available.load(); }

  private:
    using Clock = std::chrono::steady_clock;
    using Command = std::vector<std::string>;

    // A local player's seat in a room held by another node.
    enum class Seat { None, Joining, Remote, Orphaned };
    struct Local {
        std::weak_ptr<Peer> peer;
        Seat seat = Seat::None;
        std::uint64_t ticket = 0;
        std::string ownerNode;
        std::string ownerInstance;
        wire::RoomOp op = wire::RoomOp::JoinRandom;
        std::uint32_t requestId = 0;
        std::int32_t number = 0;
        std::int32_t master = 0;
        std::vector<std::int32_t> members;
        Clock::time_point deadline;
    };
    // A room this node holds, as listed in Redis (for listing it again).
    struct Owned {
        std::string lobbyKey;
        std::uint8_t maxPlayers = 0;
        bool listed = false;
        std::string lobbyValues;
        std::string properties;
        int seats = 0;
    };
    using GuestKey = std::tuple<std::string, std::string, std::uint64_t>;

    // ---- room requests (ClusterRooms.cpp) ----
    void roomRequest(Peer& peer, std::uint32_t requestId, wire::RoomOp op,
                     const wire::JoinRandom* join, const wire::CreateRoom* create);
    void seatLocally(Peer& peer, std::uint32_t requestId, wire::RoomOp op, const std::string& room);
    void createListed(Peer& peer, std::uint32_t requestId, wire::RoomOp op,
                      const wire::CreateRoom& request, const std::string& lobbyKey,
                      const std::string& expectedVersion, bool* versionMoved);
    void seatRemotely(Peer& peer, std::uint32_t requestId, wire::RoomOp op,
                      const RoomRegistry::PlayerView& view, const std::string& room,
                      const std::string& owner, const std::string& instance);
    void finishCreate(const std::string& room);
    void freeSeat(const std::string& room);
    static void reply(Peer& peer, const wire::Frame& frame);
    void orphanLocked(Local& local);

    // ---- relay between nodes ----
    void onRelay(const RelayMessage& message);
    void onJoin(const RelayMessage& message);
    void onToPlayer(const RelayMessage& message);
    void relayToPlayer(const RemotePeer& guest, const SharedBytes& frame);
    void publish(const std::string& node, RelayMessage message);

    // SeatListener: the registry's rooms lose players or go away.
    void seatFreed(const std::string& room) override;
    void roomDropped(const std::string& room) override;

    // ---- Redis link (ClusterLink.cpp) ----
    void enqueue(Command command);
    // Keeps a command just written on the publisher (m_publishMutex held).
    void keepWritten(Command command);
    std::optional<RedisReply> call(const Command& command);
    void markDown(const char* why);
    void publisherLoop();
    void subscriberLoop();
    void supervisorLoop();
    bool bringUp();
    void goDown();
    void checkNodes();
    void beat();
    std::string instance() const;

    // ---- holding the relay through a Redis outage (ClusterLink.cpp) ----
    // Ends the rooms this node shares with `node` (every node when empty):
    // guests from there leave, players seated there are told the others left.
    void endCrossNodeRooms(const std::string& node);
    // Whether this node may keep its instance on coming back to Redis: the
    // others then still know it, and the rooms it shares go on. Nothing when
    // Redis cannot tell yet; *runId is the run id of the Redis it reached.
    std::optional<bool> keepsInstance(const std::string& current, std::string* runId);
    // Waits (bounded) until every node this one shares rooms with listens on
    // its channel again, so that the held relay reaches it.
    void waitForListeners();
    // Tells every node this one has published to how far its messages went.
    void sendSyncs();
    // The subscriber's check of a relay message's sequence number; false when
    // the message is a Sync (nothing more to do with it).
    bool checkSequence(const RelayMessage& message);

    RoomRegistry& m_registry;
    const ServerConfig m_config;
    const std::string m_node;
    const std::chrono::milliseconds m_heartbeat;
    RedisUrl m_url;

    // Players and seats. Lock order: m_mutex, then the registry.
    mutable std::mutex m_mutex;
    std::map<Peer*, Local> m_locals;
    std::map<std::uint64_t, Peer*> m_tickets;
    std::map<GuestKey, std::shared_ptr<RemotePeer>> m_guests;
    std::map<std::string, std::vector<RelayMessage>> m_pendingCreates;
    std::uint64_t m_nextTicket = 1;
    std::uint64_t m_roomCounter = 0;
    std::mt19937 m_rng;

    std::mutex m_ownedMutex;  // taken inside the registry's lock
    std::map<std::string, Owned> m_owned;

    // The connection for requests of the network threads and the supervisor.
    std::mutex m_commandMutex;
    RedisConnection m_command;

    mutable std::mutex m_instanceMutex;
    std::string m_instance;
    std::atomic<bool> m_available{false};
    // Odd while connected; each change tells the publisher and the subscriber
    // to drop or make their connections.
    std::atomic<std::uint64_t> m_epoch{0};
    std::atomic<std::uint64_t> m_subscribedEpoch{0};

    std::mutex m_queueMutex;
    std::condition_variable m_queueReady;
    std::deque<std::pair<std::uint64_t, Command>> m_queue;  // with their epoch
    // While Redis is away: the relayed messages held for when it returns, in
    // order (under m_queueMutex). Held at most the peers' idle time-out.
    bool m_holding = false;
    bool m_heldOverflow = false;
    std::deque<Command> m_held;

    // The sequence numbers of the relay: the last published to each (node,
    // instance), under m_sequenceMutex, which also keeps publishing in that
    // order (lock order: m_sequenceMutex, then m_publishMutex); the last
    // received from each (node, instance), subscriber thread only.
    std::mutex m_sequenceMutex;
    std::map<std::pair<std::string, std::string>, std::uint64_t> m_sentSequence;
    std::map<std::pair<std::string, std::string>, std::uint64_t> m_receivedSequence;

    // The publishing connection; whoever writes on it holds the mutex (the
    // publisher thread, or a thread that finds nothing queued before it).
    // Lock order: m_publishMutex, then m_queueMutex.
    std::mutex m_publishMutex;
    RedisConnection m_publisher;
    std::uint64_t m_publisherEpoch = 0;
    // The last commands written on it, oldest first (under m_publishMutex).
    // Redis does not answer on this connection, so those written just before
    // it went away may never have arrived: they are sent again, before the
    // held relay, when it returns (the receivers drop what they already had).
    std::deque<Command> m_written;

    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_downRequested = false;
    std::atomic<bool> m_stopping{false};
    std::vector<std::thread> m_threads;

    // The supervisor's view of the nodes at its last look: id -> instance.
    std::map<std::string, std::string> m_lastLive;
    bool m_reportedUnreachable = false;
    // Supervisor thread: when the link went down and came up last, and the
    // run id of the Redis it was connected to (a restarted Redis has a new
    // one and has forgotten every key).
    Clock::time_point m_downSince;
    Clock::time_point m_upSince;
    std::string m_redisRunId;
};

// The RoomServiceFactory of a cluster node (ServerConfig::roomService).
std::unique_ptr<RoomService> makeClusterRoomService(RoomRegistry& registry,
                                                    const ServerConfig& config);

}  // namespace janggi::server::cluster
