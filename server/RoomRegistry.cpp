// [SECTION] Records: players, rooms, lobbies
// [SECTION] Delivery
// [SECTION] Connection and region
// [SECTION] Matchmaking and room creation
// [SECTION] Entering and leaving
// [SECTION] Events
// [SECTION] Upkeep
#include "RoomRegistry.h"

#include <algorithm>

#include "util/Log.h"

namespace janggi::server {

namespace code = wire::code;
using wire::Frame;

// ---- [SECTION] Records: players, rooms, lobbies ----

struct RoomRegistry::Player {
    std::shared_ptr<Peer> peer;
    std::string name;
    std::string appVersion;
    std::string region;  // empty until one is chosen
    Room* room = nullptr;
    std::int32_t number = 0;
    std::size_t roomsCreated = 0;
};

struct RoomRegistry::Room {
    std::string name;
    std::string lobbyKey;
    LobbyType lobbyType = LobbyType::Default;
    std::uint8_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    wire::Properties properties;
    LobbyValues lobbyValues;
    std::vector<Player*> members;  // in joining order
    std::int32_t nextNumber = 1;
    std::int32_t masterNumber = 0;
    std::int32_t emptyTtlMs = 0;
    std::chrono::steady_clock::time_point emptySince;
};

// Rooms of one lobby in creation order; the cursor is where serial matching
// continues.
struct RoomRegistry::Lobby {
    std::vector<Room*> rooms;
    std::size_t cursor = 0;
};

namespace {

// Lobbies are separate per region and per game version, so builds that cannot
// talk to each other never meet.
std::string lobbyKeyOf(const std::string& region, const std::string& appVersion,
                       const std::string& lobbyName, std::uint8_t lobbyType) {
    return region + '\n' + appVersion + '\n' + lobbyName + '\n' + std::to_string(lobbyType);
}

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
      m_rng(seed) {}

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
    for (const auto* m : room.members) s.players.push_back({m->number, m->name});
    return s;
}

}  // namespace

// ---- [SECTION] Delivery ----

