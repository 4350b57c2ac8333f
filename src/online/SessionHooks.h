// What the online session manager needs from the application around it: the
// installation UUID, where the local and remote players' master flags go, and
// where its reports and received messages are posted. The application gives
// the UUID (it keeps it in its settings; online reads no settings itself). A
// default-constructed set has no UUID (an empty one, logged when a session
// starts), drops the master flags and posts to the shared game-message queue.
//
// Plain data; copied into every session when it starts.
#pragma once

#include <functional>
#include <string>

namespace janggi::online {

struct SessionHooks {
    // Main thread, when a session starts: the installation's UUID, the
    // player's id in the room.
    std::function<std::string()> installationUuid;
    // Service thread, each time a player enters the room: whether the local
    // player is the room's master client (the remote one is the opposite).
    std::function<void(bool localIsMaster)> masterFlags;
    // Service thread (and main thread for setDataMessage): one JSON text for
    // the game-message queue.
    std::function<void(std::string text)> post;
};

// The hooks with every empty member replaced by its default.
SessionHooks completeHooks(SessionHooks hooks);

}  // namespace janggi::online
