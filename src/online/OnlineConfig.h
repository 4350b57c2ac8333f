// The online settings of this game: the application id and version it
// presents to the room service, and where that service is. The game's
// configuration names the server; "embedded" (the default) runs the room
// service inside the game on loopback (EmbeddedServer.h).
#pragma once

#include <cstdint>

namespace janggi::online {

inline constexpr const char* kApplicationId = "ninefold-board";
inline constexpr const char* kApplicationVersion = "1.0.1";

inline constexpr const char* kEmbeddedServer = "embedded";
inline constexpr std::uint16_t kEmbeddedPort = 9090;
inline constexpr const char* kDefaultServerAddress = kEmbeddedServer;

}  // namespace janggi::online
