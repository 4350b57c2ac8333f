/*
 * Parses the --start and --autoplay texts and carries a start shortcut from the command line to a
 * menu scene. Both parsers split the text at colons and fill their result only on success. An
 * armed shortcut waits in a file-wide variable until withStartShortcut takes it, so arming has to
 * come before the menu scene it should act on. A task scheduled on that menu then waits until the
 * menu is running, fills both players' data and loads the play screen.
 */
#include "app/StartShortcut.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine2d/scene/Scene.h"
#include "menu/MatchSetup.h"
#include "menu/MenuRecord.h"
#include "menu/MenuTrace.h"
#include "play/PlayScene.h"
#include "shell/AppManager.h"
#include "shell/LoadingLayer.h"
#include "ui/VkLayer.h"

namespace janggi::desktop {
namespace {

StartShortcut g_armed;
play::PlaySceneOptions g_playOptions;

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    // An empty text gives no parts and a final colon adds none, so "two-players:" reads like
    // "two-players", while "5::1" keeps its empty middle part.
    for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
    return parts;
}

// Takes exactly one character, so "05" and "-1" fail. A digit outside lo..hi is still written to
// *out, so the value means nothing after a false return.
bool digit(const std::string& s, int lo, int hi, int* out) {
    if (s.size() != 1 || s[0] < '0' || s[0] > '9') return false;
    *out = s[0] - '0';
    return *out >= lo && *out <= hi;
}

}  // namespace

bool parseStartShortcut(const std::string& text, StartShortcut* out, std::string* error) {
    StartShortcut s;
    auto parts = split(text);
    // The skin comes off first so that the forms below can be told apart by their number of parts.
    // A bad one such as "skin=9" clears all parts, which then match neither form and end in the
    // error.
    if (!parts.empty() && parts.back().rfind("skin=", 0) == 0) {
        if (!digit(parts.back().substr(5), 0, 5, &s.skin)) parts.clear();
        if (!parts.empty()) parts.pop_back();
    }
    if (parts.size() == 1 && parts[0] == "two-players") {
        s.mode = menu::kGameModeTwoPlayers;
        *out = s;
        return true;
    }
    const bool computer = (parts.size() == 4 || parts.size() == 5) && parts[0] == "computer";
    // LEVEL 0..5, or "master" for the master strength.
    if (computer && parts[1] == "master") parts[1] = std::to_string(menu::kMasterStrength);
    // By now "master" has been replaced by its number, so the same one-digit check takes it. For
    // example "computer:3:han:2:handicap" gives level 3, colour 1, arrangement 2 and, from its
    // fifth part, the handicap.
    if (computer && digit(parts[1], 0, menu::kMasterStrength, &s.level) &&
        digit(parts[3], 0, 3, &s.arrangement) && (parts[2] == "cho" || parts[2] == "han") &&
        (parts.size() == 4 || parts[4] == "handicap")) {
        s.mode = menu::kGameModeComputer;
        s.colour = parts[2] == "han" ? 1 : 0;
        s.handicap = parts.size() == 5;
        *out = s;
        return true;
    }
    *error =
        "--start wants computer:LEVEL:cho|han:ARRANGEMENT[:handicap] (LEVEL 0..5 or master) or "
        "two-players, "
        "each optionally ending in :skin=0..5, not '" +
        text + "'";
    return false;
}

int applyStartShortcut(const StartShortcut& start, PlayerDataInfo& me, PlayerDataInfo& opp) {
    if (start.mode == menu::kGameModeTwoPlayers) {
        // The two-player set-up is started as it opens; level, colour, arrangement and handicap
        // are not used.
        menu::openTwoPlayerSetup(me, opp);
        return menu::startTwoPlayerMatch(me, opp);
    }
    menu::openComputerSetup(me, opp);
    menu::chooseHandicap(me, opp, start.handicap ? 1 : 0);
    menu::chooseComputerLevel(opp, start.level);
    menu::chooseColour(me, opp, start.colour);
    menu::chooseArrangement(me, opp, start.arrangement);
    return menu::startComputerMatch(me, opp);
}

bool parseAutoPlay(const std::string& text, play::AutoPlayOptions* out, std::string* error) {
    const auto parts = split(text);
    play::AutoPlayOptions options;
    bool ok = !parts.empty() && parts.size() <= 3;
    if (ok) {
        char* end = nullptr;
        const double start = std::strtod(parts[0].c_str(), &end);
        // The end pointer must have moved and reached the terminator, so an empty part and "5s"
        // both fail. strtod also reads "nan" and "inf", which the range comparisons refuse.
        ok = end != parts[0].c_str() && *end == '\0' && start >= 0.0 && start < 1e6;
        options.startAfter = static_cast<float>(start);
    }
    if (ok && parts.size() >= 2) {
        char* end = nullptr;
        const long plies = std::strtol(parts[1].c_str(), &end, 10);
        // On overflow strtol returns the nearest limit of long, which this range refuses, so errno
        // need not be checked.
        ok = end != parts[1].c_str() && *end == '\0' && plies >= 0 && plies <= 100000;
        options.minPlies = static_cast<int>(plies);
    }
    if (ok && parts.size() == 3) {
        char* end = nullptr;
        const double delay = std::strtod(parts[2].c_str(), &end);
        ok = end != parts[2].c_str() && *end == '\0' && delay >= 0.0 && delay <= 40.0;
        options.delay = static_cast<float>(delay);
    }
    if (!ok) {
        *error = "--autoplay wants START[:MINPLIES[:DELAY]] (seconds, plies, seconds), not '" +
                 text + "'";
        return false;
    }
    *out = options;
    return true;
}

void setPlaySceneOptions(const play::PlaySceneOptions& options) { g_playOptions = options; }
const play::PlaySceneOptions& playSceneOptions() { return g_playOptions; }

void armStartShortcut(const StartShortcut& start) { g_armed = start; }

e2d::Scene* withStartShortcut(e2d::Scene* menu) {
    if (menu == nullptr || g_armed.mode < 0) return menu;
    const StartShortcut start = g_armed;
    // Disarmed at once, so later menu scenes come back unchanged; the task works from its own
    // copy.
    g_armed = StartShortcut{};
    // The play screen loads once the menu is on screen (its fade is over).
    menu->schedule(
        [menu, start](float) {
            AppManager* app = AppManager::peekSharedAppManager();
            if (app == nullptr || app->getLoadingLayer() == nullptr ||
                AppManager::runningSceneName() != "MenuScene") {
                // The task stays scheduled here and tries again on its next call.
                return;
            }
            menu->unschedule("desktop.startShortcut");
            PlayScene::m_gamemode = applyStartShortcut(start, app->getMyData(), app->getOppData());
            AppManager::trace(
                "match_setup",
                menu::matchSetupFields(PlayScene::m_gamemode, app->getMyData(), app->getOppData()));
            if (start.skin >= 0) menu::storeSkin(*app, start.skin);
            // The loading screen shows on a layer of the menu.
            VkLayer* layer = VkLayer::create();
            menu->addChild(layer, 100);
            app->getLoadingLayer()->loadScene(layer, LoadingLayer::kKindPlay);
        },
        "desktop.startShortcut");
    return menu;
}

}  // namespace janggi::desktop
