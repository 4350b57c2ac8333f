// [SECTION] Helpers
// [SECTION] Connection and region
// [SECTION] Matchmaking and room creation
// [SECTION] Leaving and events
// [SECTION] Relay between nodes
// [SECTION] Seats of the rooms this node holds
#include "server/cluster/ClusterRooms.h"

#include <algorithm>
#include <cstdlib>

#include "base/Log.h"
#include "server/cluster/ClusterKeys.h"

namespace janggi::server::cluster {

namespace code = wire::code;
using wire::Frame;
using wire::RoomOp;

// ---- [SECTION] Helpers ----

namespace {

// Tries before a busy lobby is reported as such (each one a fresh search).
constexpr int kMaxAttempts = 16;
// Joinable rooms one search reads at most.
constexpr std::size_t kSnapshotRooms = 1000;
// Sent together with kServerFull when the directory is down, a call brings no answer or its answer
// has an unexpected type, so the client gets a result it can retry on.
constexpr const char* kUnavailable = "the room directory is unavailable, try again";

// Region, version, lobby name and type, each one unmistakably delimited.
std::string lobbyKeyOf(const std::string& region, const std::string& appVersion,
                       const std::string& lobbyName, std::uint8_t lobbyType) {
    // Each field is preceded by its length, so neighbouring fields cannot run into each other:
    // region "eu", version "1", lobby "x" and type 0 give "2:eu1:11:x0". Without the lengths, "ab"
    // followed by "c" would read the same as "a" followed by "bc".
    std::string key;
    for (const std::string* field : {&region, &appVersion, &lobbyName}) {
        key += std::to_string(field->size());
        key += ':';
        key += *field;
    }
    // The type is part of the key, so two lobbies with one name but different types stay separate.
    key += std::to_string(lobbyType);
    return key;
}

// Builds a refusal: each caller here passes an error code, so the player number is left at 0 and
// the room empty. Successful results come from the registry or from the room's node instead.
Frame roomResult(std::uint32_t requestId, RoomOp op, std::int32_t resultCode, std::string message) {
    return {requestId, wire::RoomResult{op, resultCode, std::move(message), 0, {}}};
}

// Text without leading digits gives 0 and trailing text is ignored, so "12x" reads as 12. A
// listing whose seats and size are both unreadable becomes 0 of 0 and is passed over as full.
long long toNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// The lobby values a room lists: its integer properties C0..C9 named in the
// lobby list, as the registry takes them.
LobbyValues lobbyValuesOf(const wire::CreateRoom& request) {
    LobbyValues values;
    for (const auto& key : request.propsListedInLobby) {
        // Just the ten two-character names pass: "C3" goes to slot 3, while "C10", "c3" and "C"
        // are skipped without an error.
        if (key.size() != 2 || key[0] != 'C' || key[1] < '0' || key[1] > '9') continue;
        const auto it = request.properties.find(key);
        if (it == request.properties.end()) continue;
        // A property of another type leaves its slot untouched, just as a property that is listed
        // but not set does.
        if (const auto* v = std::get_if<std::int64_t>(&it->second)) {
            values[static_cast<std::size_t>(key[1] - '0')] = *v;
        }
    }
    return values;
}

}  // namespace

// The random generator is seeded once here and shared by all requests, so it is used under
// m_mutex.
ClusterRooms::ClusterRooms(RoomRegistry& registry, const ServerConfig& config)
    : m_registry(registry),
      m_config(config),
      m_node(config.cluster.nodeId),
      m_heartbeat(config.cluster.heartbeatTimeout),
      m_rng(std::random_device{}()) {
    // From here on the registry can report freed seats and dropped rooms, which seatFreed and
    // roomDropped pass on to the directory.
    m_registry.setSeatListener(this);
}

// The registry outlives this object and keeps a plain pointer to it, so the pointer has to be
// cleared before the object is gone. Stopping comes first, while the listener is still in place.
ClusterRooms::~ClusterRooms() {
    stop();
    m_registry.setSeatListener(nullptr);
}

// A frame that encodes to nothing still takes a sequence number and is delivered as a null buffer,
// so each number taken here reaches deliver().
void ClusterRooms::reply(Peer& peer, const Frame& frame) {
    auto bytes = wire::encodeFrame(frame);
    SharedBytes shared;
    if (!bytes.empty())
        shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    peer.deliver(peer.takeSequence(), std::move(shared));
}

// ---- [SECTION] Connection and region ----

void ClusterRooms::attach(const std::shared_ptr<Peer>& peer, std::uint32_t requestId,
                          const wire::Hello& hello) {
    {
        // The lock covers just the map entry. Calls into the registry are made without m_mutex or
        // m_ownedMutex held, because the registry's callbacks take m_ownedMutex themselves.
        std::lock_guard lock(m_mutex);
        // The key is the peer's bare address while the record holds a weak reference, so the entry
        // must be removed in detach before another peer can appear at the same address.
        m_locals[peer.get()].peer = peer;
    }
    m_registry.attach(peer, requestId, hello);
}

// Removes the player from this node's tables, tells the node that holds its room, if there is one,
// and then lets the registry forget the peer. The message is built under the lock, while the
// record still exists, and sent after it.
void ClusterRooms::detach(Peer& peer) {
    std::optional<std::pair<std::string, RelayMessage>> leave;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_locals.find(&peer);
        if (it != m_locals.end()) {
            Local& local = it->second;
            // A join still waiting for its answer needs a Leave too, since the room's node may
            // already have seated the player. An orphaned seat needs none: its node is gone and
            // its ticket was erased in orphanLocked.
            if (local.seat == Seat::Joining || local.seat == Seat::Remote) {
                RelayMessage m;
                m.kind = RelayKind::Leave;
                m.ticket = local.ticket;
                m.toInstance = local.ownerInstance;
                leave.emplace(local.ownerNode, std::move(m));
                m_tickets.erase(local.ticket);
            }
            m_locals.erase(it);
        }
    }
    if (leave) publish(leave->first, std::move(leave->second));
    m_registry.detach(peer);
}

