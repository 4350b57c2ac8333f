// [SECTION] Records: players, rooms, lobbies
// [SECTION] Delivery
// [SECTION] Connection and region
// [SECTION] Matchmaking and room creation
// [SECTION] Entering and leaving
// [SECTION] Events
// [SECTION] Upkeep
#include "server/RoomRegistry.h"

#include <algorithm>

#include "base/Log.h"

namespace janggi::server {

namespace code = wire::code;
using wire::Frame;

// ---- [SECTION] Records: players, rooms, lobbies ----

struct RoomRegistry::Player {
    // Keeps the peer alive while it is in m_players, where its address is the key, so that address
    // cannot pass to a different peer in the meantime.
    std::shared_ptr<Peer> peer;
    std::string name;
    std::string appVersion;
    std::string source;  // where it connects from; empty: not counted
    std::string region;  // empty until one is chosen
    // Null outside a room, and `number` is then 0. A plain pointer is enough because only empty
    // rooms are dropped, and leave clears this field before it can call dropRoom.
    Room* room = nullptr;
    std::int32_t number = 0;
    // Only goes up: dropping a room gives the connection nothing back, unlike m_roomsOfSource,
    // which is lowered again by dropRoom.
    std::size_t roomsCreated = 0;
};

// Owned by m_rooms. m_roomsById, m_emptyRooms and Player::room hold plain pointers to it, so a
// room may go only once none of them refers to it any more.
struct RoomRegistry::Room {
    std::string name;
    // A copy, because the creator may be long disconnected when dropRoom has to lower the count
    // for this address.
    std::string source;  // of its creator
    LobbyKey lobbyKey;
    std::shared_ptr<LobbyIndex> lobby;
    // Built once by makeRoom; reindex adds this same entry each time the room becomes joinable
    // again, so its id never changes.
    std::shared_ptr<const LobbyIndex::Entry> entry;
    std::uint8_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    bool indexed = false;  // in its lobby's index of joinable rooms
    bool joinedByOthers = false;
    wire::Properties properties;
    // Plain pointers into m_players: a player must leave the room before being erased there.
    std::vector<Player*> members;  // in joining order
    // Numbers are not reused within a room: if player 2 leaves and comes back while player 1
    // stays, the new number is 3.
    std::int32_t nextNumber = 1;
    // 0 while the room is empty.
    std::int32_t masterNumber = 0;
    std::int32_t emptyTtlMs = 0;
};

namespace {

// The type arrives as a raw byte from the client, so it is compared with the known values before
// anything relies on it.
bool knownLobbyType(std::uint8_t type) {
    return type == static_cast<std::uint8_t>(LobbyType::Default) ||
           type == static_cast<std::uint8_t>(LobbyType::Sql);
}

wire::RoomState stateOf(const RoomRegistry::Room& room);

}  // namespace

RoomRegistry::RoomRegistry(RoomLimits limits, std::vector<std::string> regions, SteadyClock clock,
                           std::uint32_t seed, RoomObserver observer)
    : m_limits(limits),
      m_regions(std::move(regions)),
      m_clock(std::move(clock)),
      m_observer(std::move(observer)),
      m_seed(seed) {}

// Defined here because Player and Room are complete types only in this file, and destroying the
// maps that own them needs the full definitions.
RoomRegistry::~RoomRegistry() = default;

namespace {

wire::RoomState stateOf(const RoomRegistry::Room& room) {
    wire::RoomState s;
    s.name = room.name;
    s.maxPlayers = room.maxPlayers;
    s.isOpen = room.isOpen;
    s.isVisible = room.isVisible;
    s.masterNumber = room.masterNumber;
    s.properties = room.properties;
    // In joining order. enter calls this after adding the newcomer, so the list includes them.
    for (const auto* m : room.members) s.players.push_back({m->number, m->name});
    return s;
}

}  // namespace

// ---- [SECTION] Delivery ----

void RoomRegistry::queue(Outbox& out, const std::shared_ptr<Peer>& to, const Frame& frame) {
    // The queue functions run under m_mutex, so the sequence numbers follow the order in which the
    // registry decided things. Whoever queues must later call send on the same Outbox, because the
    // numbers are already taken.
    auto bytes = wire::encodeFrame(frame);
    if (bytes.empty()) {
        JLOG_ERROR("server", "frame of type %d does not fit the protocol bounds",
                   static_cast<int>(wire::typeOf(frame.message)));
        // The number is taken even though there is nothing to send; the null frame then fills its
        // place, so this peer's later frames are not held up.
        out.push_back({to, to->takeSequence(), nullptr});
        return;
    }
    out.push_back({to, to->takeSequence(),
                   std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))});
}

