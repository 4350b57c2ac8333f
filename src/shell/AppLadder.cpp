#include <string>

#include "base/JsonText.h"
#include "base/Log.h"
#include "host/Host.h"
#include "shell/AppManagerCore.h"

// The grade ladder over the real save data: app values, grade and totals live
// in the save data, the play counter in the settings store, and achievements
// and leaderboard values go to the platform game services as commands.

namespace {

constexpr const char* kTag = "ladder";

}  // namespace

bool AppManagerCore::sendGameCommand(const Json::Value& command) {
    const std::string name = command.get("cmd", "").asString();
    if (m_gameServices == nullptr) {
        JLOG_WARN(kTag, "no game services: %s not sent", name.c_str());
        return false;
    }
    if (!janggi::online::isSuccessReply(m_gameServices->vkPlayGameMessage(command))) {
        JLOG_WARN(kTag, "game services did not take %s", name.c_str());
        return false;
    }
    return true;
}

void AppManagerCore::onSaveDataLoaded() {
    copySaveDataToMyData();
    makeGradeLadder().recordAbandonedMatch();
}

void AppManagerCore::onMenuBuilt() {
    GradeLadder ladder = makeGradeLadder();
    if (!ladder.isLvUp() && !ladder.isLvDown()) return;
    ladder.applyPendingChange();
    // Written at once, so a change applied here is not applied again, with its
    // achievements, after the app is killed on the menu.
    saveSaveData();
}

int AppManagerCore::SaveDataLadder::getAppValue(int group, int index) const {
    return m_app.m_saveData.getAppDataInt(group, index);
}

void AppManagerCore::SaveDataLadder::setAppValue(int group, int index, int value) {
    m_app.m_saveData.setAppDataInt(group, index, value);
}

void AppManagerCore::SaveDataLadder::saveLevel(int level) { m_app.m_saveData.setLevel(level); }
void AppManagerCore::SaveDataLadder::setWin(int wins) { m_app.m_saveData.setWin(wins); }
void AppManagerCore::SaveDataLadder::setLose(int losses) { m_app.m_saveData.setLose(losses); }
void AppManagerCore::SaveDataLadder::setDraw(int draws) { m_app.m_saveData.setDraw(draws); }

int AppManagerCore::SaveDataLadder::getGamePlayCnt() const {
    return AppManagerCore::getGamePlayCnt();
}

void AppManagerCore::SaveDataLadder::setGamePlayCnt(int count) {
    AppManagerCore::setGamePlayCnt(count);
}

// The analytics data is the styled text the host expects:
// {"params":[{"key":"Play","value":"Game"}]}.
void AppManagerCore::SaveDataLadder::sendPlayMilestone(const char* event) {
    Json::Value param;
    param["key"] = "Play";
    param["value"] = "Game";
    Json::Value root;
    root["params"].append(param);
    janggi::host::Host::getInstance().sendAnalytics(event, styledJson(root));
}

void AppManagerCore::SaveDataLadder::save() { m_app.saveSaveData(); }
void AppManagerCore::SaveDataLadder::syncSavedGameData() { m_app.syncSavedGameData(); }

void AppManagerCore::SaveDataLadder::reportAchievement(const char* name, int subvalue) {
    Json::Value command(Json::objectValue);
    command["cmd"] = "unlockachivement";
    command["value"] = name;
    command["subvalue"] = subvalue;
    m_app.sendGameCommand(command);
}

void AppManagerCore::SaveDataLadder::reportLeaderBoard(const char* name, int value) {
    Json::Value command(Json::objectValue);
    command["cmd"] = name;
    command["value"] = value;
    m_app.sendGameCommand(command);
}