void ClusterRooms::selectRegion(Peer& peer, std::uint32_t requestId,
                                const wire::SelectRegion& request) {
    {
        // A seat on another node is unknown to the registry here, so the refusal has to come from
        // this check. Players in a room on this node keep Seat::None and are left to the
        // registry's own rules.
        std::lock_guard lock(m_mutex);
        const auto it = m_locals.find(&peer);
        if (it != m_locals.end() && it->second.seat != Seat::None) {
            const auto type = static_cast<std::uint8_t>(wire::MessageType::SelectRegion);
            reply(peer, Frame{requestId,
                              wire::Error{type, code::kAlreadyInRoom, "leave the room first"}});
            return;
        }
    }
    m_registry.selectRegion(peer, requestId, request);
}

// ---- [SECTION] Matchmaking and room creation ----

void ClusterRooms::joinRandom(Peer& peer, std::uint32_t requestId,
                              const wire::JoinRandom& request) {
    roomRequest(peer, requestId, RoomOp::JoinRandom, &request, nullptr);
}

void ClusterRooms::createRoom(Peer& peer, std::uint32_t requestId,
                              const wire::CreateRoom& request) {
    roomRequest(peer, requestId, RoomOp::Create, nullptr, &request);
}

void ClusterRooms::joinRandomOrCreate(Peer& peer, std::uint32_t requestId,
                                      const wire::JoinRandomOrCreate& request) {
    roomRequest(peer, requestId, RoomOp::JoinRandomOrCreate, &request.join, &request.create);
}