void RoomRegistry::queue(Outbox& out, const std::shared_ptr<Peer>& to, const SharedBytes& frame) {
    out.push_back({to, to->takeSequence(), frame});
}

void RoomRegistry::send(Outbox& out) {
    // Called after m_mutex is released, so no delivery runs under the lock. Two threads may
    // therefore arrive here in either order, which the sequence numbers make up for.
    for (auto& o : out) o.to->deliver(o.sequence, std::move(o.frame));
}

RoomRegistry::Player* RoomRegistry::playerOf(Peer& peer) {
    // The caller must hold m_mutex and must not keep the pointer past it, since detach can erase
    // the player as soon as the lock is free.
    const auto it = m_players.find(&peer);
    return it == m_players.end() ? nullptr : it->second.get();
}

// ---- [SECTION] Connection and region ----

void RoomRegistry::attach(const std::shared_ptr<Peer>& peer, std::uint32_t requestId,
                          const wire::Hello& hello) {
    Outbox out;
    {
        std::lock_guard lock(m_mutex);
        // Inserts an empty slot for a new peer, which is filled below before the lock is released.
        // A filled slot means a second hello, which is refused and leaves the first one's data
        // untouched.
        auto& slot = m_players[peer.get()];
        if (slot) {
            queue(out, peer,
                  Frame{requestId, wire::Error{static_cast<std::uint8_t>(wire::MessageType::Hello),
                                               code::kInvalidArgument, "already said hello"}});
        } else {
            slot = std::make_unique<Player>();
            slot->peer = peer;
            slot->name = hello.userName;
            slot->appVersion = hello.appVersion;
            slot->source = peer->source();
            queue(out, peer, Frame{requestId, wire::Welcome{m_regions}});
        }
    }
    send(out);
}

void RoomRegistry::detach(Peer& peer) {
    Outbox out;
    std::shared_ptr<Peer> keep;  // released after unlocking
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_players.find(&peer);
        if (it == m_players.end()) return;
        // Must come before the erase: the room's member list points at this Player, and the
        // remaining members still have to be told.
        leave(out, *it->second);
        keep = std::move(it->second->peer);
        m_players.erase(it);
    }
    send(out);
}

void RoomRegistry::selectRegion(Peer& peer, std::uint32_t requestId,
                                const wire::SelectRegion& request) {
    Outbox out;
    {
        std::lock_guard lock(m_mutex);
        Player* p = playerOf(peer);
        if (!p) return;
        const auto type = static_cast<std::uint8_t>(wire::MessageType::SelectRegion);
        // A room's lobby is fixed from its creator's region, so the region may change only outside
        // a room. There it can be chosen again as often as the client likes.
        if (p->room) {
            queue(
                out, p->peer,
                Frame{requestId, wire::Error{type, code::kAlreadyInRoom, "leave the room first"}});
        } else if (std::find(m_regions.begin(), m_regions.end(), request.region) ==
                   m_regions.end()) {
            queue(out, p->peer,
                  Frame{requestId, wire::Error{type, code::kUnknownRegion, "unknown region"}});
        } else {
            p->region = request.region;
            queue(out, p->peer, Frame{requestId, wire::Connected{p->region}});
        }
    }
    send(out);
}

// ---- [SECTION] Matchmaking and room creation ----

void RoomRegistry::roomResult(Outbox& out, Player& player, std::uint32_t requestId, wire::RoomOp op,
                              std::int32_t resultCode, const std::string& message) {
    queue(out, player.peer, Frame{requestId, wire::RoomResult{op, resultCode, message, 0, {}}});
}

