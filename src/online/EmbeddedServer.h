// The room service run inside the game on loopback, so that two game windows
// on one machine meet with no set-up: the first window to start a search
// binds the port and serves; a later window finds the port taken and simply
// connects to the first one's service.
//
// Owner: a process-wide instance, started on first use and stopped by
// `EmbeddedServer::stop()` at teardown. Thread: main thread.
#pragma once

#include <cstdint>
#include <string>

namespace janggi::online {

class EmbeddedServer {
  public:
    // Ports tried from the configured one on (it included) when a port is
    // held by a program that is not a room service; every window walks the
    // same ones, so two windows still meet.
    static constexpr int kPortsTried = 5;

    // Makes sure a room service answers on 127.0.0.1:`port` (0: any free
    // port) and returns its address. True in *servesHere when this process
    // runs it (false when another process already holds the port). A port
    // that answers but not as a room service is passed over for the next of
    // the walk; empty when every one of them is held by another program.
    static std::string start(std::uint16_t port, bool* servesHere = nullptr);
    // True when a room service of this game answers on 127.0.0.1:`port`.
    static bool answersAsRoomService(std::uint16_t port);
    // Stops the service this process runs; nothing when it runs none.
    static void stop();
    static bool running();
    // The text the service answers at /versioncheck/version.json from its
    // next start (empty: that path answers 404). Kept in memory, so a data
    // folder that cannot be written never stops the game.
    static void setVersionDocument(std::string text);
};

// The address sessions connect to for the configured server: "embedded" (or
// nothing) makes sure the in-game service answers on its port, "embedded:PORT"
// on that port; anything else is taken as the address itself
// ("ws://host:port", "wss://host:port"). Sessions ask at every start, so a
// window outliving the one that served takes the port over.
// *role (when given) says whether this window runs that service, another
// window does, or the address is not the in-game service at all.
enum class EmbeddedRole { None, ServesHere, ServedElsewhere };
std::string resolveServerAddress(const std::string& configured, EmbeddedRole* role = nullptr);

}  // namespace janggi::online