// Common path of the three room requests. A plain join passes no create part and a plain create no
// join part; join-or-create passes both. Bad requests are refused first, then the directory is
// searched, a seat is claimed there, and only then is the player seated, here or on the room's
// node. A new room is made when nothing fits and a create part is present.
void ClusterRooms::roomRequest(Peer& peer, std::uint32_t requestId, RoomOp op,
                               const wire::JoinRandom* join, const wire::CreateRoom* create) {
    // A peer the registry does not know gets no answer at all.
    const auto view = m_registry.view(peer);
    if (!view) return;
    {
        // Catches seats held on other nodes, including joins still waiting for an answer, which
        // view->inRoom cannot show.
        std::lock_guard lock(m_mutex);
        const auto it = m_locals.find(&peer);
        if (it != m_locals.end() && it->second.seat != Seat::None) {
            return reply(peer,
                         roomResult(requestId, op, code::kAlreadyInRoom, "already in a room"));
        }
    }
    // Watched as the single-process service watches them (the requests
    // refused below are watched by the registry itself).
    const auto& observer = m_config.observer;
    // Worked out before the observers are called, so that a request handed on to the registry is
    // not watched twice.
    const bool refusedByRegistry = view->region.empty() || view->inRoom;
    if (!refusedByRegistry && op == RoomOp::JoinRandom && observer.joinRandom) {
        observer.joinRandom(view->name, *join);
    }
    if (!refusedByRegistry && op == RoomOp::Create && observer.createRoom) {
        observer.createRoom(view->name, *create);
    }
    if (refusedByRegistry) {
        // The registry refuses as usual (no region yet, already in a room).
        if (op == RoomOp::JoinRandom) return m_registry.joinRandom(peer, requestId, *join);
        if (op == RoomOp::Create) return m_registry.createRoom(peer, requestId, *create);
        // Both parts can be dereferenced here, since this operation is the one that passes both.
        return m_registry.joinRandomOrCreate(peer, requestId, {*join, *create});
    }
    const auto refuse = [&](std::int32_t resultCode, const std::string& why) {
        reply(peer, roomResult(requestId, op, resultCode, why));
    };
    std::optional<LobbyFilter> filter;
    bool sql = false;
    if (join) {
        // Type 2 is searched with a filter over the lobby values, type 0 by comparing properties.
        // Modes above 2 are refused here, ahead of the cast to MatchmakingMode further down.
        if ((join->lobbyType != 0 && join->lobbyType != 2) || join->matchmakingMode > 2) {
            return refuse(code::kInvalidArgument, "unknown lobby type or matchmaking mode");
        }
        sql = join->lobbyType == 2;
        if (sql) {
            std::string why;
            // Parsed once ahead of the search, so a faulty filter is refused without touching the
            // directory and each attempt uses the same parsed form.
            filter = LobbyFilter::parse(join->sqlFilter, &why);
            if (!filter) return refuse(code::kInvalidFilter, why);
        }
    }
    if (create) {
        const auto& limits = m_config.rooms;
        if (create->lobbyType != 0 && create->lobbyType != 2) {
            return refuse(code::kInvalidArgument, "unknown lobby type");
        }
        // A value of 0 passes and later becomes the configured maximum in createListed.
        if (create->maxPlayers > limits.maxPlayersPerRoom) {
            return refuse(code::kInvalidArgument, "too many players for one room");
        }
        // Both ends are allowed: 0 and exactly maxEmptyRoomTtlMs pass.
        if (create->emptyRoomTtlMs < 0 || create->emptyRoomTtlMs > limits.maxEmptyRoomTtlMs) {
            return refuse(code::kInvalidArgument, "room time-to-live out of range");
        }
    }
    // Tested after the arguments, so a malformed request gets its own error even while the
    // directory is down.
    if (!m_available) return refuse(code::kServerFull, kUnavailable);

    // The create part names its own lobby and type, which may differ from the lobby searched. The
    // two keys are compared later to decide whether the search result can guard the creation.
    const std::string createLobby =
        create ? lobbyKeyOf(view->region, view->appVersion, create->lobbyName, create->lobbyType)
               : std::string();
    if (!join) {
        // Nothing was searched, so there is no lobby version to hold the creation to.
        bool moved = false;
        return createListed(peer, requestId, op, *create, createLobby, "", &moved);
    }
    const std::string lobby =
        lobbyKeyOf(view->region, view->appVersion, join->lobbyName, join->lobbyType);
    const auto mode = static_cast<MatchmakingMode>(join->matchmakingMode);
    bool watchedCreate = false;  // the room a join-or-create makes, watched once
    // A new round starts in two cases: each fitting room was lost to someone else between search
    // and claim, or the lobby changed before the new room could be listed. Other outcomes leave
    // the loop with an answer or with the player handed on.
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const auto snapshot =
            call({"EVAL", keys::kSnapshot, "2", keys::lobby(lobby), keys::lobbyVersion(lobby),
                  keys::kRoomPrefix, std::to_string(kSnapshotRooms)});
        // The first item is the lobby's version, so even a lobby without rooms gives one item. An
        // empty array therefore counts as a failure, not as "no rooms".
        if (!snapshot || snapshot->type != RedisReply::Type::Array || snapshot->items.empty()) {
            return refuse(code::kServerFull, kUnavailable);
        }
        const auto& items = snapshot->items;
        // Kept for createListed, which passes it back to the directory to learn whether the lobby
        // changed after this search.
        const std::string version = items[0].text;
        struct Candidate {
            std::string name;
            long long sequence;
            std::string owner;
            std::string instance;
        };
        std::vector<Candidate> candidates;
        // name, sequence, seats, size, node, instance, lobby values, properties
        for (std::size_t i = 1; i + 8 <= items.size(); i += 8) {
            const long long seats = toNumber(items[i + 2].text);
            const long long size = toNumber(items[i + 3].text);
            if (seats >= size) continue;
            // Zero means any size. Otherwise the size must be equal, so a request for 2 does not
            // take a seat in a room for 4.
            if (join->maxPlayers != 0 && join->maxPlayers != size) continue;
            if (sql) {
                // Values that cannot be decoded rule out that one room, not the whole search.
                const auto values = decodeLobbyValues(items[i + 6].text);
                if (!values || !filter->matches(*values)) continue;
            } else {
                const auto properties = decodeProperties(items[i + 7].text);
                if (!properties) continue;
                bool fits = true;
                // Each expected property must be present and equal. Further properties of the room
                // do not matter, and an empty expectation fits any room.
                for (const auto& [key, value] : join->expectedProperties) {
                    const auto it = properties->find(key);
                    if (it == properties->end() || it->second != value) fits = false;
                }
                if (!fits) continue;
            }
            candidates.push_back(
                {items[i].text, toNumber(items[i + 1].text), items[i + 4].text, items[i + 5].text});
        }
        if (mode == MatchmakingMode::SerialMatching && !candidates.empty()) {
            // Rooms in turn: start after the room chosen last, wrapping round.
            const auto cursor = call({"GET", keys::lobbyCursor(lobby)});
            // A lobby without a cursor, or a failed read, counts as 0, so the turn begins with the
            // first room whose sequence is above 0.
            const long long last = cursor && !cursor->isNil() ? toNumber(cursor->text) : 0;
            // Depends on the snapshot listing rooms by rising sequence. With rooms 3, 5 and 9 and
            // 5 chosen last, 9 is found and the order becomes 9, 3, 5. If 9 was last, nothing is
            // found and the rotation leaves 3, 5, 9 as it was.
            const auto next = std::find_if(candidates.begin(), candidates.end(),
                                           [&](const Candidate& c) { return c.sequence > last; });
            std::rotate(candidates.begin(), next, candidates.end());
        } else if (mode == MatchmakingMode::RandomMatching) {
            // The lock is for m_rng, which other requests may be using at the same moment; the
            // candidates are local.
            std::lock_guard lock(m_mutex);
            std::shuffle(candidates.begin(), candidates.end(), m_rng);
        }
        bool raced = false;
        for (const auto& c : candidates) {
            // The snapshot may be out of date by now, so the claim decides: it reserves the seat
            // in the directory before anyone is seated. Whoever then fails to seat the player must
            // give it back through freeSeat.
            const auto claimed =
                call({"EVAL", keys::kClaim, "3", keys::room(c.name), keys::lobby(lobby),
                      keys::node(c.owner), c.name, c.owner, c.instance});
            if (!claimed || claimed->type != RedisReply::Type::Integer) {
                return refuse(code::kServerFull, kUnavailable);
            }
            if (claimed->integer != 1) {
                // Lost this room, but the next candidate may still work. The flag matters only if
                // none does: then the lobby is searched again before a "no match" or a new room.
                raced = true;
                continue;
            }
            if (mode == MatchmakingMode::SerialMatching) {
                // Moved only after a successful claim, so rooms that were merely tried do not use
                // up a turn. The answer is not awaited.
                enqueue({"SET", keys::lobbyCursor(lobby), std::to_string(c.sequence)});
            }
            // The node name alone is not enough: a room listed by an earlier run of this node
            // carries another instance and does not exist in this registry.
            if (c.owner == m_node && c.instance == instance()) {
                seatLocally(peer, requestId, op, c.name);
            } else {
                seatRemotely(peer, requestId, op, *view, c.name, c.owner, c.instance);
            }
            return;
        }
        if (raced) continue;  // the rooms found filled up meanwhile: look again
        if (!create) return refuse(code::kNoMatchFound, "no match found");
        if (!watchedCreate && observer.createRoom) observer.createRoom(view->name, *create);
        watchedCreate = true;
        // Only a creation in the searched lobby can be checked against the
        // search; then no fitting room may have appeared since.
        bool moved = false;
        createListed(peer, requestId, op, *create, createLobby, createLobby == lobby ? version : "",
                     &moved);
        // Unless the lobby moved, createListed has dealt with the request and a further round
        // would handle it twice.
        if (!moved) return;
    }
    refuse(code::kServerFull, "matchmaking is busy, try again");
}