RoomRegistry::Player* RoomRegistry::roomRequester(Outbox& out, Peer& peer, std::uint32_t requestId,
                                                  wire::RoomOp op) {
    // Null has two meanings: the peer is unknown and nothing was queued, or a refusal was queued
    // for it. Callers treat both alike, stopping there but still calling send so that a refusal
    // goes out.
    Player* p = playerOf(peer);
    if (!p) return nullptr;
    if (p->region.empty()) {
        roomResult(out, *p, requestId, op, code::kNotConnected, "choose a region first");
        return nullptr;
    }
    if (p->room) {
        roomResult(out, *p, requestId, op, code::kAlreadyInRoom, "already in a room");
        return nullptr;
    }
    return p;
}

RoomRegistry::Room* RoomRegistry::makeRoom(Player& player, const wire::CreateRoom& request,
                                           std::int32_t* resultCode, std::string* message) {
    const auto refuse = [&](std::int32_t c, const char* why) -> Room* {
        *resultCode = c;
        *message = why;
        return nullptr;
    };
    // All refusals come before the first change to the rooms and lobbies, so a refused request
    // leaves no half-made room behind.
    if (!knownLobbyType(request.lobbyType))
        return refuse(code::kInvalidArgument, "unknown lobby type");
    if (request.maxPlayers > m_limits.maxPlayersPerRoom) {
        return refuse(code::kInvalidArgument, "too many players for one room");
    }
    if (request.emptyRoomTtlMs < 0 || request.emptyRoomTtlMs > m_limits.maxEmptyRoomTtlMs) {
        return refuse(code::kInvalidArgument, "room time-to-live out of range");
    }
    if (player.roomsCreated >= m_limits.maxRoomsCreatedPerConnection) {
        return refuse(code::kTooManyRooms, "this connection made too many rooms");
    }
    if (!player.source.empty() && m_roomsOfSource[player.source] >= m_limits.maxRoomsPerSource) {
        return refuse(code::kTooManyRooms, "too many rooms from this address");
    }
    if (m_rooms.size() >= m_limits.maxRooms) return refuse(code::kServerFull, "server full");
    std::string name = request.name;
    if (name.empty()) {
        do {
            // A client may have taken such a name itself: if the counter stands at 0 and "room-1"
            // exists, the new room becomes "room-2".
            name = "room-" + std::to_string(++m_roomCounter);
        } while (m_rooms.count(name) != 0);
    } else if (m_rooms.count(name) != 0) {
        return refuse(code::kRoomNameTaken, "a room of that name exists");
    }

    // The finished room has no members, is not in its lobby's index and has no expiry time. The
    // caller must enter the player under the same lock; otherwise neither a search nor expireRooms
    // would ever reach it.
    auto room = std::make_unique<Room>();
    room->name = name;
    room->source = player.source;
    room->lobbyKey =
        LobbyKey{player.region, player.appVersion, request.lobbyName, request.lobbyType};
    // 0 asks for the largest size allowed. From here on maxPlayers is the real limit that joinable
    // compares with.
    room->maxPlayers = request.maxPlayers == 0 ? m_limits.maxPlayersPerRoom : request.maxPlayers;
    room->isOpen = request.isOpen;
    room->isVisible = request.isVisible;
    room->properties = request.properties;
    room->emptyTtlMs = request.emptyRoomTtlMs;
    auto entry = std::make_shared<LobbyIndex::Entry>();
    entry->id = ++m_roomIds;
    entry->maxPlayers = room->maxPlayers;
    // Only listed integer properties named C0..C9 take part in lobby filters.
    for (const auto& key : request.propsListedInLobby) {
        // For example "C3" fills values[3], while "C10", "c3" and "map" are skipped. A listed key
        // that has no property, or one that is not an integer, is skipped too and leaves its value
        // unset.
        if (key.size() != 2 || key[0] != 'C' || key[1] < '0' || key[1] > '9') continue;
        const auto it = room->properties.find(key);
        if (it == room->properties.end()) continue;
        if (const auto* v = std::get_if<std::int64_t>(&it->second)) {
            entry->values[static_cast<std::size_t>(key[1] - '0')] = *v;
        }
    }
    // Searches in a default lobby compare expectedProperties, so the entry carries all properties
    // there and not just the listed ones.
    if (request.lobbyType == static_cast<std::uint8_t>(LobbyType::Default)) {
        entry->properties = room->properties;
    }
    room->entry = std::move(entry);
    auto& lobby = m_lobbies[room->lobbyKey];
    if (!lobby.index) {
        // Each new index gets its own seed, counted up from m_seed, so lobbies do not share one
        // random sequence.
        lobby.index = std::make_shared<LobbyIndex>(
            m_seed + static_cast<std::uint32_t>(++m_lobbyCounter), m_limits.searchBudget);
    }
    // Counts the rooms that exist, joinable or not; dropRoom removes the lobby when this returns
    // to 0.
    ++lobby.rooms;
    room->lobby = lobby.index;
    Room* raw = room.get();
    m_roomsById[raw->entry->id] = raw;
    m_rooms.emplace(name, std::move(room));
    if (!raw->source.empty()) ++m_roomsOfSource[raw->source];
    ++player.roomsCreated;
    *resultCode = code::kOk;
    return raw;
}

