// The menu's side of online play: the matching panel (popup 4) built with the
// menu, the online button starting the search and the back key handed to it.
#include "base/Log.h"
#include "menu/MatchingPanel.h"
#include "menu/MenuLayout.h"
#include "menu/MenuScene.h"
#include "menu/MenuTrace.h"
#include "shell/AppManager.h"

void MenuScene::buildMatchingPanel() {
    if (m_matching != nullptr) return;
    AppManager* app = AppManager::sharedAppManager();
    janggi::online::GameServices* services = app->getGameServices();
    if (services == nullptr) {
        JLOG_WARN("menu", "no game services: online play is not available");
        return;
    }
    menu::MatchingPanel::Hooks hooks;
    hooks.dispatcher = []() -> janggi::online::VkPlayGameDispatcher* {
        AppManager* manager = AppManager::peekSharedAppManager();
        return manager != nullptr ? &manager->getDispatcher() : nullptr;
    };
    hooks.beforeShow = [this] {
        if (m_optionsOpen) closeOptions();
        if (m_servicesOpen) closeServices();
    };
    hooks.shownChanged = [this](bool shown) {
        if (shown) {
            showPop(kPopMatching);
        } else if (m_shownPop == kPopMatching) {
            hidePop();
        }
    };
    hooks.setMenuTouch = [this](bool enabled) { setInputEnabled(enabled); };
    hooks.startOnlineGame = [this] {
        AppManager* manager = AppManager::sharedAppManager();
        Json::Value fields(Json::objectValue);
        fields["mode"] = 0;
        fields["me"] = menu::playerJson(manager->getMyData());
        fields["opp"] = menu::playerJson(manager->getOppData());
        menu::trace("match_setup", fields);
        loadPlayScreen(0);
    };
    hooks.trace = [](const Json::Value& fields) { menu::trace("matching", fields); };
    m_matching = menu::MatchingPanel::create(this, *services, app->getMyData(), app->getOppData(),
                                             std::move(hooks));
    if (m_matching == nullptr) return;
    addChild(m_matching, menu::layout::kPopupZ);
    m_pops[kPopMatching] = m_matching;
}

bool MenuScene::startOnlineSearch() {
    if (m_matching == nullptr) return false;
    m_matching->startSearch(AppManager::sharedAppManager()->getTime().hour);
    return true;
}

bool MenuScene::matchingBackKey() { return m_matching != nullptr && m_matching->onBackKey(); }
