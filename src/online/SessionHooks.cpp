/*
 * Fills each empty member of a hook set with a default, so a session can call all three hooks
 * without testing them; members that are already set come back unchanged.
 */
#include "online/SessionHooks.h"

#include "base/Log.h"
#include "host/GameMessageQueue.h"

namespace janggi::online {

SessionHooks completeHooks(SessionHooks hooks) {
    if (!hooks.installationUuid) {
        hooks.installationUuid = [] {
            JLOG_WARN("online", "no installation UUID was given; the player has no id in the room");
            return std::string();
        };
    }
    if (!hooks.masterFlags) hooks.masterFlags = [](bool) {};
    if (!hooks.post) {
        hooks.post = [](std::string text) {
            janggi::host::GameMessageQueue::shared().append(std::move(text));
        };
    }
    return hooks;
}

}  // namespace janggi::online