void RoomRegistry::randomJoin(Peer& peer, std::uint32_t requestId, wire::RoomOp op,
                              const wire::JoinRandom& request, const wire::CreateRoom* orCreate) {
    std::string message;
    std::int32_t resultCode = code::kOk;
    std::optional<LobbyFilter> filter;
    // The request is judged before taking the lock, as parsing a filter needs no shared state. The
    // verdict is reported only after roomRequester, so a player without a region or already in a
    // room hears about that first.
    const bool sql = request.lobbyType == static_cast<std::uint8_t>(LobbyType::Sql);
    if (!knownLobbyType(request.lobbyType) || request.matchmakingMode > 2) {
        resultCode = code::kInvalidArgument;
        message = "unknown lobby type or matchmaking mode";
    } else if (sql) {
        filter = LobbyFilter::parse(request.sqlFilter, &message);
        if (!filter) resultCode = code::kInvalidFilter;
    }
    // Shared ownership, because the search below runs without m_mutex: the lobby may lose its last
    // room and be erased meanwhile, and the index must outlive the search. Stays null when no such
    // lobby exists.
    std::shared_ptr<LobbyIndex> lobby;
    {
        Outbox out;
        bool proceed = false;
        {
            std::lock_guard lock(m_mutex);
            Player* p = playerOf(peer);
            // Reported before the checks, so refused searches are seen as well. A join-or-create
            // request is not reported here.
            if (p && m_observer.joinRandom && op == wire::RoomOp::JoinRandom) {
                m_observer.joinRandom(p->name, request);
            }
            p = roomRequester(out, peer, requestId, op);
            if (p && resultCode != code::kOk) {
                roomResult(out, *p, requestId, op, resultCode, message);
            } else if (p) {
                proceed = true;
                const auto it = m_lobbies.find(
                    LobbyKey{p->region, p->appVersion, request.lobbyName, request.lobbyType});
                if (it != m_lobbies.end()) lobby = it->second.index;
            }
        }
        if (!proceed) return send(out);
    }
    // Holds pointers to `filter` and to the request's properties, so both must outlive the loop.
    const LobbyIndex::Query query{filter ? &*filter : nullptr,
                                  sql ? nullptr : &request.expectedProperties, request.maxPlayers,
                                  static_cast<MatchmakingMode>(request.matchmakingMode)};
    // The room found may fill or go before it is entered; then search again,
    // a few times at most.
    for (int attempt = 0;; ++attempt) {
        // Room ids count from 1; 0: nothing found.
        const std::uint64_t found = lobby ? lobby->find(query).value_or(0) : 0;
        Outbox out;
        {
            std::lock_guard lock(m_mutex);
            // Looked up afresh in each round: while the lock was free the player may have
            // disconnected, or entered a room through another request.
            Player* p = roomRequester(out, peer, requestId, op);
            if (p && found) {
                const auto it = m_roomsById.find(found);
                // The index was read without the lock, so its answer is only a hint. The id is
                // looked up again and the room checked as it stands now; a stale id simply finds
                // nothing.
                if (it != m_roomsById.end() && joinable(*it->second)) {
                    enter(out, *p, *it->second, requestId, op);
                } else if (attempt < 3) {
                    // Taken for attempts 0, 1 and 2, so there are at most four searches. Nothing
                    // has been queued in this round, so dropping its Outbox loses no sequence
                    // number.
                    continue;
                }
            }
            // Reached with no room when nothing was found or the last attempt failed as well.
            // After a successful enter p->room is set and this is skipped.
            if (p && !p->room) {
                Room* room = nullptr;
                if (orCreate) {
                    // The creation half is reported only once the search has failed, and before
                    // makeRoom can refuse it.
                    if (m_observer.createRoom) m_observer.createRoom(p->name, *orCreate);
                    room = makeRoom(*p, *orCreate, &resultCode, &message);
                }
                if (room) {
                    enter(out, *p, *room, requestId, op);
                } else {
                    if (!orCreate) {
                        resultCode = code::kNoMatchFound;
                        message = "no match found";
                    }
                    roomResult(out, *p, requestId, op, resultCode, message);
                }
            }
        }
        send(out);
        return;
    }
}