void RoomRegistry::queue(Outbox& out, const std::shared_ptr<Peer>& to, const Frame& frame) {
    auto bytes = wire::encodeFrame(frame);
    if (bytes.empty()) {
        JLOG_ERROR("server", "frame of type %d does not fit the protocol bounds",
                   static_cast<int>(wire::typeOf(frame.message)));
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
    for (auto& o : out) o.to->deliver(o.sequence, std::move(o.frame));
}

RoomRegistry::Player* RoomRegistry::playerOf(Peer& peer) {
    const auto it = m_players.find(&peer);
    return it == m_players.end() ? nullptr : it->second.get();
}

// ---- [SECTION] Connection and region ----

void RoomRegistry::attach(const std::shared_ptr<Peer>& peer, std::uint32_t requestId,
                          const wire::Hello& hello) {
    Outbox out;
    {
        std::lock_guard lock(m_mutex);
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

RoomRegistry::Room* RoomRegistry::findRandomRoom(const Player& player,
                                                 const wire::JoinRandom& request,
                                                 std::int32_t* resultCode, std::string* message) {
    if (!knownLobbyType(request.lobbyType) || request.matchmakingMode > 2) {
        *resultCode = code::kInvalidArgument;
        *message = "unknown lobby type or matchmaking mode";
        return nullptr;
    }
    const bool sql = request.lobbyType == static_cast<std::uint8_t>(LobbyType::Sql);
    std::optional<LobbyFilter> filter;
    if (sql) {
        filter = LobbyFilter::parse(request.sqlFilter, message);
        if (!filter) {
            *resultCode = code::kInvalidFilter;
            return nullptr;
        }
    }
    const auto lobbyIt = m_lobbies.find(
        lobbyKeyOf(player.region, player.appVersion, request.lobbyName, request.lobbyType));
    if (lobbyIt == m_lobbies.end()) {
        *resultCode = code::kNoMatchFound;
        *message = "no match found";
        return nullptr;
    }
    Lobby& lobby = *lobbyIt->second;
    const auto fits = [&](const Room& room) {
        if (!room.isOpen || !room.isVisible || room.members.size() >= room.maxPlayers) return false;
        if (request.maxPlayers != 0 && request.maxPlayers != room.maxPlayers) return false;
        if (sql) return filter->matches(room.lobbyValues);
        for (const auto& [key, value] : request.expectedProperties) {
            const auto it = room.properties.find(key);
            if (it == room.properties.end() || it->second != value) return false;
        }
        return true;
    };
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < lobby.rooms.size(); ++i) {
        if (fits(*lobby.rooms[i])) candidates.push_back(i);
    }
    if (candidates.empty()) {
        *resultCode = code::kNoMatchFound;
        *message = "no match found";
        return nullptr;
    }
    std::size_t chosen = candidates.front();
    switch (static_cast<MatchmakingMode>(request.matchmakingMode)) {
        case MatchmakingMode::FillRoom:
            break;
        case MatchmakingMode::SerialMatching: {
            // The first fitting room at or after the cursor, wrapping round, so
            // that searchers spread over the rooms in turn.
            const auto it = std::lower_bound(candidates.begin(), candidates.end(), lobby.cursor);
            chosen = it == candidates.end() ? candidates.front() : *it;
            lobby.cursor = chosen + 1;
            break;
        }
        case MatchmakingMode::RandomMatching:
            chosen = candidates[std::uniform_int_distribution<std::size_t>(
                0, candidates.size() - 1)(m_rng)];
            break;
    }
    *resultCode = code::kOk;
    return lobby.rooms[chosen];
}

RoomRegistry::Room* RoomRegistry::makeRoom(Player& player, const wire::CreateRoom& request,
                                           std::int32_t* resultCode, std::string* message) {
    const auto refuse = [&](std::int32_t c, const char* why) -> Room* {
        *resultCode = c;
        *message = why;
        return nullptr;
    };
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
    if (m_rooms.size() >= m_limits.maxRooms) return refuse(code::kServerFull, "server full");
    std::string name = request.name;
    if (name.empty()) {
        do {
            name = "room-" + std::to_string(++m_roomCounter);
        } while (m_rooms.count(name) != 0);
    } else if (m_rooms.count(name) != 0) {
        return refuse(code::kRoomNameTaken, "a room of that name exists");
    }

    auto room = std::make_unique<Room>();
    room->name = name;
    room->lobbyKey =
        lobbyKeyOf(player.region, player.appVersion, request.lobbyName, request.lobbyType);
    room->lobbyType = static_cast<LobbyType>(request.lobbyType);
    room->maxPlayers = request.maxPlayers == 0 ? m_limits.maxPlayersPerRoom : request.maxPlayers;
    room->isOpen = request.isOpen;
    room->isVisible = request.isVisible;
    room->properties = request.properties;
    room->emptyTtlMs = request.emptyRoomTtlMs;
    // Only listed integer properties named C0..C9 take part in lobby filters.
    for (const auto& key : request.propsListedInLobby) {
        if (key.size() != 2 || key[0] != 'C' || key[1] < '0' || key[1] > '9') continue;
        const auto it = room->properties.find(key);
        if (it == room->properties.end()) continue;
        if (const auto* v = std::get_if<std::int64_t>(&it->second)) {
            room->lobbyValues[static_cast<std::size_t>(key[1] - '0')] = *v;
        }
    }
    Room* raw = room.get();
    auto& lobby = m_lobbies[room->lobbyKey];
    if (!lobby) lobby = std::make_unique<Lobby>();
    lobby->rooms.push_back(raw);
    m_rooms.emplace(name, std::move(room));
    ++player.roomsCreated;
    *resultCode = code::kOk;
    return raw;
}

template <typename Observe, typename Pick>
bool RoomRegistry::roomRequest(Peer& peer, std::uint32_t requestId, wire::RoomOp op,
                               Observe&& observe, Pick&& pick) {
    Outbox out;
    bool entered = false;
    {
        std::lock_guard lock(m_mutex);
        Player* p = playerOf(peer);
        if (!p) return false;
        observe(*p);
        std::int32_t resultCode = code::kOk;
        std::string message;
        Room* room = nullptr;
        if (p->region.empty()) {
            resultCode = code::kNotConnected;
            message = "choose a region first";
        } else if (p->room) {
            resultCode = code::kAlreadyInRoom;
            message = "already in a room";
        } else {
            room = pick(*p, &resultCode, &message);
        }
        if (room) {
            enter(out, *p, *room, requestId, op);
        } else {
            roomResult(out, *p, requestId, op, resultCode, message);
        }
        entered = room != nullptr;
    }
    send(out);
    return entered;
}

void RoomRegistry::joinRandom(Peer& peer, std::uint32_t requestId,
                              const wire::JoinRandom& request) {
    roomRequest(
        peer, requestId, wire::RoomOp::JoinRandom,
        [&](const Player& p) {
            if (m_observer.joinRandom) m_observer.joinRandom(p.name, request);
        },
        [&](Player& p, std::int32_t* resultCode, std::string* message) {
            return findRandomRoom(p, request, resultCode, message);
        });
}

void RoomRegistry::createRoom(Peer& peer, std::uint32_t requestId,
                              const wire::CreateRoom& request) {
    roomRequest(
        peer, requestId, wire::RoomOp::Create,
        [&](const Player& p) {
            if (m_observer.createRoom) m_observer.createRoom(p.name, request);
        },
        [&](Player& p, std::int32_t* resultCode, std::string* message) {
            return makeRoom(p, request, resultCode, message);
        });
}

void RoomRegistry::joinRandomOrCreate(Peer& peer, std::uint32_t requestId,
                                      const wire::JoinRandomOrCreate& request) {
    roomRequest(
        peer, requestId, wire::RoomOp::JoinRandomOrCreate, [](const Player&) {},
        [&](Player& p, std::int32_t* resultCode, std::string* message) {
            Room* room = findRandomRoom(p, request.join, resultCode, message);
            if (!room && *resultCode == code::kNoMatchFound) {
                if (m_observer.createRoom) m_observer.createRoom(p.name, request.create);
                room = makeRoom(p, request.create, resultCode, message);
            }
            return room;
        });
}

bool RoomRegistry::joinNamed(Peer& peer, std::uint32_t requestId, wire::RoomOp op,
                             const std::string& name) {
    return roomRequest(
        peer, requestId, op, [](const Player&) {},
        [&](Player&, std::int32_t* resultCode, std::string* message) -> Room* {
            const auto it = m_rooms.find(name);
            if (it == m_rooms.end() || !it->second->isOpen ||
                it->second->members.size() >= it->second->maxPlayers) {
                *resultCode = code::kNoMatchFound;
                *message = "no match found";
                return nullptr;
            }
            return it->second.get();
        });
}

bool RoomRegistry::createNamed(Peer& peer, std::uint32_t requestId, wire::RoomOp op,
                               const wire::CreateRoom& request) {
    return roomRequest(
        peer, requestId, op, [](const Player&) {},
        [&](Player& p, std::int32_t* resultCode, std::string* message) {
            return makeRoom(p, request, resultCode, message);
        });
}

std::optional<RoomRegistry::PlayerView> RoomRegistry::view(Peer& peer) const {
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
    player.number = room.nextNumber++;
    if (room.members.empty()) room.masterNumber = player.number;
    room.members.push_back(&player);

    wire::RoomResult result{op, code::kOk, "", player.number, stateOf(room)};
    queue(out, player.peer, Frame{requestId, std::move(result)});

    wire::PlayerJoined joined;
    joined.player = {player.number, player.name};
    for (const auto* m : room.members) joined.playerNumbers.push_back(m->number);
    joined.masterNumber = room.masterNumber;
    auto bytes = wire::encodeFrame(Frame{0, std::move(joined)});
    const auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    for (auto* m : room.members) queue(out, m->peer, shared->empty() ? nullptr : shared);
}

void RoomRegistry::leave(Outbox& out, Player& player) {
    Room* room = player.room;
    if (!room) return;
    auto& members = room->members;
    members.erase(std::remove(members.begin(), members.end(), &player), members.end());
    const std::int32_t number = player.number;
    player.room = nullptr;
    player.number = 0;
    if (room->masterNumber == number) {
        // The longest-staying player takes over.
        room->masterNumber = members.empty() ? 0 : members.front()->number;
    }
    if (members.empty() && room->emptyTtlMs == 0) {
        dropRoom(*room);
        return;
    }
    if (m_seats) m_seats->seatFreed(room->name);
    if (members.empty()) {
        room->emptySince = m_clock();
        return;
    }
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(
        wire::encodeFrame(Frame{0, wire::PlayerLeft{number, room->masterNumber}}));
    for (auto* m : members) queue(out, m->peer, shared);
}

void RoomRegistry::dropRoom(Room& room) {
    const auto lobbyIt = m_lobbies.find(room.lobbyKey);
    if (lobbyIt != m_lobbies.end()) {
        auto& rooms = lobbyIt->second->rooms;
        const auto it = std::find(rooms.begin(), rooms.end(), &room);
        if (it != rooms.end()) {
            const auto index = static_cast<std::size_t>(it - rooms.begin());
            rooms.erase(it);
            if (lobbyIt->second->cursor > index) --lobbyIt->second->cursor;
        }
        if (rooms.empty()) m_lobbies.erase(lobbyIt);
    }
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
    std::vector<Room*> expired;
    for (auto& [name, room] : m_rooms) {
        if (room->members.empty() &&
            now - room->emptySince >= std::chrono::milliseconds(room->emptyTtlMs)) {
            expired.push_back(room.get());
        }
    }
    for (Room* room : expired) dropRoom(*room);
}

void RoomRegistry::clear() {
    std::map<Peer*, std::unique_ptr<Player>> players;
    {
        std::lock_guard lock(m_mutex);
        players.swap(m_players);
        m_lobbies.clear();
        m_rooms.clear();
    }
}

RoomRegistry::Stats RoomRegistry::stats() const {
    std::lock_guard lock(m_mutex);
    return {m_players.size(), m_rooms.size()};
}

}  // namespace janggi::server
