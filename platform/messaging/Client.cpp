// [SECTION] Client state and requests
// [SECTION] Incoming frames
// [SECTION] Servicing
// [SECTION] Queries
#include "messaging/Client.h"

#include <boost/asio/io_context.hpp>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>

#include "base/Log.h"
#include "messaging/ServerAddress.h"
#include "messaging/TlsTransport.h"
#include "messaging/Transport.h"
#include "messaging/TransportOwner.h"
#include "messaging/wire/Frame.h"

namespace janggi::messaging {

namespace net = boost::asio;

namespace {

using Note = std::function<void(Listener&)>;

}  // namespace

// ---- [SECTION] Client state and requests ----

class Client::Impl final : public TransportOwner {
  public:
    // `listener` is kept by reference, so it has to outlive this object; the strings and options
    // are moved into const members and stay fixed across reconnects.
    Impl(Listener& listener, std::string appId, std::string appVersion, ClientOptions options)
        : m_listener(listener),
          m_appId(std::move(appId)),
          m_appVersion(std::move(appVersion)),
          m_options(std::move(options)) {}

    // The transport was handed `*this` and `m_ioc`, so it is closed and released here, while every
    // member is still alive, instead of being left to the member teardown.
    ~Impl() {
        if (m_transport) m_transport->close();
        m_transport.reset();
    }

    Listener& m_listener;
    const std::string m_appId;
    const std::string m_appVersion;
    const ClientOptions m_options;

    // Destroyed after the io_context, which may still hold TLS streams.
    std::shared_ptr<TlsContext> m_tls;
    net::io_context m_ioc;

    // Guarded by m_mutex: everything other threads may read or request.
    mutable std::mutex m_mutex;
    // Moves on both sides: the calling thread advances it when a request is queued, the servicing
    // thread when the answer arrives. Each handler therefore checks it again under the lock before
    // acting on a frame.
    ClientState m_state = ClientState::Disconnected;
    std::string m_userName;
    std::string m_userId;
    // Set by `connect` and taken by the next `flushRequests`, so the transport is created on the
    // servicing thread even when `connect` is called from another one.
    std::optional<ServerAddress> m_pendingConnect;
    // The addresses after the one being tried, should it not answer.
    std::vector<ServerAddress> m_fallbacks;
    bool m_disconnectRequested = false;
    // Frames already encoded and waiting for the next `flushRequests`. `onClosed` empties it so
    // that nothing meant for one connection is sent on the next.
    std::vector<SharedBytes> m_outbox;
    std::uint32_t m_nextRequestId = 1;
    std::vector<std::string> m_regions;
    std::string m_region;
    wire::RoomState m_room;
    // -1 outside a room; set together with `m_room` when a room result succeeds.
    int m_localNumber = -1;

    // The servicing thread's own.
    std::shared_ptr<Transport> m_transport;
    // Number of the current connection attempt, 0 before the first. Transports carry the number
    // they were made with, and `onOpen`, `onFrame` and `onClosed` ignore a callback whose number
    // no longer matches, so a late one from an earlier transport can't disturb its successor.
    std::uint64_t m_generation = 0;
    // Listener calls waiting for a dispatching `service` pass. Handlers add to it instead of
    // calling the listener directly, which keeps listener code out of the transport callbacks and
    // away from the lock.
    std::vector<Note> m_notes;
    bool m_serverGoingAway = false;