void RoomRegistry::joinRandom(Peer& peer, std::uint32_t requestId,
                              const wire::JoinRandom& request) {
    randomJoin(peer, requestId, wire::RoomOp::JoinRandom, request, nullptr);
}

void RoomRegistry::createRoom(Peer& peer, std::uint32_t requestId,
                              const wire::CreateRoom& request) {
    Outbox out;
    {
        std::lock_guard lock(m_mutex);
        const auto op = wire::RoomOp::Create;
        Player* p = playerOf(peer);
        // Reported before the checks, so refused requests are seen as well.
        if (p && m_observer.createRoom) m_observer.createRoom(p->name, request);
        p = roomRequester(out, peer, requestId, op);
        if (p) {
            std::int32_t resultCode = code::kOk;
            std::string message;
            if (Room* room = makeRoom(*p, request, &resultCode, &message)) {
                enter(out, *p, *room, requestId, op);
            } else {
                roomResult(out, *p, requestId, op, resultCode, message);
            }
        }
    }
    send(out);
}

void RoomRegistry::joinRandomOrCreate(Peer& peer, std::uint32_t requestId,
                                      const wire::JoinRandomOrCreate& request) {
    randomJoin(peer, requestId, wire::RoomOp::JoinRandomOrCreate, request.join, &request.create);
}

bool RoomRegistry::joinNamed(Peer& peer, std::uint32_t requestId, wire::RoomOp op,
                             const std::string& name) {
    Outbox out;
    bool entered = false;
    {
        std::lock_guard lock(m_mutex);
        if (Player* p = roomRequester(out, peer, requestId, op)) {
            const auto it = m_rooms.find(name);
            // Checks isOpen and the number of members but not isVisible: a hidden room stays out
            // of searches and can still be entered by its name.
            if (it == m_rooms.end() || !it->second->isOpen ||
                it->second->members.size() >= it->second->maxPlayers) {
                roomResult(out, *p, requestId, op, code::kNoMatchFound, "no match found");
            } else {
                enter(out, *p, *it->second, requestId, op);
                entered = true;
            }
        }
    }
    send(out);
    return entered;
}

bool RoomRegistry::createNamed(Peer& peer, std::uint32_t requestId, wire::RoomOp op,
                               const wire::CreateRoom& request) {
    Outbox out;
    bool entered = false;
    {
        std::lock_guard lock(m_mutex);
        if (Player* p = roomRequester(out, peer, requestId, op)) {
            std::int32_t resultCode = code::kOk;
            std::string message;
            if (Room* room = makeRoom(*p, request, &resultCode, &message)) {
                enter(out, *p, *room, requestId, op);
                entered = true;
            } else {
                roomResult(out, *p, requestId, op, resultCode, message);
            }
        }
    }
    send(out);
    return entered;
}

std::optional<RoomRegistry::PlayerView> RoomRegistry::view(Peer& peer) const {
    // A snapshot: the player may move on as soon as the lock is released.
    std::lock_guard lock(m_mutex);
    const auto it = m_players.find(&peer);
    if (it == m_players.end()) return std::nullopt;
    const Player& p = *it->second;
    return PlayerView{p.name, p.appVersion, p.region, p.room != nullptr};
}

