#include "replay/GiboSceneFactory.h"

#include <utility>

#include "engine2d/scene/Scene.h"
#include "replay/GiboScene.h"
#include "shell/AppManager.h"
#include "shell/HostAppServices.h"
#include "shell/LanguageFolder.h"
#include "shell/LoadingLayer.h"
#include "shell/VarList.h"

namespace replay {

e2d::Scene* makeGiboScene() {
    AppManager* app = AppManager::sharedAppManager();
    GiboEnv env;
    env.app = app;
    env.services = &janggi::shell::hostAppServices();
    env.fullScreenScaleX = app->getFullScreenScaleFactorX();
    env.fullScreenScaleY = app->getFullScreenScaleFactorY();
    env.goToMenu = [](VkLayer* from) {
        AppManager* manager = AppManager::peekSharedAppManager();
        if (manager != nullptr && manager->getLoadingLayer() != nullptr) {
            manager->getLoadingLayer()->loadScene(from, LoadingLayer::kKindMenu);
        } else {
            AppManager::replaceScene("MenuScene");
        }
    };
    env.setMusic = [](bool on) {
        AppManager* manager = AppManager::peekSharedAppManager();
        if (manager == nullptr) return;
        if (on) {
            manager->playBackgroundTrack(AppResources::kBackgroundMusic);
        } else {
            manager->stopBackgroundTrack();
        }
    };
    env.trace = [](const std::string& kind, const Json::Value& fields) {
        AppManager::trace(kind, fields);
    };
    env.koreanTexts = [] {
        return janggi::shell::languageFolderFor(VarList::get("SVR_LANGUAGE")) == "gfx/game/kor";
    };
    env.setMainLayer = [](VkLayer* layer) {
        if (AppManager* manager = AppManager::peekSharedAppManager()) manager->setMainLayer(layer);
    };
    env.clearMainLayer = [](VkLayer* layer) {
        AppManager* manager = AppManager::peekSharedAppManager();
        if (manager != nullptr && manager->getMainLayer() == layer) manager->setMainLayer(nullptr);
    };
    return GiboScene::scene(std::move(env));
}

}  // namespace replay
