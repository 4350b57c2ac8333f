/*
 * Ties scene names to the functions that build them and connects the import of record files to the
 * screen now up. The main layer's class decides both whether an import may start and what is
 * refreshed after it.
 */
#include "app/GameScenes.h"

#include "app/StartShortcut.h"
#include "engine2d/scene/Scene.h"
#include "menu/MenuScene.h"
#include "menu/MenuSceneFactory.h"
#include "play/PlayScene.h"
#include "play/PlaySceneFactory.h"
#include "replay/GiboScene.h"
#include "replay/GiboSceneFactory.h"
#include "shell/AgreeScene.h"
#include "shell/AppManager.h"
#include "shell/Logo.h"
#include "ui/PopLayer.h"
#include "ui/UiServices.h"

namespace janggi::desktop {

void registerGameScenes() {
    AppManager::registerScene("Logo", [] { return Logo::scene(); });
    AppManager::registerScene("AgreeScene", [] { return AgreeScene::scene(); });
    AppManager::registerScene("MenuScene", [] {
        menu::MenuSceneOptions options;
        // The mode goes through a callback into a static member of PlayScene, so it is held by
        // neither scene object.
        options.setGameMode = [](int gameMode) { PlayScene::m_gamemode = gameMode; };
        return withStartShortcut(menu::makeMenuScene(options));
    });
    AppManager::registerScene("PlayScene", [] { return play::makePlayScene(playSceneOptions()); });
    AppManager::registerScene("GiboScene", [] { return replay::makeGiboScene(); });
}

bool recordImportReady() {
    AppManager* app = AppManager::peekSharedAppManager();
    if (app == nullptr) return false;
    VkLayer* layer = app->getMainLayer();
    // A null layer is fine here: dynamic_cast of null gives null, and the result is false.
    if (dynamic_cast<MenuScene*>(layer) != nullptr) return true;
    auto* records = dynamic_cast<GiboScene*>(layer);
    return records != nullptr && records->canImportRecords();
}

// A negative slot means failure and picks the text and the sound. The popup shows what follows the
// last slash of the message; without a slash, npos + 1 wraps to 0 and the whole message is shown.
void recordImported(const records::ImportOutcome& outcome) {
    Json::Value v(Json::objectValue);
    v["slot"] = outcome.slot;
    v["ok"] = outcome.slot >= 0;
    v["message"] = outcome.message;
    AppManager::trace("record_import", v);
    // The trace line is already written at this point, so the outcome is logged even when no
    // screen is there to show it.
    AppManager* app = AppManager::peekSharedAppManager();
    VkLayer* layer = app != nullptr ? app->getMainLayer() : nullptr;
    if (layer == nullptr) return;
    if (auto* records = dynamic_cast<GiboScene*>(layer)) records->recordsImported();
    // The file's name and what the reader said stay as they are: they name
    // the file and the line.
    const std::string name = outcome.message.substr(outcome.message.rfind('/') + 1);
    PopLayer* pop = PopLayer::create();
    pop->setMessage(ui::getString(outcome.slot >= 0 ? "gibo_import_ok" : "gibo_import_failed") +
                    "|" + name);
    pop->setMessageColor({255, 255, 255});
    pop->addOkBtnFrame("common/btn_done.webp", PopLayer::kDefaultWidth / 2, 107, nullptr, nullptr);
    pop->hide_Back_Btn();
    layer->addLayer(pop, true, 1000);
    ui::playSound(outcome.slot >= 0 ? "BTN_CLICK" : "POP_WARN");
}

}  // namespace janggi::desktop
