/*
 * Fills a MenuEnv with callbacks into the running application and hands it to MenuScene::scene.
 * The manager is fetched once here for the save data and the screen scales. Callbacks that run
 * later look it up again with peekSharedAppManager, since it may be gone while the last scene
 * still leaves.
 */
#include "menu/MenuSceneFactory.h"

#include <string>
#include <utility>

#include "engine2d/scene/Scene.h"
#include "menu/MenuScene.h"
#include "shell/AppManager.h"
#include "shell/HostAppServices.h"
#include "shell/LanguageSwitch.h"
#include "shell/LoadingLayer.h"
#include "shell/ScreenHooks.h"
#include "shell/VarList.h"

namespace menu {

namespace {

// Takes a flag of the manager: true once when it was set.
bool take(bool (AppManager::*get)() const, void (AppManager::*set)(bool)) {
    AppManager* manager = AppManager::peekSharedAppManager();
    // A missing manager counts as a flag that is not set, so teardown reports no invitation.
    if (manager == nullptr || !(manager->*get)()) return false;
    (manager->*set)(false);
    return true;
}

}  // namespace

e2d::Scene* makeMenuScene(const MenuSceneOptions& options) {
    AppManager* app = AppManager::sharedAppManager();
    MenuEnv env;
    env.app = app;
    env.services = &janggi::shell::hostAppServices();
    env.fullScreenScaleX = app->getFullScreenScaleFactorX();
    env.fullScreenScaleY = app->getFullScreenScaleFactorY();
    // The hook is copied into the closure because options is only a reference, and the default
    // argument dies once makeMenuScene has been called.
    env.startMatch = [setGameMode = options.setGameMode](VkLayer* from, int gameMode) {
        // The mode is passed on before either way of loading, so it is known by the time the play
        // screen is built.
        if (setGameMode) setGameMode(gameMode);
        AppManager* manager = AppManager::peekSharedAppManager();
        // Without a manager or a loading layer the play screen replaces the menu directly, by
        // name.
        if (manager != nullptr && manager->getLoadingLayer() != nullptr) {
            manager->getLoadingLayer()->loadScene(from, LoadingLayer::kKindPlay);
        } else {
            AppManager::replaceScene("PlayScene");
        }
    };
    env.changeScene = [](const std::string& scene, float fadeSeconds) {
        return AppManager::replaceScene(scene, fadeSeconds);
    };
    env.quit = [] {
        if (AppManager* manager = AppManager::peekSharedAppManager()) manager->endEngine();
    };
    env.setMusic = janggi::shell::setBackgroundMusic;
    env.trace = janggi::shell::traceToApp;
    env.appAlive = janggi::shell::appAlive;
    env.language = [] { return VarList::get("SVR_LANGUAGE"); };
    env.switchLanguage = [](const std::string& code) { janggi::shell::switchLanguage(code); };
    env.setMainLayer = janggi::shell::setMainLayer;
    env.clearMainLayer = janggi::shell::clearMainLayer;
    env.dispatcher = []() -> janggi::online::VkPlayGameDispatcher* {
        AppManager* manager = AppManager::peekSharedAppManager();
        return manager != nullptr ? &manager->getDispatcher() : nullptr;
    };
    env.takeInvitationAtLogin = [] {
        return take(&AppManager::isInvitedAtLogin, &AppManager::setInvitedAtLogin);
    };
    env.takeInvitation = [] { return take(&AppManager::isInvited, &AppManager::setInvited); };
    return MenuScene::scene(std::move(env));
}

}  // namespace menu
