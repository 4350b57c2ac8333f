/*
 * Turns the server setting into an address sessions can connect to, running the room service in
 * this process when nobody else does. resolveServerAddress picks the port and hands it to start,
 * which tries to serve there and, when that fails, asks through answersAsRoomService whether the
 * holder can be used instead. The service and its version document are process-wide statics with
 * no lock around them. The document is read when a server is built, so it has to be set before
 * start to count.
 */
#include "online/EmbeddedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <memory>
#include <utility>

#include "base/Log.h"
#include "online/OnlineConfig.h"
#include "server/Server.h"

namespace janggi::online {

namespace {

constexpr const char* kTag = "online";

// A null pointer means this process runs no service; start fills it and stop empties it.
std::unique_ptr<server::Server>& instance() {
    static std::unique_ptr<server::Server> s_server;
    return s_server;
}

std::string& versionDocument() {
    static std::string s_versionDocument;
    return s_versionDocument;
}

std::string loopbackAddress(std::uint16_t port) { return "ws://127.0.0.1:" + std::to_string(port); }

}  // namespace

std::string EmbeddedServer::start(std::uint16_t port, bool* servesHere) {
    auto& server = instance();
    // Cleared first, so the paths that return another process's address or nothing need not touch
    // it.
    if (servesHere) *servesHere = false;
    // A service already running here wins over the port asked for: while it serves on 20002,
    // start(20000) returns the address with 20002.
    if (server && server->running()) {
        if (servesHere) *servesHere = true;
        return loopbackAddress(server->port());
    }
    // With port 0 there is no row of ports to walk, so one try is enough.
    const int tries = port == 0 ? 1 : kPortsTried;
    // The upper bound keeps the cast below from wrapping round to port 0: from 65534 only 65534
    // and 65535 are tried.
    for (int i = 0; i < tries && port + i <= 65535; ++i) {
        const auto here = static_cast<std::uint16_t>(port + i);
        server::ServerConfig config;
        config.bindAddress = "127.0.0.1";
        config.port = here;
        config.threads = 1;
        config.appId = kApplicationId;
        config.versionDocument = versionDocument();
        server = std::make_unique<server::Server>(config);
        if (server->start()) {
            JLOG_INFO(kTag, "room service running in the game on port %u",
                      static_cast<unsigned>(server->port()));
            if (servesHere) *servesHere = true;
            return loopbackAddress(server->port());
        }
        // Dropped before moving on, so that a walk that ends without serving leaves the pointer
        // null.
        server.reset();
        if (answersAsRoomService(here)) {
            // Another game window (or a janggi-server) holds the port: use it.
            JLOG_INFO(kTag, "port %u is taken; connecting to the room service already there",
                      static_cast<unsigned>(here));
            return loopbackAddress(here);
        }
        JLOG_WARN(kTag, "port %u is held by a program that is not a room service",
                  static_cast<unsigned>(here));
    }
    JLOG_WARN(kTag, "ports %u to %u are all held by other programs", static_cast<unsigned>(port),
              static_cast<unsigned>(port + tries - 1));
    return {};
}

// Judges by the headers alone: the status code is not looked at, so a 404 for the version document
// still counts as a room service. The half-second limit applies to each send and receive, not to
// the whole exchange.
bool EmbeddedServer::answersAsRoomService(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A room service answers at once; a program that keeps silent is not one.
    timeval wait{0, 500000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string head;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        static constexpr char kAsk[] =
            "GET /versioncheck/version.json HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            "Connection: close\r\n\r\n";
        if (::send(fd, kAsk, sizeof kAsk - 1, MSG_NOSIGNAL) ==
            static_cast<ssize_t>(sizeof kAsk - 1)) {
            char chunk[1024];
            // The status line and headers are enough; at most 4 KiB is read.
            while (head.size() < 4096 && head.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                // Zero is the other end closing, a negative value an error or the timeout; what
                // has arrived by then is still judged below.
                if (n <= 0) break;
                head.append(chunk, static_cast<std::size_t>(n));
            }
        }
    }
    ::close(fd);
    // Header names may come in either case, so the text is lowered before comparing; the unsigned
    // cast keeps tolower defined for bytes above 127.
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The line breaks on both sides make the whole header line match, so a longer server name does
    // not pass.
    return head.rfind("http/1.", 0) == 0 &&
           head.find("\r\nserver: janggi-server\r\n") != std::string::npos;
}

void EmbeddedServer::stop() {
    auto& server = instance();
    // A second stop finds the pointer null and does nothing.
    if (!server) return;
    server->stop();
    server.reset();
}

void EmbeddedServer::setVersionDocument(std::string text) { versionDocument() = std::move(text); }

bool EmbeddedServer::running() {
    const auto& server = instance();
    return server && server->running();
}

std::string resolveServerAddress(const std::string& configured, EmbeddedRole* role) {
    bool servesHere = false;
    const auto startHere = [&](std::uint16_t port) {
        std::string address = EmbeddedServer::start(port, &servesHere);
        if (role) *role = servesHere ? EmbeddedRole::ServesHere : EmbeddedRole::ServedElsewhere;
        return address;
    };
    if (role) *role = EmbeddedRole::None;
    if (configured.empty() || configured == kEmbeddedServer) return startHere(kEmbeddedPort);
    // "embedded:PORT": asked again at every session, so that a window whose
    // service holder quit serves the port itself (or finds the new holder).
    const std::string prefix = std::string(kEmbeddedServer) + ":";
    if (configured.rfind(prefix, 0) == 0) {
        const std::string digits = configured.substr(prefix.size());
        unsigned long port = 0;
        // Five digits at most keep stoul from overflowing; a value such as 99999 gets through here
        // and is caught by the 65535 check.
        bool valid = !digits.empty() && digits.size() <= 5;
        for (const char c : digits) {
            if (c < '0' || c > '9') valid = false;
        }
        if (valid) port = std::stoul(digits);
        if (!valid || port > 65535) {
            JLOG_WARN(kTag, "no port in the server setting; using %u",
                      static_cast<unsigned>(kEmbeddedPort));
            port = kEmbeddedPort;
        }
        return startHere(static_cast<std::uint16_t>(port));
    }
    return configured;
}

}  // namespace janggi::online