// Expects the seat to be claimed in the directory already. The request id and operation go to the
// registry with the join, and no reply is sent from here in either case.
void ClusterRooms::seatLocally(Peer& peer, std::uint32_t requestId, RoomOp op,
                               const std::string& room) {
    if (m_registry.joinNamed(peer, requestId, op, room)) {
        std::lock_guard lock(m_ownedMutex);
        const auto it = m_owned.find(room);
        // The room may have been dropped since the join, in which case there is no count left to
        // raise.
        if (it != m_owned.end()) ++it->second.seats;
        return;
    }
    // The join failed after the claim, so the directory would otherwise go on counting a seat
    // nobody holds.
    freeSeat(room);
}

// Lists the room in the directory first and creates it in the registry second, undoing the listing
// if the registry refuses. In between, other nodes can already find the room, so its name is
// marked as pending and their joins wait. When *versionMoved comes back true nothing has been
// answered yet, and the caller may try again.
void ClusterRooms::createListed(Peer& peer, std::uint32_t requestId, RoomOp op,
                                const wire::CreateRoom& request, const std::string& lobbyKey,
                                const std::string& expectedVersion, bool* versionMoved) {
    *versionMoved = false;
    wire::CreateRoom named = request;
    {
        std::lock_guard lock(m_mutex);
        // A room without a name gets one from the node and a counter: on node "n1", with the
        // counter at 2, the next is "room-n1-3". The counter is guarded by the lock held here.
        if (named.name.empty())
            named.name = "room-" + m_node + "-" + std::to_string(++m_roomCounter);
        // Two creations under one name would share a single pending entry, and the first to finish
        // would release joins that wait for the other.
        if (m_pendingCreates.count(named.name) != 0) {
            return reply(peer, roomResult(requestId, op, code::kRoomNameTaken,
                                          "a room of that name exists"));
        }
        // Joins that arrive before the room exists here wait for it.
        m_pendingCreates[named.name];
    }
    // Filled before the call because the same values go to the directory and, once it accepts,
    // into m_owned.
    Owned owned;
    owned.lobbyKey = lobbyKey;
    owned.maxPlayers = named.maxPlayers == 0 ? m_config.rooms.maxPlayersPerRoom : named.maxPlayers;
    // Both flags are needed: a room that is closed or invisible is still created, but marked as
    // not listed.
    owned.listed = named.isOpen && named.isVisible;
    owned.lobbyValues = encodeLobbyValues(lobbyValuesOf(named));
    owned.properties = encodeProperties(named.properties);
    // The creator's own seat; joins that succeed later add to it.
    owned.seats = 1;
    const auto created =
        call({"EVAL", keys::kCreate, "5", keys::room(named.name), keys::lobby(lobbyKey),
              keys::lobbyVersion(lobbyKey), keys::owned(m_node), keys::kSequence, expectedVersion,
              named.name, m_node, instance(), lobbyKey, std::to_string(owned.maxPlayers),
              owned.listed ? "1" : "0", owned.lobbyValues, owned.properties, "1", "create"});
    if (!created || created->type != RedisReply::Type::Integer || created->integer != 1) {
        // Also needed on failure, or joins already waiting for this name would stay held and the
        // name would remain taken on this node.
        finishCreate(named.name);
        // 0 means the lobby's version changed, any integer other than 0 and 1 that the name is
        // taken, and a missing or different answer that the directory failed.
        if (created && created->type == RedisReply::Type::Integer && created->integer == 0) {
            *versionMoved = true;
        } else if (created && created->type == RedisReply::Type::Integer) {
            reply(peer,
                  roomResult(requestId, op, code::kRoomNameTaken, "a room of that name exists"));
        } else {
            reply(peer, roomResult(requestId, op, code::kServerFull, kUnavailable));
        }
        return;
    }
    {
        // Recorded before the registry creates the room, because seatFreed and roomDropped ignore
        // rooms missing from m_owned, and a creator who leaves at once must be counted.
        std::lock_guard lock(m_ownedMutex);
        m_owned[named.name] = owned;
    }
    if (!m_registry.createNamed(peer, requestId, op, named)) {
        {
            // With the entry gone, a roomDropped call for this name finds nothing and does not
            // queue a second removal.
            std::lock_guard lock(m_ownedMutex);
            m_owned.erase(named.name);
        }
        enqueue({"EVAL", keys::kDrop, "3", keys::room(named.name), keys::lobby(lobbyKey),
                 keys::owned(m_node), named.name, instance()});
    }
    // Comes last, so the joins released here meet a room that the registry has either created or
    // refused.
    finishCreate(named.name);
}

