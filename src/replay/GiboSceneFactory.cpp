/*
 * Fills a GiboEnv with the shared application manager, the adverts, the full-screen factors and
 * the shell's music, trace and main-layer hooks, then moves it into the record screen's scene.
 */
#include "replay/GiboSceneFactory.h"

#include <utility>

#include "engine2d/scene/Scene.h"
#include "replay/GiboScene.h"
#include "shell/AppManager.h"
#include "shell/HostAppServices.h"
#include "shell/LanguageFolder.h"
#include "shell/LoadingLayer.h"
#include "shell/ScreenHooks.h"
#include "shell/VarList.h"

namespace replay {

e2d::Scene* makeGiboScene() {
    AppManager* app = AppManager::sharedAppManager();
    GiboEnv env;
    env.app = app;
    env.services = &janggi::shell::hostAppServices();
    env.fullScreenScaleX = app->getFullScreenScaleFactorX();
    env.fullScreenScaleY = app->getFullScreenScaleFactorY();
    // The manager is looked up when the player leaves, not captured here. If it or its loading
    // layer is missing by then, the menu scene is put up directly.
    env.goToMenu = [](VkLayer* from) {
        AppManager* manager = AppManager::peekSharedAppManager();
        if (manager != nullptr && manager->getLoadingLayer() != nullptr) {
            manager->getLoadingLayer()->loadScene(from, LoadingLayer::kKindMenu);
        } else {
            AppManager::replaceScene("MenuScene");
        }
    };
    env.setMusic = janggi::shell::setBackgroundMusic;
    env.trace = janggi::shell::traceToApp;
    // Reads the language setting at each call, so a later change of language is noticed.
    env.koreanTexts = [] {
        return janggi::shell::languageFolderFor(VarList::get("SVR_LANGUAGE")) == "gfx/game/kor";
    };
    env.setMainLayer = janggi::shell::setMainLayer;
    env.clearMainLayer = janggi::shell::clearMainLayer;
    return GiboScene::scene(std::move(env));
}

}  // namespace replay
