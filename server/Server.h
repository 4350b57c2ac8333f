// The room service: accepts WebSocket clients (ws, or wss when a certificate
// is configured) and HTTP requests for the version document on one port,
// runs its connections on a few threads of its own, and keeps the rooms in
// one RoomRegistry. Owned by the janggi-server program, by the game (the
// embedded service) or by a test; start and stop from one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "server/RoomRegistry.h"
#include "server/ServerConfig.h"

namespace janggi::server {

struct ServerCore;

class Server {
  public:
    explicit Server(ServerConfig config);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and starts serving. False (with a log line) when the address
    // cannot be bound, e.g. the port is taken, or the TLS files do not load.
    [[nodiscard]] bool start();
    // Tells every client the service is going away, closes the connections
    // (waiting a moment for them) and joins the threads. Safe to call twice.
    void stop();

    bool running() const;
    // The bound port; useful when the configured port was 0.
    std::uint16_t port() const;
    RoomRegistry::Stats stats() const;
    // The connection limit in force: the configured one, or fewer when the
    // descriptor limit allows fewer (known once started).
    std::size_t maxConnections() const;
    // Bytes waiting to be written to clients, over all connections.
    std::size_t queuedBytes() const;

  private:
    std::unique_ptr<ServerCore> m_core;
};

}  // namespace janggi::server