// Ends the pending state of a name and runs the joins held for it, in the order they arrived.
void ClusterRooms::finishCreate(const std::string& room) {
    std::vector<RelayMessage> waiting;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_pendingCreates.find(room);
        if (it == m_pendingCreates.end()) return;
        // The entry must be gone and the lock released before onJoin runs: it takes m_mutex
        // itself, and would queue the message again if the name were still pending.
        waiting = std::move(it->second);
        m_pendingCreates.erase(it);
    }
    for (const auto& m : waiting) onJoin(m);
}

// The seat is already claimed; this asks the room's node to fill it. The player stays in
// Seat::Joining until the answer arrives through onToPlayer or the owner is given up in
// orphanLocked.
void ClusterRooms::seatRemotely(Peer& peer, std::uint32_t requestId, RoomOp op,
                                const RoomRegistry::PlayerView& view, const std::string& room,
                                const std::string& owner, const std::string& ownerInstance) {
    RelayMessage m;
    m.kind = RelayKind::Join;
    m.toInstance = ownerInstance;
    m.requestId = requestId;
    m.op = op;
    m.room = room;
    m.playerName = view.name;
    m.appVersion = view.appVersion;
    m.region = view.region;
    {
        std::lock_guard lock(m_mutex);
        Local& local = m_locals[&peer];
        local.seat = Seat::Joining;
        // Names this seat in all messages between the two nodes. It is counted per instance, so
        // the other node combines it with the sender's node and instance.
        local.ticket = m_nextTicket++;
        local.ownerNode = owner;
        local.ownerInstance = ownerInstance;
        // Operation and request id are kept so that orphanLocked can still answer the request if
        // the room's node goes away.
        local.op = op;
        local.requestId = requestId;
        local.number = 0;
        local.master = 0;
        local.members.clear();
        // The room's node answers within a heartbeat or counts as gone.
        local.deadline = Clock::now() + 2 * m_heartbeat;
        // Entered before the Join is published, since onToPlayer drops frames whose ticket it
        // cannot find.
        m_tickets[local.ticket] = &peer;
        m.ticket = local.ticket;
    }
    publish(owner, std::move(m));
}

