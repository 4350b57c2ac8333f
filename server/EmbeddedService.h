// The room service inside the game. When the configured server is
// "embedded" (the default), the game runs the service itself on loopback, so
// two game windows on one machine meet with no set-up: the first window to
// start a session binds the port and serves; a later window finds the port
// taken and simply connects to the first one's service. If the serving
// window closes, the others lose their session; the next session start binds
// the port again in one of them.
// Owned by the game's online code for the life of the process; call from one
// thread (the game's main thread).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Server.h"
#include "ServerConfig.h"

namespace janggi::server {

class EmbeddedService {
  public:
    static constexpr const char* kSetting = "embedded";
    static constexpr std::uint16_t kDefaultPort = 9090;

    // The loopback service: one thread, the given port.
    static ServerConfig loopbackConfig(std::uint16_t port = kDefaultPort);

    explicit EmbeddedService(ServerConfig config = loopbackConfig());
    ~EmbeddedService();

    // Turns the configured server into the address to connect to. For
    // "embedded": makes sure the service runs here or in another window and
    // answers its loopback address ("ws://127.0.0.1:<port>"); an empty text
    // when the port can be neither bound nor reached. Any other setting comes
    // back unchanged. Call at each session start.
    std::string resolve(const std::string& setting);

    // Whether this process is the one serving.
    bool hosting() const;
    void stop();

  private:
    ServerConfig m_config;
    std::unique_ptr<Server> m_server;
};

}  // namespace janggi::server