// ---- [SECTION] Entering and leaving ----

void RoomRegistry::enter(Outbox& out, Player& player, Room& room, std::uint32_t requestId,
                         wire::RoomOp op) {
    player.room = &room;
    // The first to enter gets number 1.
    player.number = room.nextNumber++;
    // True for a new room and also for one that stood empty, where the newcomer becomes master
    // with a number above 1.
    if (room.members.empty()) room.masterNumber = player.number;
    room.members.push_back(&player);
    // Set from the second entry on, which lets leave grant the full time-to-live.
    if (player.number > 1) room.joinedByOthers = true;
    // Cancels the expiry; otherwise expireRooms would drop a room with a player in it.
    m_emptyRooms.erase(&room);
    // Entering can fill the room. With maxPlayers 2, the second entry makes it unjoinable and
    // takes it out of the index.
    reindex(room);

    // Queued before the announcement below, which also goes to the newcomer, so they learn the
    // room's state and their own number first.
    wire::RoomResult result{op, code::kOk, "", player.number, stateOf(room)};
    queue(out, player.peer, Frame{requestId, std::move(result)});

    wire::PlayerJoined joined;
    joined.player = {player.number, player.name};
    for (const auto* m : room.members) joined.playerNumbers.push_back(m->number);
    joined.masterNumber = room.masterNumber;
    // Encoded once and shared by all members. Encoding that yields no bytes becomes a null frame
    // for each of them.
    auto bytes = wire::encodeFrame(Frame{0, std::move(joined)});
    const auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    for (auto* m : room.members) queue(out, m->peer, shared->empty() ? nullptr : shared);
}

void RoomRegistry::leave(Outbox& out, Player& player) {
    // The player gets no message from here: they are off the member list before PlayerLeft is
    // queued. leaveRoom adds the reply itself, and detach needs none.
    Room* room = player.room;
    if (!room) return;
    auto& members = room->members;
    members.erase(std::remove(members.begin(), members.end(), &player), members.end());
    // Saved before it is reset, for the comparison with the master and for PlayerLeft.
    const std::int32_t number = player.number;
    player.room = nullptr;
    player.number = 0;
    if (room->masterNumber == number) {
        // The longest-staying player takes over.
        room->masterNumber = members.empty() ? 0 : members.front()->number;
    }
    if (members.empty()) {
        // A room that nobody entered after its creator is kept for a shorter time at most: with an
        // emptyTtlMs of 60000 and a limit of 5000 it stays 5 seconds, and the full 60 after a
        // second entry.
        const auto ttl = room->joinedByOthers
                             ? room->emptyTtlMs
                             : std::min(room->emptyTtlMs, m_limits.maxUnjoinedRoomTtlMs);
        if (ttl <= 0) {
            // The room no longer exists after this call, so nothing below may run.
            dropRoom(*room);
            return;
        }
        m_emptyRooms[room] = m_clock() + std::chrono::milliseconds(ttl);
    }
    if (m_seats) m_seats->seatFreed(room->name);
    // A full room that lost a player returns to the index. An empty room that is being kept counts
    // as joinable too, so searches can still find it.
    reindex(*room);
    if (members.empty()) return;
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(
        wire::encodeFrame(Frame{0, wire::PlayerLeft{number, room->masterNumber}}));
    for (auto* m : members) queue(out, m->peer, shared);
}

bool RoomRegistry::joinable(const Room& room) {
    return room.isOpen && room.isVisible && room.members.size() < room.maxPlayers;
}

void RoomRegistry::reindex(Room& room) {
    const bool want = joinable(room);
    // `indexed` mirrors what the lobby's index holds, so an entry is never added twice or removed
    // when absent. Call this after each change that can alter the answer of joinable.
    if (want == room.indexed) return;
    room.indexed = want;
    if (want) {
        room.lobby->add(room.entry);
    } else {
        room.lobby->remove(room.entry->id);
    }
}