// ---- [SECTION] Leaving and events ----

void ClusterRooms::orphanLocked(Local& local) {
    // Call with m_mutex held, since seats and tickets change here. The peer may already be gone;
    // the state is updated all the same and only the messages are left out.
    const auto peer = local.peer.lock();
    if (local.seat == Seat::Joining) {
        if (peer) {
            reply(*peer, roomResult(local.requestId, local.op, code::kServerFull,
                                    "the room's server went away, try again"));
        }
        // The request has failed, so the player is free to ask for a room again.
        local.seat = Seat::None;
    } else if (local.seat == Seat::Remote) {
        // The room's node is gone, and with it every other player: each is
        // announced as having left, and the player stays alone in its room.
        if (peer) {
            // For player 2 in a room with 1, 2 and 3, this announces that 1 and 3 have left, each
            // time naming 2 as the master.
            for (const auto number : local.members) {
                if (number != local.number) {
                    reply(*peer, Frame{0, wire::PlayerLeft{number, local.number}});
                }
            }
        }
        local.members = {local.number};
        local.master = local.number;
        // The player remains in a room as far as its client knows, so raiseEvent answers for this
        // seat without a relay.
        local.seat = Seat::Orphaned;
    }
    // Frames from the lost node that still arrive under this ticket are dropped in onToPlayer.
    m_tickets.erase(local.ticket);
    local.ticket = 0;
}

void ClusterRooms::leaveRoom(Peer& peer, std::uint32_t requestId) {
    std::optional<std::pair<std::string, RelayMessage>> leave;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_locals.find(&peer);
        if (it != m_locals.end() && it->second.seat != Seat::None) {
            Local& local = it->second;
            if (local.seat == Seat::Joining) {
                // The join goes on: seat and ticket are kept, and the room's node may still seat
                // the player afterwards.
                return reply(peer, Frame{requestId, wire::LeaveResult{code::kNotInRoom}});
            }
            if (local.seat == Seat::Remote) {
                // Answered here; the room's node tells the others.
                RelayMessage m;
                m.kind = RelayKind::Leave;
                m.ticket = local.ticket;
                m.toInstance = local.ownerInstance;
                leave.emplace(local.ownerNode, std::move(m));
                // Erased at once, so room frames already on their way do not reach the player
                // after it was told that it left.
                m_tickets.erase(local.ticket);
            }
            local.seat = Seat::None;
            local.ticket = 0;
            local.members.clear();
            reply(peer, Frame{requestId, wire::LeaveResult{code::kOk}});
        }
    }
    if (leave) return publish(leave->first, std::move(leave->second));
    m_registry.leaveRoom(peer, requestId);
}

void ClusterRooms::raiseEvent(Peer& peer, std::uint32_t requestId,
                              const wire::RaiseEvent& request) {
    std::optional<std::pair<std::string, RelayMessage>> relayed;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_locals.find(&peer);
        if (it != m_locals.end()) {
            Local& local = it->second;
            // Events raised before the join is answered are relayed as well; the room's node
            // ignores them if it has no guest under that ticket.
            if (local.seat == Seat::Joining || local.seat == Seat::Remote) {
                RelayMessage m;
                m.kind = RelayKind::Event;
                m.ticket = local.ticket;
                m.toInstance = local.ownerInstance;
                m.requestId = requestId;
                m.event = request;
                relayed.emplace(local.ownerNode, std::move(m));
            } else if (local.seat == Seat::Orphaned) {
                // Alone in a room whose node is gone: only the player itself
                // can be a receiver.
                if (request.receiverGroup > 2) {
                    const auto type = static_cast<std::uint8_t>(wire::MessageType::RaiseEvent);
                    reply(peer, Frame{requestId, wire::Error{type, code::kInvalidArgument,
                                                             "unknown receiver group"}});
                } else if (request.receiverGroup != 0) {
                    reply(peer, Frame{0, wire::Event{local.number, request.code, request.content}});
                }
                return;
            }
        }
    }
    if (relayed) return publish(relayed->first, std::move(relayed->second));
    m_registry.raiseEvent(peer, requestId, request);
}

// ---- [SECTION] Relay between nodes ----

void ClusterRooms::publish(const std::string& node, RelayMessage message) {
    // The sender's node and instance let the receiver find the right guest and check the
    // numbering, so they are set here for all kinds of message.
    message.fromNode = m_node;
    message.fromInstance = instance();
    // Numbered and queued under one lock, so the numbers follow the order.
    std::lock_guard order(m_sequenceMutex);
    // Counted per target instance, so a restarted node begins a new series. After messages 1, 2
    // and 3, a Sync repeats 3 and the next ordinary message is 4.
    auto& last = m_sentSequence[{node, message.toInstance}];
    message.sequence = message.kind == RelayKind::Sync ? last : ++last;
    enqueue({"PUBLISH", keys::channel(node), encodeRelay(message)});
}

