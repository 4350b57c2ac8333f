/*
 * Ties each scene name to a lambda that builds the scene when called, so registration itself
 * constructs no screen.
 */
#include "GameScenes.h"

#include "Scene.h"
#include "StartShortcut.h"
#include "menu/MenuScene.h"
#include "play/PlaySceneFactory.h"
#include "replay/GiboScene.h"
#include "shell/AgreeScene.h"
#include "shell/AppManager.h"
#include "shell/Logo.h"

namespace janggi::desktop {

void registerGameScenes() {
    AppManager::registerScene("Logo", [] { return Logo::scene(); });
    AppManager::registerScene("AgreeScene", [] { return AgreeScene::scene(); });
    AppManager::registerScene("MenuScene", [] { return withStartShortcut(MenuScene::scene()); });
    // The options are read inside the lambda, so each PlayScene built gets the values current at
    // that moment.
    AppManager::registerScene("PlayScene", [] { return play::makePlayScene(playSceneOptions()); });
    AppManager::registerScene("GiboScene", [] { return GiboScene::scene(); });
}

}  // namespace janggi::desktop