    // The caller must hold `m_mutex`: the id counter and the outbox are both guarded by it, and
    // the mutex is not recursive, so locking again here is not an option. Returns false when the
    // message encodes to nothing; the id is used up even then, so ids may have gaps.
    bool queueRequest(wire::Message message) {
        auto bytes = wire::encodeFrame(wire::Frame{m_nextRequestId++, std::move(message)});
        if (bytes.empty()) return false;
        m_outbox.push_back(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
        return true;
    }

    // Shared by the three ways into a room. The state check, the queueing and the move to
    // `Joining` happen under one lock, so of two threads asking at once only one gets through. The
    // state changes last, so a message that can't be encoded leaves the client `Connected` and
    // free to try again.
    bool roomRequest(wire::Message message) {
        std::lock_guard lock(m_mutex);
        if (m_state != ClientState::Connected) return false;
        if (!queueRequest(std::move(message))) return false;
        m_state = ClientState::Joining;
        return true;
    }

    void clearRoom() {
        m_room = {};
        m_localNumber = -1;
    }

    // Takes no lock, so it belongs to the servicing thread; public methods called from other
    // threads must not use it.
    void note(Note n) { m_notes.push_back(std::move(n)); }

    // Runs for the first address and again for each fallback. The generation is raised before the
    // transport is made, so anything the previous transport still reports is already out of date.
    void beginConnect(const ServerAddress& address) {
        const std::uint64_t generation = ++m_generation;
        m_serverGoingAway = false;
        if (address.tls) {
            // Made on the first TLS address and reused by later connections, since the options it
            // depends on never change.
            if (!m_tls) m_tls = makeTlsContext(m_options);
            if (!m_tls) {
                // Handled as an address that did not answer: `onClosed` moves on to the next
                // fallback, or reports `CONNECT_FAILED` when none is left. The current generation
                // is passed so that the call isn't dropped as stale.
                onClosed(generation, false, false);
                return;
            }
            m_transport = makeTlsTransport(*this, generation, m_ioc, address, m_options, *m_tls);
        } else {
            m_transport = makePlainTransport(*this, generation, m_ioc, address, m_options);
        }
        m_transport->start();
    }

    // ---- [SECTION] Incoming frames ----

    void onOpen(std::uint64_t generation) override {
        // The hello is the first frame of a connection; the service's `Welcome` then drives the
        // region step. The user fields are copied under the lock, which is released before
        // `sendNow` takes it again.
        if (generation != m_generation) return;
        wire::Hello hello;
        {
            std::lock_guard lock(m_mutex);
            hello =
                wire::Hello{wire::kProtocolVersion, m_appId, m_appVersion, m_userId, m_userName};
        }
        sendNow(wire::Message{std::move(hello)});
    }

    // Sends straight through the transport, past the outbox, for handshake frames that must not
    // wait for the next flush. Servicing thread only, and `m_mutex` must not be held, because it
    // is locked here to draw an id from the same counter as `queueRequest`.
    void sendNow(wire::Message message) {
        std::uint32_t id = 0;
        {
            std::lock_guard lock(m_mutex);
            id = m_nextRequestId++;
        }
        auto bytes = wire::encodeFrame(wire::Frame{id, std::move(message)});
        if (!bytes.empty() && m_transport) {
            m_transport->send(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
        }
    }

    void onFrame(std::uint64_t generation, std::span<const std::uint8_t> bytes) override {
        if (generation != m_generation) return;
        auto frame = wire::decodeFrame(bytes);
        // A frame that can't be decoded is dropped and the connection stays up.
        if (!frame) {
            JLOG_WARN("messaging", "ignoring a malformed frame of %zu bytes from the service",
                      bytes.size());
            return;
        }
        // The message is visited as non-const, so a handler may move large parts out of it, as the
        // `Event` handler does with its content. Overload resolution prefers the specific `handle`
        // functions; the template takes the remaining types.
        std::visit([this](auto& m) { handle(m); }, frame->message);
    }

    // In `Select` mode the client parks in `WaitingForRegion` until the listener's side calls
    // `selectRegion`, which returns it to `Connecting`. Otherwise the first offered region is
    // chosen here and the state stays `Connecting`. Both paths end in the `Connected` handler.
    void handle(wire::Welcome& m) {
        bool choose = false;
        {
            std::lock_guard lock(m_mutex);
            if (m_state != ClientState::Connecting) return;
            m_regions = m.regions;
            choose = m_options.regionSelectionMode == RegionSelectionMode::Select;
            if (choose) m_state = ClientState::WaitingForRegion;
        }
        if (choose) {
            // The list is copied into the note because the decoded frame is gone by the time the
            // note runs.
            note([regions = m.regions](Listener& l) { l.onAvailableRegions(regions, regions); });
        } else if (m.regions.empty()) {
            refuseConnection(wire::code::kUnknownRegion, "the service offers no region");
        } else {
            sendNow(wire::SelectRegion{m.regions.front()});
        }
    }

    // Only now does the connect count as successful for the listener; an open transport alone
    // reports nothing.
    void handle(wire::Connected& m) {
        {
            std::lock_guard lock(m_mutex);
            if (m_state != ClientState::Connecting) return;
            m_state = ClientState::Connected;
            m_region = m.region;
        }
        note([region = m.region](Listener& l) { l.connectReturn(ErrorCode::OK, "", region, ""); });
    }

    // Ends the `Joining` state started by `roomRequest`. On failure the client falls back to
    // `Connected`, `m_room` is left alone and the listener gets -1 as its number. A result
    // arriving in another state, such as after `disconnect`, is ignored.
    void handle(wire::RoomResult& m) {
        {
            std::lock_guard lock(m_mutex);
            if (m_state != ClientState::Joining) return;
            if (m.code == ErrorCode::OK) {
                m_state = ClientState::InRoom;
                m_room = m.room;
                m_localNumber = m.localNumber;
            } else {
                m_state = ClientState::Connected;
            }
        }
        noteRoomResult(m.op, m.code == ErrorCode::OK ? m.localNumber : -1, m.room.properties,
                       m.code, m.message);
    }

    // One place that maps the operation to its listener callback, used for room results and for
    // refused join or create requests. Properties and message are moved into the note, which owns
    // them until dispatch.
    void noteRoomResult(wire::RoomOp op, int localNumber, Properties props, int resultCode,
                        std::string message) {
        note([=, props = std::move(props), message = std::move(message)](Listener& l) {
            const Properties none;
            switch (op) {
                case wire::RoomOp::JoinRandom:
                    l.joinRandomRoomReturn(localNumber, props, none, resultCode, message);
                    break;
                case wire::RoomOp::Create:
                    l.createRoomReturn(localNumber, props, none, resultCode, message);
                    break;
                case wire::RoomOp::JoinRandomOrCreate:
                    l.joinRandomOrCreateRoomReturn(localNumber, props, none, resultCode, message);
                    break;
            }
        });
    }

    void handle(wire::PlayerJoined& m) {
        std::vector<int> numbers(m.playerNumbers.begin(), m.playerNumbers.end());
        {
            std::lock_guard lock(m_mutex);
            // `Leaving` is accepted too: the leave may still be refused, which returns the client
            // to `InRoom`, and the player list has to be right in that case.
            if (m_state != ClientState::InRoom && m_state != ClientState::Leaving) return;
            auto& players = m_room.players;
            // A player already in the list is not added twice; the master number is still updated.
            const bool known = std::any_of(players.begin(), players.end(), [&](const auto& p) {
                return p.number == m.player.number;
            });
            if (!known) players.push_back(m.player);
            m_room.masterNumber = m.masterNumber;
        }
        // The `Player` is built now, with the master as of this frame, so later changes to
        // `m_room` before dispatch don't alter what the listener is told.
        note([numbers = std::move(numbers),
              player = Player(m.player.number, m.player.name, m.player.number == m.masterNumber)](
                 Listener& l) { l.joinRoomEventAction(player.getNumber(), numbers, player); });
    }

    void handle(wire::PlayerLeft& m) {
        {
            std::lock_guard lock(m_mutex);
            if (m_state != ClientState::InRoom && m_state != ClientState::Leaving) return;
            auto& players = m_room.players;
            // Erasing a number that isn't in the list does nothing, but the new master is taken
            // over and the listener is told in either case.
            players.erase(std::remove_if(players.begin(), players.end(),
                                         [&](const auto& p) { return p.number == m.number; }),
                          players.end());
            m_room.masterNumber = m.masterNumber;
        }
        note([number = m.number](Listener& l) { l.leaveRoomEventAction(number, false); });
    }

    // The room data is kept until this confirmation, so the queries still answer while the client
    // is `Leaving`.
    void handle(wire::LeaveResult& m) {
        {
            std::lock_guard lock(m_mutex);
            if (m_state != ClientState::Leaving) return;
            m_state = ClientState::Connected;
            clearRoom();
        }
        note([c = m.code](Listener& l) { l.leaveRoomReturn(c, ""); });
    }

    void handle(wire::Event& m) {
        {
            std::lock_guard lock(m_mutex);
            // Unlike joins and departures, events are dropped once a leave is under way, since
            // they change no state that a refused leave would need.
            if (m_state != ClientState::InRoom) return;
        }
        note([sender = m.sender, eventCode = m.code, content = std::move(m.content)](Listener& l) {
            l.customEventAction(sender, eventCode, content);
        });
    }

    // What a refusal means depends on the state first, then on the request it names. During the
    // connect phase any error ends the attempt; later only the named request fails and the
    // connection stays up.
    void handle(wire::Error& m) {
        const auto type = static_cast<wire::MessageType>(m.requestType);
        ClientState state;
        {
            std::lock_guard lock(m_mutex);
            // Copied out so the lock is free again before `refuseConnection`, which locks for
            // itself.
            state = m_state;
        }
        if (state == ClientState::Connecting || state == ClientState::WaitingForRegion) {
            return refuseConnection(m.code, m.message);
        }
        switch (type) {
            case wire::MessageType::JoinRandom:
            case wire::MessageType::CreateRoom:
            case wire::MessageType::JoinRandomOrCreate: {
                {
                    std::lock_guard lock(m_mutex);
                    // If no join is pending any more, the break leaves the switch and the error is
                    // reported through `serverErrorReturn` instead.
                    if (m_state != ClientState::Joining) break;
                    m_state = ClientState::Connected;
                }
                const auto op = type == wire::MessageType::JoinRandom ? wire::RoomOp::JoinRandom
                                : type == wire::MessageType::CreateRoom
                                    ? wire::RoomOp::Create
                                    : wire::RoomOp::JoinRandomOrCreate;
                noteRoomResult(op, -1, {}, m.code, m.message);
                return;
            }
            case wire::MessageType::LeaveRoom: {
                {
                    std::lock_guard lock(m_mutex);
                    // The leave was refused, so the client is still a member; `m_room` was never
                    // cleared and is valid as it stands.
                    if (m_state == ClientState::Leaving) m_state = ClientState::InRoom;
                }
                note([c = m.code, text = m.message](Listener& l) { l.leaveRoomReturn(c, text); });
                return;
            }
            default:
                break;
        }
        JLOG_DEBUG("messaging", "the service refused a request: %d %s", m.code, m.message.c_str());
        note([c = m.code](Listener& l) { l.serverErrorReturn(c); });
    }

    void handle(wire::GoingAway& m) {
        JLOG_INFO("messaging", "the service is closing the connection: %s", m.reason.c_str());
        // Only remembered here. `onClosed` uses it later to skip the fallbacks and to report
        // `SERVER_GOING_AWAY` rather than a lost connection.
        m_serverGoingAway = true;
    }

    void handle(wire::Pong&) {}

    // Frames only a client sends: a service that sends them is ignored.
    template <class T>
    void handle(T&) {}

    // Queues the failed `connectReturn` before closing, so the listener hears the reason ahead of
    // `disconnectReturn`. The state becomes `Disconnecting` at once, which makes the handlers
    // ignore a late `Welcome` or `Connected`.
    void refuseConnection(int errorCode, const std::string& message) {
        note([errorCode, message](Listener& l) { l.connectReturn(errorCode, message, "", ""); });
        {
            std::lock_guard lock(m_mutex);
            m_state = ClientState::Disconnecting;
        }
        if (m_transport) m_transport->close();
    }

    // The single way back to `Disconnected` once a connection attempt has begun. It either starts
    // the next address or clears the per-connection state and tells the listener.
    void onClosed(std::uint64_t generation, bool requested, bool wasOpen) override {
        if (generation != m_generation) return;
        m_transport.reset();
        // Fallbacks are for addresses that never opened. With three addresses A, B and C,
        // `connect` starts A and keeps [B, C]; A fails and B starts with [C] left; B fails and C
        // starts; if C fails too, the list is empty and `CONNECT_FAILED` is reported. Had B opened
        // and then dropped, C would not be tried. The state stays `Connecting` throughout.
        if (!requested && !wasOpen && !m_serverGoingAway) {
            std::optional<ServerAddress> next;
            {
                std::lock_guard lock(m_mutex);
                if (!m_fallbacks.empty() && !m_disconnectRequested) {
                    next = std::move(m_fallbacks.front());
                    m_fallbacks.erase(m_fallbacks.begin());
                }
            }
            if (next) {
                JLOG_INFO("messaging", "no answer; trying %s:%u", next->host.c_str(),
                          unsigned{next->port});
                return beginConnect(*next);
            }
        }
        {
            std::lock_guard lock(m_mutex);
            m_state = ClientState::Disconnected;
            m_outbox.clear();
            m_disconnectRequested = false;
            clearRoom();
        }
        if (!requested) {
            // The order matters: a connection that was announced as closing was usually open as
            // well, and the announced reason is the more exact one.
            const int why = m_serverGoingAway ? ErrorCode::SERVER_GOING_AWAY
                            : wasOpen         ? ErrorCode::CONNECTION_LOST
                                              : ErrorCode::CONNECT_FAILED;
            note([why](Listener& l) { l.connectionErrorReturn(why); });
        }
        // Queued after any `connectionErrorReturn`, so `disconnectReturn` is the last call the
        // listener gets for a connection.
        note([](Listener& l) { l.disconnectReturn(); });
    }

    // ---- [SECTION] Servicing ----

    void service(bool dispatch) {
        // Flushing before the poll lets requests queued since the last pass go out in this one.
        flushRequests();
        // An `io_context` that ran out of work is stopped, and `poll` would then return at once
        // without running anything added since.
        if (m_ioc.stopped()) m_ioc.restart();
        m_ioc.poll();
        // Without dispatch the network is still served and the notes pile up in order for a later
        // pass.
        if (!dispatch) return;
        // The batch is taken out first because handlers may cause new notes, and appending to a
        // vector during its own loop would invalidate the iteration. Those new notes wait for the
        // next dispatching pass. The clear gives the moved-from vector a known empty state.
        auto notes = std::move(m_notes);
        m_notes.clear();
        // `m_mutex` is not held here, so a handler may call back into the client, for example
        // `opCreateRoom` from `connectReturn`.
        for (auto& n : notes) n(m_listener);
        // Requests made by the handlers leave now rather than a pass later.
        if (!notes.empty()) {
            flushRequests();
            m_ioc.poll();
        }
    }

    // Takes everything requested by other threads in one locked step, then acts on it unlocked,
    // because starting or closing a transport can lead to `onClosed`, which locks the mutex
    // itself.
    void flushRequests() {
        std::optional<ServerAddress> start;
        bool close = false;
        std::vector<SharedBytes> out;
        {
            std::lock_guard lock(m_mutex);
            start = std::exchange(m_pendingConnect, std::nullopt);
            close = std::exchange(m_disconnectRequested, false);
            out.swap(m_outbox);
            // With no transport started there will be no `onClosed` to finish the disconnect, so
            // the state is set here; otherwise it would remain `Disconnecting` and `connect` would
            // keep refusing.
            if (start && close) m_state = ClientState::Disconnected;
        }
        if (start && close) {
            // Disconnected before the connection even started.
            note([](Listener& l) { l.disconnectReturn(); });
            return;
        }
        if (start) beginConnect(*start);
        if (m_transport) {
            // Queued frames are handed over before the close, so a request made just ahead of
            // `disconnect` reaches the transport first.
            for (auto& frame : out) m_transport->send(std::move(frame));
            if (close) m_transport->close();
        }
    }
};

Client::Client(Listener& listener, std::string appId, std::string appVersion, ClientOptions options)
    : m_impl(std::make_unique<Impl>(listener, std::move(appId), std::move(appVersion),
                                    std::move(options))) {}

// Defined here, where `Impl` is complete, as destroying the `unique_ptr` requires.
Client::~Client() = default;

// Returns true when the attempt is accepted, not when it succeeds; the outcome comes through the
// listener, and nothing happens until `service` runs. Input is checked before the lock, and a
// false return leaves the client unchanged.
bool Client::connect(const AuthenticationValues& auth, const std::string& userName,
                     const std::string& serverAddress) {
    auto addresses = ServerAddress::parseList(serverAddress);
    if (!addresses) {
        JLOG_WARN("messaging", "not a service address: %s", serverAddress.c_str());
        return false;
    }
    if (userName.size() > wire::kMaxNameLength || auth.userId.size() > wire::kMaxNameLength) {
        return false;
    }
    std::lock_guard lock(m_impl->m_mutex);
    if (m_impl->m_state != ClientState::Disconnected || m_impl->m_pendingConnect) return false;
    m_impl->m_state = ClientState::Connecting;
    // `front()` and `begin() + 1` rely on a successful parse giving at least one address; with
    // exactly one, the fallback list becomes empty.
    m_impl->m_pendingConnect = std::move(addresses->front());
    m_impl->m_fallbacks.assign(std::make_move_iterator(addresses->begin() + 1),
                               std::make_move_iterator(addresses->end()));
    // Clears an old disconnect request, which would otherwise cancel this connect in the next
    // `flushRequests`.
    m_impl->m_disconnectRequested = false;
    m_impl->m_userName = userName;
    m_impl->m_userId = auth.userId;
    m_impl->m_regions.clear();
    m_impl->m_region.clear();
    m_impl->clearRoom();
    return true;
}

void Client::service(bool dispatchIncomingCommands) { m_impl->service(dispatchIncomingCommands); }

// Only records the wish; the servicing thread does the closing and `disconnectReturn` follows.
// Leaving `Connected` or `InRoom` at once means further room requests are refused from here on.
void Client::disconnect() {
    std::lock_guard lock(m_impl->m_mutex);
    if (m_impl->m_state == ClientState::Disconnected) return;
    m_impl->m_state = ClientState::Disconnecting;
    m_impl->m_disconnectRequested = true;
}

bool Client::opJoinRandomRoom(const Properties& customRoomProperties, std::uint8_t maxPlayers,
                              MatchmakingMode matchmakingMode, const std::string& lobbyName,
                              LobbyType lobbyType, const std::string& sqlLobbyFilter) {
    return m_impl->roomRequest(wire::JoinRandom{
        customRoomProperties, maxPlayers, static_cast<std::uint8_t>(matchmakingMode), lobbyName,
        static_cast<std::uint8_t>(lobbyType), sqlLobbyFilter});
}

namespace {

// Used for plain creation and for the create half of join-or-create, so both send the same room
// settings. The initializer is positional and has to follow the field order of `wire::CreateRoom`.
wire::CreateRoom createRequest(const std::string& roomName, const RoomOptions& o) {
    return wire::CreateRoom{roomName,
                            o.isVisible,
                            o.isOpen,
                            o.maxPlayers,
                            o.customRoomProperties,
                            o.propsListedInLobby,
                            o.lobbyName,
                            static_cast<std::uint8_t>(o.lobbyType),
                            o.emptyRoomTtlMs};
}

}  // namespace

bool Client::opCreateRoom(const std::string& roomName, const RoomOptions& options) {
    return m_impl->roomRequest(createRequest(roomName, options));
}

bool Client::opJoinRandomOrCreateRoom(const std::string& roomName, const RoomOptions& options,
                                      const Properties& customRoomProperties,
                                      std::uint8_t maxPlayers, MatchmakingMode matchmakingMode,
                                      const std::string& sqlLobbyFilter) {
    // The lobby comes from `options`, so the search looks in the same lobby in which a new room
    // would be created.
    wire::JoinRandom join{customRoomProperties,
                          maxPlayers,
                          static_cast<std::uint8_t>(matchmakingMode),
                          options.lobbyName,
                          static_cast<std::uint8_t>(options.lobbyType),
                          sqlLobbyFilter};
    return m_impl->roomRequest(wire::JoinRandomOrCreate{join, createRequest(roomName, options)});
}

// Accepted only from `InRoom`, so a second call while `Leaving` returns false. The state changes
// only after the request was queued.
bool Client::opLeaveRoom(bool, bool) {
    std::lock_guard lock(m_impl->m_mutex);
    if (m_impl->m_state != ClientState::InRoom) return false;
    if (!m_impl->queueRequest(wire::LeaveRoom{})) return false;
    m_impl->m_state = ClientState::Leaving;
    return true;
}

// True means queued, not delivered. The bytes are copied and encoded before returning, so the
// caller may reuse the buffer behind `data` at once.
bool Client::opRaiseEvent(bool reliable, std::span<const std::uint8_t> data, std::uint8_t eventCode,
                          const RaiseEventOptions& options) {
    std::lock_guard lock(m_impl->m_mutex);
    if (m_impl->m_state != ClientState::InRoom) return false;
    return m_impl->queueRequest(
        wire::RaiseEvent{reliable, eventCode, static_cast<std::uint8_t>(options.receiverGroup),
                         std::vector<std::uint8_t>(data.begin(), data.end())});
}

// Answers `onAvailableRegions`. Going back to `Connecting` is what lets the `Connected` handler
// accept the service's reply.
bool Client::selectRegion(const std::string& region) {
    std::lock_guard lock(m_impl->m_mutex);
    if (m_impl->m_state != ClientState::WaitingForRegion) return false;
    if (!m_impl->queueRequest(wire::SelectRegion{region})) return false;
    m_impl->m_state = ClientState::Connecting;
    return true;
}

// ---- [SECTION] Queries ----

ClientState Client::getState() const {
    std::lock_guard lock(m_impl->m_mutex);
    return m_impl->m_state;
}

bool Client::getIsInRoom() const {
    std::lock_guard lock(m_impl->m_mutex);
    // `Leaving` counts as in the room until the service confirms, matching the room data, which is
    // kept just as long.
    return m_impl->m_state == ClientState::InRoom || m_impl->m_state == ClientState::Leaving;
}

Player Client::getLocalPlayer() const {
    std::lock_guard lock(m_impl->m_mutex);
    const int n = m_impl->m_localNumber;
    // Outside a room the number is -1, and the `n > 0` test keeps it from ever being taken for the
    // master.
    return Player(n, m_impl->m_userName, n > 0 && n == m_impl->m_room.masterNumber);
}

// Returns a snapshot. The master flag is worked out per call from `masterNumber`, so a change of
// master needs no edit to the stored players.
std::vector<Player> Client::getRoomPlayers() const {
    std::lock_guard lock(m_impl->m_mutex);
    std::vector<Player> out;
    for (const auto& p : m_impl->m_room.players) {
        out.emplace_back(p.number, p.name, p.number == m_impl->m_room.masterNumber);
    }
    return out;
}

std::string Client::getRoomName() const {
    std::lock_guard lock(m_impl->m_mutex);
    return m_impl->m_room.name;
}

// Like the other queries, returns a copy: a reference would be read after the lock is gone, while
// the servicing thread may be replacing the list.
std::vector<std::string> Client::getAvailableRegions() const {
    std::lock_guard lock(m_impl->m_mutex);
    return m_impl->m_regions;
}

std::string Client::getRegion() const {
    std::lock_guard lock(m_impl->m_mutex);
    return m_impl->m_region;
}

std::string Client::getUserName() const {
    std::lock_guard lock(m_impl->m_mutex);
    return m_impl->m_userName;
}

}  // namespace janggi::messaging