// Way back to a player whose connection is on another node: frames the registry delivers to its
// guest end up here. The frame must not be null, as its bytes are copied into the message.
void ClusterRooms::relayToPlayer(const RemotePeer& guest, const SharedBytes& frame) {
    RelayMessage m;
    m.kind = RelayKind::ToPlayer;
    m.toInstance = guest.instance();
    m.ticket = guest.ticket();
    m.frame = *frame;
    publish(guest.node(), std::move(m));
}

void ClusterRooms::onRelay(const RelayMessage& message) {
    if (message.toInstance != instance()) return;  // meant for this node before it restarted
    // Checked after the instance, so messages meant for an earlier run do not disturb the
    // numbering of this one.
    if (!checkSequence(message)) return;
    // The ticket alone is ambiguous, because two nodes may both have handed out ticket 7.
    const GuestKey key{message.fromNode, message.fromInstance, message.ticket};
    switch (message.kind) {
        case RelayKind::Join:
            return onJoin(message);
        case RelayKind::ToPlayer:
            return onToPlayer(message);
        case RelayKind::Event: {
            std::shared_ptr<RemotePeer> guest;
            {
                std::lock_guard lock(m_mutex);
                const auto it = m_guests.find(key);
                // The shared pointer is copied under the lock and used after it, so the guest
                // stays alive even if a Leave removes it in the meantime.
                if (it != m_guests.end()) guest = it->second;
            }
            // The sender is the guest's own seat: the registry numbers it.
            if (guest) m_registry.raiseEvent(*guest, message.requestId, message.event);
            return;
        }
        case RelayKind::Leave: {
            std::shared_ptr<RemotePeer> guest;
            {
                std::lock_guard lock(m_mutex);
                const auto it = m_guests.find(key);
                // Nothing to undo if the join was refused, since onJoin has then already removed
                // the guest and freed its seat.
                if (it == m_guests.end()) return;
                guest = std::move(it->second);
                m_guests.erase(it);
            }
            m_registry.detach(*guest);
            return;
        }
        case RelayKind::Sync:
            return;  // handled with the sequence numbers
    }
}

// Seats a player of another node in a room held here. A RemotePeer stands in for the player, so
// the registry treats it like a local connection. The sender has already claimed the seat in the
// directory, which is why a failure has to give it back.
void ClusterRooms::onJoin(const RelayMessage& message) {
    {
        // The directory can show a room slightly before the registry has it. Joining now would
        // fail, so the message waits until finishCreate runs it again.
        std::lock_guard lock(m_mutex);
        const auto pending = m_pendingCreates.find(message.room);
        if (pending != m_pendingCreates.end()) {
            pending->second.push_back(message);
            return;
        }
    }
    auto guest = std::make_shared<RemotePeer>(
        message.fromNode, message.fromInstance, message.ticket,
        [this](const RemotePeer& g, const SharedBytes& frame) { relayToPlayer(g, frame); });
    // The guest's own node has greeted the player already.
    guest->setMuted(true);
    m_registry.attach(guest, 0,
                      wire::Hello{wire::kProtocolVersion, m_config.appId, message.appVersion, "",
                                  message.playerName});
    m_registry.selectRegion(*guest, 0, wire::SelectRegion{message.region});
    // Sound comes back before the join, since the join's result is the first frame the player must
    // receive.
    guest->setMuted(false);
    const GuestKey key{message.fromNode, message.fromInstance, message.ticket};
    {
        std::lock_guard lock(m_mutex);
        // Entered before the join, so that an Event or Leave handled on another thread in the
        // meantime can find the guest.
        m_guests[key] = guest;
    }
    if (m_registry.joinNamed(*guest, message.requestId, message.op, message.room)) {
        std::lock_guard lock(m_ownedMutex);
        const auto it = m_owned.find(message.room);
        if (it != m_owned.end()) ++it->second.seats;
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        // Undoes the steps above: the guest is forgotten here and in the registry, and its claimed
        // seat is returned.
        m_guests.erase(key);
    }
    m_registry.detach(*guest);
    freeSeat(message.room);
}

