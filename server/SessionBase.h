// A WebSocket connection as the server's shutdown sees it: a Peer of the room
// state that can also be told to go away. Implemented by WsSession; owned by
// shared pointers (its pending operations and the room state).
#pragma once

#include <cstdint>
#include <string>

#include "server/Peer.h"

namespace janggi::server {

class SessionBase : public Peer {
  public:
    // Sends a going-away notice and closes; callable from any thread.
    virtual void goAway(std::int32_t code, std::string reason) = 0;
};

}  // namespace janggi::server