void RoomRegistry::dropRoom(Room& room) {
    // Takes the room out of each structure that refers to it before m_rooms destroys it. The last
    // erase must stay last, because the steps above read the room's own fields; callers must not
    // touch the room afterwards.
    if (room.indexed) room.lobby->remove(room.entry->id);
    const auto lobbyIt = m_lobbies.find(room.lobbyKey);
    if (lobbyIt != m_lobbies.end() && --lobbyIt->second.rooms == 0) m_lobbies.erase(lobbyIt);
    if (!room.source.empty()) {
        const auto it = m_roomsOfSource.find(room.source);
        if (it != m_roomsOfSource.end() && --it->second == 0) m_roomsOfSource.erase(it);
    }
    m_emptyRooms.erase(&room);
    m_roomsById.erase(room.entry->id);
    if (m_seats) m_seats->roomDropped(room.name);
    m_rooms.erase(room.name);
}

void RoomRegistry::leaveRoom(Peer& peer, std::uint32_t requestId) {
    Outbox out;
    {
        std::lock_guard lock(m_mutex);
        Player* p = playerOf(peer);
        if (!p) return;
        if (!p->room) {
            queue(out, p->peer, Frame{requestId, wire::LeaveResult{code::kNotInRoom}});
        } else {
            leave(out, *p);
            queue(out, p->peer, Frame{requestId, wire::LeaveResult{code::kOk}});
        }
    }
    send(out);
}

// ---- [SECTION] Events ----

void RoomRegistry::raiseEvent(Peer& peer, std::uint32_t requestId,
                              const wire::RaiseEvent& request) {
    Outbox out;
    {
        std::lock_guard lock(m_mutex);
        Player* p = playerOf(peer);
        if (!p) return;
        const auto type = static_cast<std::uint8_t>(wire::MessageType::RaiseEvent);
        if (!p->room) {
            queue(out, p->peer,
                  Frame{requestId, wire::Error{type, code::kNotInRoom, "not in a room"}});
        } else if (request.receiverGroup > 2) {
            queue(out, p->peer,
                  Frame{requestId,
                        wire::Error{type, code::kInvalidArgument, "unknown receiver group"}});
        } else {
            // The sender is the connection's own player number, never a claim
            // of the client.
            auto shared = std::make_shared<const std::vector<std::uint8_t>>(
                wire::encodeFrame(Frame{0, wire::Event{p->number, request.code, request.content}}));
            // On success the sender gets no reply. With players 1 (master), 2 and 3, and 2
            // sending: group 0 reaches 1 and 3, group 1 reaches all three, group 2 reaches only 1.
            // A master who sends to group 2 gets the event back.
            for (auto* m : p->room->members) {
                const bool wanted =
                    request.receiverGroup == 1 || (request.receiverGroup == 0 && m != p) ||
                    (request.receiverGroup == 2 && m->number == p->room->masterNumber);
                if (wanted) queue(out, m->peer, shared);
            }
        }
    }
    send(out);
}

// ---- [SECTION] Upkeep ----

void RoomRegistry::expireRooms() {
    std::lock_guard lock(m_mutex);
    const auto now = m_clock();
    // Collected first because dropRoom erases from m_emptyRooms, which would upset the loop over
    // it. Until this runs, a room past its time can still be entered and is then kept.
    std::vector<Room*> expired;
    for (const auto& [room, expiry] : m_emptyRooms) {
        if (now >= expiry) expired.push_back(room);
    }
    for (Room* room : expired) dropRoom(*room);
}

void RoomRegistry::clear() {
    std::map<Peer*, std::unique_ptr<Player>> players;
    {
        std::lock_guard lock(m_mutex);
        // Swapped out so that the players, and with them the references to their peers, are
        // released after the lock. No frames are sent.
        players.swap(m_players);
        m_lobbies.clear();
        m_emptyRooms.clear();
        m_roomsById.clear();
        m_roomsOfSource.clear();
        m_rooms.clear();
    }
}

RoomRegistry::Stats RoomRegistry::stats() const {
    std::lock_guard lock(m_mutex);
    // The room count includes empty rooms still waiting to expire.
    return {m_players.size(), m_rooms.size()};
}

}  // namespace janggi::server