// Passes a frame from the room's node on to the player and updates the local picture of the room
// on the way, which raiseEvent and orphanLocked rely on later.
void ClusterRooms::onToPlayer(const RelayMessage& message) {
    // Held through the delivery, so leaveRoom cannot answer the player between the ticket check
    // and the frame.
    std::lock_guard lock(m_mutex);
    const auto ticket = m_tickets.find(message.ticket);
    if (ticket == m_tickets.end()) return;  // left meanwhile
    const auto it = m_locals.find(ticket->second);
    if (it == m_locals.end()) return;
    Local& local = it->second;
    const auto peer = local.peer.lock();
    if (!peer) return;
    // Follow the room's membership, so that the player can be told who left
    // should the room's node vanish.
    const auto type = message.frame.size() > 1 ? message.frame[1] : 0;
    // The type is read straight from the second byte, so only the three kinds that change the
    // membership are decoded in full; the others go through as raw bytes.
    if (type == static_cast<std::uint8_t>(wire::MessageType::RoomResult) ||
        type == static_cast<std::uint8_t>(wire::MessageType::PlayerJoined) ||
        type == static_cast<std::uint8_t>(wire::MessageType::PlayerLeft)) {
        const auto frame = wire::decodeFrame(message.frame);
        // One of these frames that cannot be decoded is dropped, as the member list could no
        // longer be trusted to match what the player was told.
        if (!frame) return;
        if (const auto* r = std::get_if<wire::RoomResult>(&frame->message)) {
            // Only the answer to a waiting join changes the seat; a result arriving in another
            // state is passed on without touching it.
            if (local.seat == Seat::Joining) {
                if (r->code == code::kOk) {
                    local.seat = Seat::Remote;
                    local.number = r->localNumber;
                    local.master = r->room.masterNumber;
                    local.members.clear();
                    for (const auto& p : r->room.players) local.members.push_back(p.number);
                } else {
                    // The claimed seat is given back by the room's node in onJoin, so only the
                    // local state is reset here before the refusal is passed on.
                    local.seat = Seat::None;
                    local.ticket = 0;
                    m_tickets.erase(ticket);
                }
            }
        } else if (const auto* j = std::get_if<wire::PlayerJoined>(&frame->message)) {
            // A join brings the complete list and replaces the old one, whereas a departure names
            // one player, who is taken out below.
            local.members = j->playerNumbers;
            local.master = j->masterNumber;
        } else if (const auto* l = std::get_if<wire::PlayerLeft>(&frame->message)) {
            local.members.erase(std::remove(local.members.begin(), local.members.end(), l->number),
                                local.members.end());
            local.master = l->masterNumber;
        }
    }
    // Numbered by the player's own peer, so relayed frames and replies made on this node share one
    // sequence.
    peer->deliver(peer->takeSequence(),
                  std::make_shared<const std::vector<std::uint8_t>>(message.frame));
}

// ---- [SECTION] Seats of the rooms this node holds ----

void ClusterRooms::freeSeat(const std::string& room) {
    // Returns a claimed seat that was never filled. The local count stays as it is, because it is
    // raised only after a successful join; seatFreed is the counterpart for seats that were in
    // use.
    std::string lobbyKey;
    {
        std::lock_guard lock(m_ownedMutex);
        const auto it = m_owned.find(room);
        if (it == m_owned.end()) return;
        lobbyKey = it->second.lobbyKey;
    }
    enqueue({"EVAL", keys::kFree, "3", keys::room(room), keys::lobby(lobbyKey),
             keys::lobbyVersion(lobbyKey), room, instance()});
}

// Reported by the registry when a seated player is gone. Lowers the local count and frees the seat
// in the directory.
void ClusterRooms::seatFreed(const std::string& room) {
    std::string lobbyKey;
    {
        std::lock_guard lock(m_ownedMutex);
        const auto it = m_owned.find(room);
        if (it == m_owned.end()) return;
        // Balances the creator's first seat or a later join: a creator and two guests make 3, and
        // one departure leaves 2.
        --it->second.seats;
        lobbyKey = it->second.lobbyKey;
    }
    enqueue({"EVAL", keys::kFree, "3", keys::room(room), keys::lobby(lobbyKey),
             keys::lobbyVersion(lobbyKey), room, instance()});
}

// Forgets the room and removes its listing. Later reports about this room find no entry and queue
// nothing.
void ClusterRooms::roomDropped(const std::string& room) {
    std::string lobbyKey;
    {
        std::lock_guard lock(m_ownedMutex);
        const auto it = m_owned.find(room);
        if (it == m_owned.end()) return;
        // Copied out first, because erasing the entry destroys it and the key is still needed for
        // the command below.
        lobbyKey = it->second.lobbyKey;
        m_owned.erase(it);
    }
    enqueue({"EVAL", keys::kDrop, "3", keys::room(room), keys::lobby(lobbyKey), keys::owned(m_node),
             room, instance()});
}

// The caller owns the service, and the registry must outlive it, since the destructor still calls
// the registry to remove the listener.
std::unique_ptr<RoomService> makeClusterRoomService(RoomRegistry& registry,
                                                    const ServerConfig& config) {
    return std::make_unique<ClusterRooms>(registry, config);
}

}  // namespace janggi::server::cluster
