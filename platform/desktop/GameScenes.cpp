#include "GameScenes.h"

#include "Director.h"
#include "Scene.h"
#include "Sprite.h"
#include "StartShortcut.h"
#include "play/PlaySceneFactory.h"
#include "shell/AgreeScene.h"
#include "shell/AppManager.h"
#include "shell/Logo.h"

namespace janggi::desktop {
namespace {

// Stands in for the menu until the menu screen exists: its background only.
e2d::Scene* placeholderMenu() {
    e2d::Scene* scene = e2d::Scene::create();
    if (e2d::Sprite* bg = e2d::Sprite::createWithSpriteFrameName("bg/bg.webp")) {
        bg->setPosition(360.0f, 640.0f);
        scene->addChild(bg);
    }
    return scene;
}

}  // namespace

void registerGameScenes() {
    AppManager::registerScene("Logo", [] { return Logo::scene(); });
    AppManager::registerScene("AgreeScene", [] { return AgreeScene::scene(); });
    AppManager::registerScene("MenuScene", [] { return withStartShortcut(placeholderMenu()); });
    AppManager::registerScene("PlayScene", [] { return play::makePlayScene(playSceneOptions()); });
}

}  // namespace janggi::desktop
