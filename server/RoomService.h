// The room requests a client connection makes, as the connection code sees
// them. The single-process service answers them from its RoomRegistry
// (LocalRoomService); a node of a cluster answers them through a shared
// directory and relays to the other nodes (server/cluster). Owned by
// ServerCore; every method may be called from any network thread, each
// connection's calls one at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "messaging/wire/Frame.h"
#include "server/Peer.h"
#include "server/RoomRegistry.h"

namespace janggi::server {

class RoomService {
  public:
    virtual ~RoomService() = default;

    // Before the first connection is accepted; false stops the server from
    // starting. After the last connection is gone: stop().
    [[nodiscard]] virtual bool start() { return true; }
    virtual void stop() {}

    virtual void attach(const std::shared_ptr<Peer>& peer, std::uint32_t requestId,
                        const wire::Hello& hello) = 0;
    virtual void detach(Peer& peer) = 0;
    virtual void selectRegion(Peer& peer, std::uint32_t requestId,
                              const wire::SelectRegion& request) = 0;
    virtual void joinRandom(Peer& peer, std::uint32_t requestId,
                            const wire::JoinRandom& request) = 0;
    virtual void createRoom(Peer& peer, std::uint32_t requestId,
                            const wire::CreateRoom& request) = 0;
    virtual void joinRandomOrCreate(Peer& peer, std::uint32_t requestId,
                                    const wire::JoinRandomOrCreate& request) = 0;
    virtual void leaveRoom(Peer& peer, std::uint32_t requestId) = 0;
    virtual void raiseEvent(Peer& peer, std::uint32_t requestId,
                            const wire::RaiseEvent& request) = 0;
};

// Every request straight to the one registry of this process.
class LocalRoomService final : public RoomService {
  public:
    explicit LocalRoomService(RoomRegistry& registry) : m_registry(registry) {}

    void attach(const std::shared_ptr<Peer>& peer, std::uint32_t requestId,
                const wire::Hello& hello) override {
        m_registry.attach(peer, requestId, hello);
    }
    void detach(Peer& peer) override { m_registry.detach(peer); }
    void selectRegion(Peer& peer, std::uint32_t requestId,
                      const wire::SelectRegion& request) override {
        m_registry.selectRegion(peer, requestId, request);
    }
    void joinRandom(Peer& peer, std::uint32_t requestId, const wire::JoinRandom& request) override {
        m_registry.joinRandom(peer, requestId, request);
    }
    void createRoom(Peer& peer, std::uint32_t requestId, const wire::CreateRoom& request) override {
        m_registry.createRoom(peer, requestId, request);
    }
    void joinRandomOrCreate(Peer& peer, std::uint32_t requestId,
                            const wire::JoinRandomOrCreate& request) override {
        m_registry.joinRandomOrCreate(peer, requestId, request);
    }
    void leaveRoom(Peer& peer, std::uint32_t requestId) override {
        m_registry.leaveRoom(peer, requestId);
    }
    void raiseEvent(Peer& peer, std::uint32_t requestId, const wire::RaiseEvent& request) override {
        m_registry.raiseEvent(peer, requestId, request);
    }

  private:
    RoomRegistry& m_registry;
};

}  // namespace janggi::server
