// [SECTION] Start and stop
// [SECTION] Commands and the publish queue
// [SECTION] Subscriber
// [SECTION] Supervisor: heartbeat, vanished nodes, reconnecting
#include <poll.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "ClusterKeys.h"
#include "ClusterRooms.h"
#include "util/Log.h"

namespace janggi::server::cluster {

namespace {

constexpr std::chrono::milliseconds kRedisTimeout{1000};
// Commands waiting to be sent when Redis stops taking them: beyond this the
// link counts as lost.
constexpr std::size_t kMaxQueued = 200000;

std::string newInstanceId() {
    std::random_device rd;
    const std::uint64_t v = (std::uint64_t{rd()} << 32) ^ rd();
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

}  // namespace

// ---- [SECTION] Start and stop ----

bool ClusterRooms::start() {
    std::string error;
    const auto url = parseRedisUrl(m_config.cluster.redisUrl, &error);
    if (!url) {
        JLOG_ERROR("cluster", "%s", error.c_str());
        return false;
    }
    if (m_node.empty()) {
        JLOG_ERROR("cluster", "a cluster node needs a node id");
        return false;
    }
    m_url = *url;
    // A password on the command line is visible to every local user; the
    // environment keeps it to the node's own processes.
    if (m_url.password.empty()) {
        if (const char* password = std::getenv("JANGGI_REDIS_PASSWORD")) m_url.password = password;
    }
    m_stopping = false;
    m_threads.emplace_back([this] { publisherLoop(); });
    m_threads.emplace_back([this] { subscriberLoop(); });
    m_threads.emplace_back([this] { supervisorLoop(); });
    // Serve at once when Redis answers; otherwise room requests are refused
    // with a clear message until it does.
    std::unique_lock lock(m_wakeMutex);
    if (!m_wake.wait_for(lock, 2 * kRedisTimeout, [this] { return m_available.load(); })) {
        JLOG_WARN("cluster", "Redis at %s does not answer yet; rooms wait for it",
                  m_url.describe().c_str());
    }
    return true;
}

void ClusterRooms::stop() {
    if (m_threads.empty()) return;
    m_stopping = true;
    { std::lock_guard lock(m_wakeMutex); }
    m_wake.notify_all();
    m_queueReady.notify_all();
    for (auto& t : m_threads) t.join();
    m_threads.clear();
    m_available = false;
    {
        std::lock_guard lock(m_publishMutex);
        m_publisher.close();
    }
    // Leave at once rather than when the heartbeat runs out: the others see
    // this node gone on their next look.
    {
        std::lock_guard lock(m_commandMutex);
        if (m_command.connected()) {
            (void)m_command.command({"DEL", keys::node(m_node)});
            (void)m_command.command({"EVAL", keys::kSweep, "3", keys::owned(m_node),
                                     keys::node(m_node), keys::kNodes, m_node, keys::kRoomPrefix,
                                     keys::kLobbyPrefix});
        }
        m_command.close();
    }
    std::lock_guard lock(m_mutex);
    m_guests.clear();
    m_tickets.clear();
    m_locals.clear();
}

std::string ClusterRooms::instance() const {
    std::lock_guard lock(m_instanceMutex);
    return m_instance;
}

// ---- [SECTION] Commands and the publish queue ----

std::optional<RedisReply> ClusterRooms::call(const Command& command) {
    std::optional<RedisReply> reply;
    {
        std::lock_guard lock(m_commandMutex);
        if (!m_command.connected()) return std::nullopt;
        reply = m_command.command(command);
    }
    if (!reply) markDown("the command connection broke");
    if (reply && reply->isError()) {
        JLOG_WARN("cluster", "Redis refused %s: %s", command.front().c_str(), reply->text.c_str());
    }
    return reply;
}

void ClusterRooms::enqueue(Command command) {
    if (!m_available) return;  // lost anyway: the rooms that needed it end
    const std::uint64_t epoch = m_epoch.load();
    {
        // With nothing queued before it, the command is written at once
        // rather than handed to the publisher thread: one wake-up less on
        // the way of every relayed frame.
        std::unique_lock publishing(m_publishMutex, std::try_to_lock);
        if (publishing.owns_lock() && m_publisherEpoch == epoch && m_publisher.connected()) {
            bool idle = false;
            {
                std::lock_guard lock(m_queueMutex);
                idle = m_queue.empty();
            }
            if (idle) {
                const bool written = m_publisher.append(command) && m_publisher.flush();
                publishing.unlock();
                if (!written) markDown("the publisher connection broke");
                return;
            }
        }
    }
    bool overflow = false;
    {
        std::lock_guard lock(m_queueMutex);
        if (m_queue.size() >= kMaxQueued) {
            overflow = true;
        } else {
            m_queue.emplace_back(epoch, std::move(command));
        }
    }
    if (overflow) return markDown("Redis does not keep up with the relay");
    m_queueReady.notify_one();
}

void ClusterRooms::markDown(const char* why) {
    if (m_available.exchange(false)) JLOG_WARN("cluster", "Redis link lost: %s", why);
    {
        std::lock_guard lock(m_wakeMutex);
        m_downRequested = true;
    }
    m_wake.notify_all();
}

// Writes what was queued in batches, in the order it was queued. Redis is
// told not to answer on this connection, so a relayed frame never waits for
// the replies to the ones before it; a lost link shows as a failed write here
// or as a broken subscription.
void ClusterRooms::publisherLoop() {
    std::deque<std::pair<std::uint64_t, Command>> batch;
    while (!m_stopping) {
        {
            std::unique_lock lock(m_queueMutex);
            m_queueReady.wait_for(lock, std::chrono::milliseconds(100),
                                  [this] { return m_stopping.load() || !m_queue.empty(); });
        }
        // Held from taking the batch to its last write, so that no command
        // written directly can overtake one queued before it.
        std::lock_guard publishing(m_publishMutex);
        const std::uint64_t epoch = m_epoch.load();
        if (epoch % 2 == 0) {
            m_publisher.close();
            continue;
        }
        if (m_publisherEpoch != epoch || !m_publisher.connected()) {
            std::string error;
            if (!m_publisher.connect(m_url, kRedisTimeout, &error) ||
                !m_publisher.append({"CLIENT", "REPLY", "OFF"}) || !m_publisher.flush()) {
                m_publisher.close();
                markDown("the publisher cannot connect");
                continue;
            }
            m_publisherEpoch = epoch;
        }
        batch.clear();
        {
            std::lock_guard lock(m_queueMutex);
            batch.swap(m_queue);
        }
        bool ok = true;
        for (auto& [commandEpoch, command] : batch) {
            if (commandEpoch != epoch) continue;  // queued before the link was lost
            if (!m_publisher.append(command)) {
                ok = false;
                break;
            }
        }
        if (!ok || !m_publisher.flush()) markDown("the publisher connection broke");
    }
}

// ---- [SECTION] Subscriber ----

// One connection subscribed to this node's channel; messages are handled one
// after the other on this thread, in the order they were published.
void ClusterRooms::subscriberLoop() {
    RedisConnection connection;
    std::uint64_t connectedEpoch = 0;
    while (!m_stopping) {
        const std::uint64_t epoch = m_epoch.load();
        if (epoch % 2 == 0) {
            connection.close();
            std::unique_lock lock(m_wakeMutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(50),
                            [this, epoch] { return m_stopping.load() || m_epoch.load() != epoch; });
            continue;
        }
        if (connectedEpoch != epoch || !connection.connected()) {
            std::string error;
            const bool subscribed = connection.connect(m_url, kRedisTimeout, &error) && [&] {
                const auto reply = connection.command({"SUBSCRIBE", keys::channel(m_node)});
                return reply && !reply->isError();
            }();
            if (!subscribed) {
                connection.close();
                markDown("the subscriber cannot subscribe");
                std::unique_lock lock(m_wakeMutex);
                m_wake.wait_for(lock, std::chrono::milliseconds(50),
                                [this] { return m_stopping.load(); });
                continue;
            }
            connectedEpoch = epoch;
            {
                std::lock_guard lock(m_wakeMutex);
                m_subscribedEpoch = epoch;
            }
            m_wake.notify_all();
        }
        bool broken = false;
        while (auto reply = connection.nextBuffered(&broken)) {
            if (reply->type != RedisReply::Type::Array || reply->items.size() != 3 ||
                reply->items[0].text != "message") {
                continue;
            }
            const auto& payload = reply->items[2].text;
            const auto message = decodeRelay(
                std::span(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()));
            if (!message) {
                JLOG_WARN("cluster", "ignoring a malformed relay message (%zu bytes)",
                          payload.size());
                continue;
            }
            onRelay(*message);
        }
        if (broken) {
            markDown("the subscriber connection broke");
            continue;
        }
        pollfd p{connection.fd(), POLLIN, 0};
        if (::poll(&p, 1, 100) > 0 && !connection.readAvailable()) {
            markDown("the subscriber connection broke");
        }
    }
}

// ---- [SECTION] Supervisor: heartbeat, vanished nodes, reconnecting ----

void ClusterRooms::supervisorLoop() {
    const auto tick = std::max(std::chrono::milliseconds(20), m_heartbeat / 10);
    bool up = false;
    while (!m_stopping) {
        if (!up) {
            up = bringUp();
            if (!up) {
                std::unique_lock lock(m_wakeMutex);
                m_wake.wait_for(lock, std::chrono::milliseconds(200),
                                [this] { return m_stopping.load(); });
            }
            continue;
        }
        {
            std::unique_lock lock(m_wakeMutex);
            m_wake.wait_for(lock, tick, [this] { return m_stopping.load() || m_downRequested; });
            if (m_stopping) break;
            if (m_downRequested) {
                m_downRequested = false;
                lock.unlock();
                goDown();
                up = false;
                continue;
            }
        }
        beat();
        if (m_available) checkNodes();
    }
}

bool ClusterRooms::bringUp() {
    {
        std::lock_guard lock(m_wakeMutex);
        m_downRequested = false;
    }
    std::string error;
    {
        std::lock_guard lock(m_commandMutex);
        if (!m_command.connect(m_url, kRedisTimeout, &error)) {
            if (!m_reportedUnreachable) {
                JLOG_WARN("cluster", "cannot reach Redis at %s: %s", m_url.describe().c_str(),
                          error.c_str());
            }
            m_reportedUnreachable = true;
            return false;
        }
    }
    m_reportedUnreachable = false;
    // Every connection is a new instance of this node: the others forget
    // whatever they had with the one before.
    const std::string inst = newInstanceId();
    {
        std::lock_guard lock(m_instanceMutex);
        m_instance = inst;
    }
    const auto ttl = std::to_string(m_heartbeat.count() * 7 / 10);
    bool ok = call({"SET", keys::node(m_node), inst, "PX", ttl}).has_value() &&
              call({"SADD", keys::kNodes, m_node}).has_value() &&
              call({"EVAL", keys::kSweep, "3", keys::owned(m_node), keys::node(m_node),
                    keys::kNodes, m_node, keys::kRoomPrefix, keys::kLobbyPrefix})
                  .has_value();
    // List again the rooms this node kept through the outage.
    std::map<std::string, Owned> owned;
    {
        std::lock_guard lock(m_ownedMutex);
        owned = m_owned;
    }
    for (const auto& [name, room] : owned) {
        if (!ok) break;
        const auto r =
            call({"EVAL", keys::kCreate, "5", keys::room(name), keys::lobby(room.lobbyKey),
                  keys::lobbyVersion(room.lobbyKey), keys::owned(m_node), keys::kSequence, "", name,
                  m_node, inst, room.lobbyKey, std::to_string(room.maxPlayers),
                  room.listed ? "1" : "0", room.lobbyValues, room.properties,
                  std::to_string(std::max(room.seats, 0)), "restore"});
        ok = r.has_value();
        if (r && r->type == RedisReply::Type::Integer && r->integer != 1) {
            JLOG_WARN("cluster", "room %s was taken by another node meanwhile; it stays unlisted",
                      name.c_str());
        }
    }
    if (!ok) {
        goDown();
        return false;
    }
    const std::uint64_t epoch = m_epoch.load() % 2 == 0 ? m_epoch.load() + 1 : m_epoch.load() + 2;
    m_epoch = epoch;
    m_queueReady.notify_all();
    std::unique_lock lock(m_wakeMutex);
    m_wake.notify_all();
    const bool subscribed = m_wake.wait_for(lock, 2 * kRedisTimeout, [&] {
        return m_stopping.load() || m_downRequested || m_subscribedEpoch.load() == epoch;
    });
    if (!subscribed || m_stopping || m_downRequested) {
        lock.unlock();
        goDown();
        return false;
    }
    JLOG_INFO("cluster", "node %s joined the cluster at %s (%zu rooms held)", m_node.c_str(),
              m_url.describe().c_str(), owned.size());
    m_available = true;
    lock.unlock();
    m_wake.notify_all();
    return true;
}

void ClusterRooms::goDown() {
    m_available = false;
    if (m_epoch.load() % 2 == 1) ++m_epoch;
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.clear();
    }
    {
        std::lock_guard lock(m_commandMutex);
        m_command.close();
    }
    // What crossed nodes cannot continue: relayed frames may have been lost.
    // Rooms of players all on this node go on as before.
    std::vector<std::shared_ptr<RemotePeer>> guests;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [peer, local] : m_locals) {
            if (local.seat == Seat::Joining || local.seat == Seat::Remote) orphanLocked(local);
        }
        for (auto& [key, guest] : m_guests) guests.push_back(std::move(guest));
        m_guests.clear();
    }
    for (const auto& guest : guests) m_registry.detach(*guest);
    m_wake.notify_all();
}

