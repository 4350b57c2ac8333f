// The room a player of a grade opens in the game's lobby, as the game asks
// for it: two seats, the grade as the lobby-listed property "C0". For the
// service's tests and benchmarks.
#pragma once

#include <cstdint>

#include "messaging/wire/Frame.h"

namespace janggi::server {

inline wire::CreateRoom gradeRoom(std::int64_t grade, std::int32_t emptyRoomTtlMs = 0) {
    wire::CreateRoom c;
    c.maxPlayers = 2;
    c.properties = {{"C0", grade}};
    c.propsListedInLobby = {"C0"};
    c.lobbyName = "vkjglobby";
    c.lobbyType = 2;
    c.emptyRoomTtlMs = emptyRoomTtlMs;
    return c;
}

}  // namespace janggi::server
