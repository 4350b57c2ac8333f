/*
 * Assembles the play scene from the application's shared parts: it fills a PlayEnv with the
 * manager and the shell's hooks, then hands it to PlayScene::scene. The mode is read from
 * PlayScene::m_gamemode, so that must be set before the call. For an online match the link enters
 * the environment before the screen takes it over, while the node that owns the conversation is
 * attached once the scene exists.
 */
#include "play/PlaySceneFactory.h"

#include "engine2d/scene/Director.h"
#include "engine2d/scene/Scene.h"
#include "play/PlayOnline.h"
#include "play/PlayOnlineFactory.h"
#include "play/PlayScene.h"
#include "shell/AppManager.h"
#include "shell/HostAppServices.h"
#include "shell/LoadingLayer.h"
#include "shell/ScreenHooks.h"

namespace play {

e2d::Scene* makePlayScene(const PlaySceneOptions& options) {
    AppManager* app = AppManager::sharedAppManager();
    PlayEnv env;
    env.app = app;
    env.services = &janggi::shell::hostAppServices();
    env.goToMenu = [](VkLayer* from) {
        // Looked up when the player leaves, not captured, because the manager may be gone by then;
        // in that case nothing is loaded.
        AppManager* manager = AppManager::peekSharedAppManager();
        if (manager == nullptr || manager->getLoadingLayer() == nullptr) return;
        manager->getLoadingLayer()->loadScene(from, LoadingLayer::kKindMenu);
    };
    env.trace = janggi::shell::traceToApp;
    env.appAlive = janggi::shell::appAlive;
    // The pause panel's music switch: the setting is written by the screen.
    env.setMusic = janggi::shell::setBackgroundMusic;
    env.setMainLayer = janggi::shell::setMainLayer;
    if (options.seed) env.tieBreakSeed = static_cast<long>(*options.seed);
    // Online: the link to the opponent, and the node that hands the screen
    // what the opponent and the session say.
    PlayOnlineNode* online =
        PlayScene::m_gamemode == MODE_ONLINE
            ? makeOnlineNode([trace = env.trace](const std::string& kind, Json::Value fields) {
                  trace(kind, fields);
              })
            : nullptr;
    if (online != nullptr) env.link = online->link();
    e2d::Scene* scene = PlayScene::scene(std::move(env));
    // The cast relies on the screen being the scene's only child, hence the count check before
    // other nodes are added.
    if (options.autoPlay && scene->getChildrenCount() == 1) {
        auto* screen = static_cast<PlayScene*>(scene->getChildren().front());
        scene->addChild(AutoPlayer::create(screen, *options.autoPlay));
    }
    attachOnline(scene, online);
    return scene;
}

}  // namespace play
