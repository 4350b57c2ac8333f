// The menu's side of online play: the matching panel (popup 4) built with the
// menu, the online button starting the search and the back key handed to it.
#include "base/Log.h"
#include "menu/MatchSetup.h"
#include "menu/MatchingPanel.h"
#include "menu/MenuLayout.h"
#include "menu/MenuScene.h"
#include "menu/MenuTrace.h"
#include "shell/AppManagerCore.h"

// A second call does nothing. Without game services m_matching stays null, and startOnlineSearch
// and matchingBackKey then answer false.
void MenuScene::buildMatchingPanel() {
    if (m_matching != nullptr) return;
    AppManagerCore* app = m_env.app;
    janggi::online::GameServices* services = app->getGameServices();
    if (services == nullptr) {
        JLOG_WARN("menu", "no game services: online play is not available");
        return;
    }
    menu::MatchingPanel::Hooks hooks;
    hooks.dispatcher = [this] { return dispatcher(); };
    hooks.beforeShow = [this] {
        if (m_optionsOpen) closeOptions();
        if (m_servicesOpen) closeServices();
    };
    // The panel reports its own showing and hiding, and this keeps the menu's m_shownPop in step.
    // Hiding closes the popup only while the matching panel is the one shown; otherwise it would
    // close a different popup.
    hooks.shownChanged = [this](bool shown) {
        if (shown) {
            showPop(kPopMatching);
        } else if (m_shownPop == kPopMatching) {
            hidePop();
        }
    };
    hooks.setMenuTouch = [this](bool enabled) { setInputEnabled(enabled); };
    // The player data is read when the game starts, not when the hook is made, so the trace holds
    // the opponent found by the search.
    hooks.startOnlineGame = [this] {
        AppManagerCore* manager = m_env.app;
        trace("match_setup", menu::matchSetupFields(menu::kGameModeOnline, manager->getMyData(),
                                                    manager->getOppData()));
        loadPlayScreen(menu::kGameModeOnline);
    };
    hooks.trace = [this](const Json::Value& fields) { trace("matching", fields); };
    m_matching = menu::MatchingPanel::create(this, *services, app->getMyData(), app->getOppData(),
                                             std::move(hooks));
    if (m_matching == nullptr) return;
    addChild(m_matching, menu::layout::kPopupZ);
    // Entered in m_pops like the other popups, so that showPop(kPopMatching) finds it.
    m_pops[kPopMatching] = m_matching;
}

bool MenuScene::startOnlineSearch() {
    if (m_matching == nullptr) return false;
    m_matching->startSearch(m_env.app->getTime().hour);
    return true;
}

// False tells the caller that the key was not used here.
bool MenuScene::matchingBackKey() { return m_matching != nullptr && m_matching->onBackKey(); }
