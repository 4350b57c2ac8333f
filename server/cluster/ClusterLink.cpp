// [SECTION] Start and stop
// [SECTION] Commands and the publish queue
// [SECTION] Subscriber
// [SECTION] Supervisor: heartbeat, vanished nodes, reconnecting
#include <poll.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>
#include <utility>

#include "base/Log.h"
#include "server/cluster/ClusterKeys.h"
#include "server/cluster/ClusterRooms.h"

namespace janggi::server::cluster {

namespace {

constexpr std::chrono::milliseconds kRedisTimeout{1000};
// Commands waiting to be sent when Redis stops taking them: beyond this the
// link counts as lost.
constexpr std::size_t kMaxQueued = 200000;
// Commands kept once written, to be sent again after the link broke.
constexpr std::size_t kKeptWritten = 1024;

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
    if (!m_available) {
        std::lock_guard lock(m_queueMutex);
        if (m_holding) {
            // Relayed messages wait for Redis to return; directory changes are
            // made again from this node's own state when it does.
            if (command.front() != "PUBLISH") return;
            if (m_held.size() >= kMaxQueued) {
                m_heldOverflow = true;
            } else {
                m_held.push_back(std::move(command));
            }
            return;
        }
        // Lost anyway (the rooms that needed it end), unless the link came
        // back meanwhile.
        if (!m_available) return;
    }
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
                keepWritten(std::move(command));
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
    {
        // From this moment what is relayed is held (see goDown).
        std::lock_guard lock(m_queueMutex);
        if (m_available.exchange(false)) {
            JLOG_WARN("cluster", "Redis link lost: %s", why);
            if (!m_holding) {
                m_holding = true;
                m_downSince = Clock::now();
            }
        }
    }
    {
        std::lock_guard lock(m_wakeMutex);
        m_downRequested = true;
    }
    m_wake.notify_all();
}

void ClusterRooms::keepWritten(Command command) {
    if (command.front() != "PUBLISH") return;
    m_written.push_back(std::move(command));
    if (m_written.size() > kKeptWritten) m_written.pop_front();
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
            keepWritten(std::move(command));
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
                bool expired = false;
                {
                    std::lock_guard lock(m_queueMutex);
                    if (m_holding && Clock::now() - m_downSince > m_config.idleTimeout) {
                        m_holding = false;
                        m_held.clear();
                        expired = true;
                    }
                }
                if (expired) {
                    // Longer than a player waits in silence: the rooms across
                    // nodes end as the players would take them to.
                    JLOG_WARN("cluster", "Redis stayed away for %lld ms; rooms across nodes end",
                              static_cast<long long>(m_config.idleTimeout.count()));
                    endCrossNodeRooms("");
                }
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
    // A node that comes back as it was (Redis restarted, or its own link
    // broke for less than its heartbeat) keeps its instance, and with it the
    // rooms it shares with the others; otherwise it is a new instance and the
    // others forget whatever they had with the one before.
    std::string inst = instance();
    std::string runId;
    const auto keep = keepsInstance(inst, &runId);
    if (!keep) {
        // Redis cannot tell yet (it may still be loading): asked again soon.
        std::lock_guard lock(m_commandMutex);
        m_command.close();
        return false;
    }
    const bool kept = *keep;
    if (!kept) {
        endCrossNodeRooms("");
        {
            // Said by the instance before, to rooms that have ended.
            std::lock_guard lock(m_queueMutex);
            m_held.clear();
            m_holding = false;
        }
        {
            std::lock_guard lock(m_publishMutex);
            m_written.clear();
        }
        inst = newInstanceId();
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
    lock.unlock();
    if (kept) waitForListeners();
    JLOG_INFO("cluster", "node %s joined the cluster at %s (%zu rooms held)%s", m_node.c_str(),
              m_url.describe().c_str(), owned.size(), kept ? ", resuming its relay" : "");
    bool overflowed = false;
    {
        // What was written last before the link broke goes first (it may
        // have been lost on the way), then the held relay, in its order, then
        // whatever follows. Sync messages are not repeated: they carry no
        // number of their own.
        std::lock_guard publishing(m_publishMutex);
        std::lock_guard queue(m_queueMutex);
        for (auto& command : m_written) {
            const auto& payload = command.back();
            const auto message = decodeRelay(
                std::span(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()));
            if (message && message->kind != RelayKind::Sync) {
                m_queue.emplace_back(epoch, std::move(command));
            }
        }
        m_written.clear();
        for (auto& command : m_held) m_queue.emplace_back(epoch, std::move(command));
        m_held.clear();
        overflowed = m_heldOverflow;
        m_heldOverflow = false;
        m_holding = false;
        m_available = true;
    }
    m_queueReady.notify_all();
    // Only a node that resumes gives the others time to list themselves again.
    if (kept) m_upSince = Clock::now();
    m_redisRunId = runId;
    if (overflowed) {
        JLOG_WARN("cluster", "more was said while Redis was away than could be held");
        endCrossNodeRooms("");
    } else if (kept) {
        sendSyncs();
    }
    m_wake.notify_all();
    return true;
}

std::optional<bool> ClusterRooms::keepsInstance(const std::string& current, std::string* runId) {
    const auto info = call({"INFO", "server"});
    if (!info || info->isError()) return std::nullopt;
    const auto at = info->text.find("run_id:");
    if (at == std::string::npos) return std::nullopt;
    const auto end = info->text.find_first_of("\r\n", at);
    *runId = info->text.substr(at + 7, end == std::string::npos ? end : end - at - 7);
    bool holding = false;
    {
        std::lock_guard lock(m_queueMutex);
        holding = m_holding;
    }
    if (current.empty() || !holding) return false;
    const auto key = call({"GET", keys::node(m_node)});
    if (!key || key->isError()) return std::nullopt;
    // Still this node's own: the others never took it for gone.
    if (!key->isNil()) return key->text == current;
    // Gone with a Redis that restarted: nobody could take it for gone.
    return *runId != m_redisRunId;
}

void ClusterRooms::waitForListeners() {
    std::set<std::string> nodes;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [peer, local] : m_locals) {
            if (local.seat == Seat::Joining || local.seat == Seat::Remote) {
                nodes.insert(local.ownerNode);
            }
        }
        for (const auto& [key, guest] : m_guests) nodes.insert(guest->node());
    }
    const auto deadline = Clock::now() + std::max(std::chrono::milliseconds(2000), m_heartbeat);
    for (const auto& node : nodes) {
        while (!m_stopping && Clock::now() < deadline) {
            const auto reply = call({"PUBSUB", "NUMSUB", keys::channel(node)});
            if (!reply) return;
            if (reply->type == RedisReply::Type::Array && reply->items.size() == 2 &&
                reply->items[1].integer > 0) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

void ClusterRooms::sendSyncs() {
    std::vector<std::pair<std::string, std::string>> links;
    {
        std::lock_guard lock(m_sequenceMutex);
        for (const auto& [link, last] : m_sentSequence) links.push_back(link);
    }
    for (const auto& [node, inst] : links) {
        RelayMessage m;
        m.kind = RelayKind::Sync;
        m.toInstance = inst;
        m.requestId = kSyncAsks;
        publish(node, std::move(m));
    }
}

bool ClusterRooms::checkSequence(const RelayMessage& message) {
    auto& last = m_receivedSequence[{message.fromNode, message.fromInstance}];
    // Both sides end what they share once one of them found a gap.
    const auto endWithSender = [&] {
        endCrossNodeRooms(message.fromNode);
        RelayMessage ended;
        ended.kind = RelayKind::Sync;
        ended.toInstance = message.fromInstance;
        ended.requestId = kSyncEnded;
        publish(message.fromNode, std::move(ended));
    };
    if (message.kind == RelayKind::Sync) {
        if (message.requestId == kSyncEnded) {
            JLOG_WARN("cluster",
                      "node %s lost messages from this one; the rooms shared with it end",
                      message.fromNode.c_str());
            endCrossNodeRooms(message.fromNode);
            return false;
        }
        if (message.sequence != last) {
            JLOG_WARN("cluster",
                      "messages from node %s were lost while Redis was away (%llu of "
                      "%llu arrived); the rooms shared with it end",
                      message.fromNode.c_str(), static_cast<unsigned long long>(last),
                      static_cast<unsigned long long>(message.sequence));
            endWithSender();
        } else if (message.requestId == kSyncAsks) {
            RelayMessage answer;
            answer.kind = RelayKind::Sync;
            answer.toInstance = message.fromInstance;
            publish(message.fromNode, std::move(answer));
        }
        return false;
    }
    // Sent again after Redis returned, and had already arrived.
    if (message.sequence <= last) return false;
    if (message.sequence != last + 1) {
        JLOG_WARN("cluster",
                  "a message from node %s was lost (%llu after %llu); the rooms shared "
                  "with it end",
                  message.fromNode.c_str(), static_cast<unsigned long long>(message.sequence),
                  static_cast<unsigned long long>(last));
        endWithSender();
    }
    last = message.sequence;
    return true;
}

void ClusterRooms::endCrossNodeRooms(const std::string& node) {
    std::vector<std::shared_ptr<RemotePeer>> guests;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [peer, local] : m_locals) {
            if ((local.seat == Seat::Joining || local.seat == Seat::Remote) &&
                (node.empty() || local.ownerNode == node)) {
                orphanLocked(local);
            }
        }
        for (auto it = m_guests.begin(); it != m_guests.end();) {
            if (node.empty() || it->second->node() == node) {
                guests.push_back(std::move(it->second));
                it = m_guests.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& guest : guests) m_registry.detach(*guest);
}

void ClusterRooms::goDown() {
    m_available = false;
    if (m_epoch.load() % 2 == 1) ++m_epoch;
    {
        // What crossed nodes is held, in order, for when Redis returns: the
        // relay not yet written first, then what is said meanwhile. Whatever
        // was lost on the way shows on return as a gap in the sequence
        // numbers, and only the rooms it concerned end.
        std::lock_guard lock(m_queueMutex);
        if (!m_holding) {
            m_holding = true;
            m_downSince = Clock::now();
        }
        std::deque<Command> unsent;
        for (auto& [epoch, command] : m_queue) {
            if (command.front() == "PUBLISH") unsent.push_back(std::move(command));
        }
        m_queue.clear();
        for (auto& command : m_held) unsent.push_back(std::move(command));
        m_held = std::move(unsent);
    }
    {
        std::lock_guard lock(m_commandMutex);
        m_command.close();
    }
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
    // Just back from a Redis that restarted, the others may not have listed
    // themselves again yet: none is judged gone before a heartbeat passed.
    if (Clock::now() - m_upSince < m_heartbeat) return;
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
