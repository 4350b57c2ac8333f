// Settings of one room service: where it listens, how much one client may
// ask of it, and where the version document lives. Plain data, filled by the
// program's command line, the game (embedded service) or a test.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "messaging/wire/Frame.h"
#include "server/RoomRegistry.h"

namespace janggi::server {

class RoomService;
struct ServerConfig;

// Running as one node of several that share their rooms through Redis.
struct ClusterOptions {
    std::string redisUrl;  // empty: a single-process service
    std::string nodeId;
    // A node that has not renewed its heartbeat for this long counts as gone:
    // its rooms are cleaned and its players leave the others' rooms.
    std::chrono::milliseconds heartbeatTimeout{3000};
};

// Builds the room service the connections talk to, over the server's own
// registry; unset: the registry answers alone (LocalRoomService).
using RoomServiceFactory =
    std::function<std::unique_ptr<RoomService>(RoomRegistry&, const ServerConfig&)>;

struct ServerConfig {
    // Loopback unless the operator opens it up on purpose.
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = 9090;  // 0: any free port (see Server::port())
    int threads = 2;

    // Empty: any application id is accepted.
    std::string appId;
    std::vector<std::string> regions{"kr"};

    // Served at GET /versioncheck/version.json; empty: that path answers 404.
    std::string versionFile;
    // With no versionFile, the document's text itself (the service inside the
    // game needs no file for it); both empty: 404.
    std::string versionDocument;

    // Both set: the service speaks TLS only (wss, https).
    std::string tlsCertificateFile;
    std::string tlsPrivateKeyFile;

    // Lowered at start to what the process's file descriptors allow.
    std::size_t maxConnections = 5000;
    // Per source address (IPv4 address, IPv6 /64): open connections, and
    // connections that have not yet said hello.
    std::size_t maxConnectionsPerSource = 128;
    std::size_t maxHandshakesPerSource = 16;
    // Large enough for the largest event the protocol allows; an operator
    // may lower it.
    std::size_t maxFrameBytes = wire::kMaxEventBytes + 1024;
    // Token bucket per connection: sustained messages per second and burst.
    double messagesPerSecond = 50.0;
    double messageBurst = 100.0;
    // Refused messages (malformed, over the rate) before the connection is
    // closed as a flood.
    std::size_t maxRefusedMessages = 200;
    // What may wait to be written to one slow client before it is dropped:
    // frames, and bytes (a few of the largest frames); and bytes waiting for
    // all clients together, past which a client holding more than its share
    // is dropped.
    std::size_t maxQueuedFrames = 1024;
    std::size_t maxQueuedBytes = 4 * (wire::kMaxEventBytes + 1024);
    std::size_t maxQueuedBytesTotal = 64u << 20;
    std::chrono::milliseconds handshakeTimeout{10000};
    // No traffic for half of this: the server pings; for all of it: the client
    // is taken as vanished and leaves its room.
    std::chrono::milliseconds idleTimeout{20000};

    RoomLimits rooms;
    RoomObserver observer;

    ClusterOptions cluster;
    RoomServiceFactory roomService;
};

}  // namespace janggi::server
