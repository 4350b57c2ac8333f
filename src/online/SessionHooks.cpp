#include "online/SessionHooks.h"

#include "SettingsStore.h"
#include "host/GameMessageQueue.h"

namespace janggi::online {

SessionHooks completeHooks(SessionHooks hooks) {
    if (!hooks.installationUuid) {
        hooks.installationUuid = [] {
            return e2d::SettingsStore::getInstance().getString("UUID", "");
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