void ClusterRooms::beat() {
    const std::string inst = instance();
    const auto reply = call({"SET", keys::node(m_node), inst, "PX",
                             std::to_string(m_heartbeat.count() * 7 / 10), "GET"});
    if (!reply) return;
    if (reply->isNil()) {
        // The heartbeat lapsed (this node stalled): the others have taken it
        // for gone, so it rejoins as a new instance.
        markDown("this node's heartbeat lapsed");
    } else if (reply->text != inst) {
        markDown("another process renews this node id's heartbeat (two nodes with one --node-id?)");
    }
}

void ClusterRooms::checkNodes() {
    const auto members = call({"SMEMBERS", keys::kNodes});
    if (!members || members->type != RedisReply::Type::Array) return;
    std::map<std::string, std::string> live;
    for (const auto& item : members->items) {
        const auto reply = call({"GET", keys::node(item.text)});
        if (!reply) return;
        live[item.text] = reply->isNil() ? std::string() : reply->text;
    }
    for (const auto& [node, inst] : live) {
        if (node == m_node) continue;
        const auto before = m_lastLive.find(node);
        const bool changed = before != m_lastLive.end() && before->second != inst;
        if (inst.empty() || changed) {
            (void)call({"EVAL", keys::kSweep, "3", keys::owned(node), keys::node(node),
                        keys::kNodes, node, keys::kRoomPrefix, keys::kLobbyPrefix});
        }
    }
    m_lastLive = live;
    const auto alive = [&](const std::string& node, const std::string& inst) {
        const auto it = live.find(node);
        return it != live.end() && !it->second.empty() && it->second == inst;
    };
    const auto now = Clock::now();
    std::vector<std::shared_ptr<RemotePeer>> gone;
    std::vector<std::pair<std::string, RelayMessage>> leaves;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [peer, local] : m_locals) {
            if (local.seat != Seat::Joining && local.seat != Seat::Remote) continue;
            const bool ownerAlive = alive(local.ownerNode, local.ownerInstance);
            const bool late = local.seat == Seat::Joining && now > local.deadline;
            if (ownerAlive && !late) continue;
            if (ownerAlive) {
                RelayMessage m;
                m.kind = RelayKind::Leave;
                m.ticket = local.ticket;
                m.toInstance = local.ownerInstance;
                leaves.emplace_back(local.ownerNode, std::move(m));
            }
            orphanLocked(local);
        }
        for (auto it = m_guests.begin(); it != m_guests.end();) {
            if (alive(it->second->node(), it->second->instance())) {
                ++it;
            } else {
                gone.push_back(std::move(it->second));
                it = m_guests.erase(it);
            }
        }
    }
    for (auto& [node, m] : leaves) publish(node, std::move(m));
    // Players of a vanished node leave their rooms here like closed
    // connections: the others get the usual notice.
    for (const auto& guest : gone) m_registry.detach(*guest);
}

}  // namespace janggi::server::cluster
