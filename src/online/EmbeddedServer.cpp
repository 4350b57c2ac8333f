#include "online/EmbeddedServer.h"

#include <memory>
#include <utility>

#include "online/OnlineConfig.h"
#include "server/Server.h"
#include "util/Log.h"

namespace janggi::online {

namespace {

constexpr const char* kTag = "online";

std::unique_ptr<server::Server>& instance() {
    static std::unique_ptr<server::Server> s_server;
    return s_server;
}

std::string& versionFile() {
    static std::string s_versionFile;
    return s_versionFile;
}

std::string loopbackAddress(std::uint16_t port) { return "ws://127.0.0.1:" + std::to_string(port); }

}  // namespace

std::string EmbeddedServer::start(std::uint16_t port, bool* servesHere) {
    auto& server = instance();
    if (server && server->running()) {
        if (servesHere) *servesHere = true;
        return loopbackAddress(server->port());
    }
    server::ServerConfig config;
    config.bindAddress = "127.0.0.1";
    config.port = port;
    config.threads = 1;
    config.appId = kApplicationId;
    config.versionFile = versionFile();
    server = std::make_unique<server::Server>(config);
    if (server->start()) {
        JLOG_INFO(kTag, "room service running in the game on port %u",
                  static_cast<unsigned>(server->port()));
        if (servesHere) *servesHere = true;
        return loopbackAddress(server->port());
    }
    // Another game window (or a janggi-server) holds the port: use it.
    server.reset();
    JLOG_INFO(kTag, "port %u is taken; connecting to the room service already there",
              static_cast<unsigned>(port));
    if (servesHere) *servesHere = false;
    return loopbackAddress(port);
}

void EmbeddedServer::stop() {
    auto& server = instance();
    if (!server) return;
    server->stop();
    server.reset();
}

void EmbeddedServer::setVersionFile(std::string path) { versionFile() = std::move(path); }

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
