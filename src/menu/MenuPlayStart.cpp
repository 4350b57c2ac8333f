#include "menu/MenuScene.h"
#include "play/PlayScene.h"
#include "shell/AppManager.h"
#include "shell/LoadingLayer.h"

// Starting a match from the menu: the play screen reads its game mode from
// its own static; the loading screen (a modal layer on the menu, so no second
// tap gets through) brings it up.

void MenuScene::loadPlayScreen(int gamemode) {
    AppManager* app = AppManager::sharedAppManager();
    PlayScene::m_gamemode = gamemode;
    if (LoadingLayer* loading = app->getLoadingLayer()) {
        loading->loadScene(this, LoadingLayer::kKindPlay);
    } else {
        AppManager::replaceScene("PlayScene");
    }
}
