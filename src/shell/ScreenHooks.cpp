/*
 * Passes the screens' requests on to the application manager. The hooks that need the instance
 * peek at it on each call instead of keeping a pointer, so a screen torn down after the manager
 * does no harm.
 */
#include "shell/ScreenHooks.h"

#include "shell/AppManager.h"
#include "shell/AppResources.h"

namespace janggi::shell {

void traceToApp(const std::string& kind, const Json::Value& fields) {
    AppManager::trace(kind, fields);
}

bool appAlive() { return AppManager::peekSharedAppManager() != nullptr; }

void setBackgroundMusic(bool on) {
    AppManager* manager = AppManager::peekSharedAppManager();
    if (manager == nullptr) return;
    if (on) {
        manager->playBackgroundTrack(AppResources::kBackgroundMusic);
    } else {
        manager->stopBackgroundTrack();
    }
}

void setMainLayer(VkLayer* layer) {
    if (AppManager* manager = AppManager::peekSharedAppManager()) manager->setMainLayer(layer);
}

void clearMainLayer(VkLayer* layer) {
    AppManager* manager = AppManager::peekSharedAppManager();
    // If the next screen has already registered its layer, the old screen's late clearing must not
    // wipe it.
    if (manager != nullptr && manager->getMainLayer() == layer) manager->setMainLayer(nullptr);
}

}  // namespace janggi::shell
