/*
 * Reads and changes the player's stored values through the application manager and keeps no state
 * of its own. A function that changes something edits the manager's data in memory first and then
 * writes it; a failed write is logged, and the caller isn't told. The day count lives in the slot
 * directory, which has its own write call, while the other values live in the save data. The grade
 * is held in both the save data and the player data, so code that changes it sets both.
 */
#include "menu/MenuRecord.h"

#include <algorithm>

#include "base/Log.h"
#include "match/GradeLadder.h"
#include "shell/AppManagerCore.h"

namespace menu {

namespace {

constexpr const char* kTag = "menu";
constexpr int kDayCountGroup = 1;
constexpr int kDayTableA = 2;
constexpr int kDayTableB = 3;
constexpr int kDaysInTable = 28;
constexpr int kSkins = 6;

}  // namespace

GradeRecord gradeRecordOf(const AppManagerCore& app) {
    const SaveData& save = app.getSaveData();
    GradeRecord r;
    r.level = save.getLevel();
    r.wins = save.getWin();
    r.losses = save.getLose();
    r.draws = save.getDraw();
    for (int i = 0; i < kResultSlots; ++i) {
        // Array slot i is stored at index i + 1, so results[0] comes from index 1.
        r.results[static_cast<std::size_t>(i)] =
            save.getAppDataInt(GradeLadder::kResultGroup, i + 1);
    }
    r.topCounter = save.getAppDataInt(kCounterGroup, kGradeCounterIndex);
    return r;
}

bool startingGradeChosen(const AppManagerCore& app) {
    return app.getSaveData().getAppDataInt(kAppGroup, kStartingGradeChosenIndex) != 0;
}

void chooseStartingGrade(AppManagerCore& app, int grade) {
    // A grade outside 0..kTopGrade is pulled to the nearer end, so -1 is stored as 0.
    const int level = std::clamp(grade, 0, kTopGrade);
    app.getMyData().level = level;
    SaveData& save = app.getSaveData();
    save.setLevel(level);
    save.setAppDataInt(kAppGroup, kStartingGradeChosenIndex, 1);
    save.setAppDataInt(kCounterGroup, kGradeCounterIndex, 0);
    if (!app.saveSaveData()) JLOG_WARN(kTag, "starting grade %d not written", level);
}

void resetRecord(AppManagerCore& app) {
    GradeLadder ladder = app.makeGradeLadder();
    ladder.clearkBattleInfo();
    SaveData& save = app.getSaveData();
    save.setWin(0);
    save.setLose(0);
    save.setDraw(0);
    save.setLevel(0);
    PlayerDataInfo& me = app.getMyData();
    // The player data holds its own copies of these four values; zeroing the save data alone would
    // leave the old record in memory.
    me.wins = me.losses = me.draws = me.level = 0;
    save.setAppDataInt(kAppGroup, kStartingGradeChosenIndex, 0);
    save.setAppDataInt(kCounterGroup, kGradeCounterIndex, 0);
    if (!app.saveSaveData()) JLOG_WARN(kTag, "record reset not written");
}

int storedSkin(const AppManagerCore& app) {
    const int skin = app.getSaveData().getAppDataInt(kAppGroup, kSkinIndex);
    // A stored value out of range falls back to 0, whereas storeSkin() clamps: 12 in the file
    // reads as 0, but 12 passed to storeSkin() is stored as 5.
    return skin >= 0 && skin < kSkins ? skin : 0;
}

void storeSkin(AppManagerCore& app, int skin) {
    app.getSaveData().setAppDataInt(kAppGroup, kSkinIndex, std::clamp(skin, 0, kSkins - 1));
    if (!app.saveSaveData()) JLOG_WARN(kTag, "skin %d not written", skin);
}

void countLoginDay(AppManagerCore& app) {
    SaveInfoData& info = app.getSaveInfoData();
    const int old = static_cast<int>(info.getAppDataInt(kDayCountGroup, 0));
    info.setAppDataInt(kDayCountGroup, 0, static_cast<float>(old + 1));
    // The second remainder keeps k in 0..27 for a negative count too: 28 gives 0, 29 gives 1 and
    // -1 gives 27.
    const int k = ((old % kDaysInTable) + kDaysInTable) % kDaysInTable;
    // Clearing must come before the mark below, or the first day of a new round would be wiped.
    if (k == 0) {
        for (int i = 0; i < kDaysInTable; ++i) {
            info.setAppDataInt(kDayTableA, i, 0);
            info.setAppDataInt(kDayTableB, i, 0);
        }
    }
    info.setAppDataInt(kDayTableA, k, 1);
    if (!app.saveSaveDataInfo()) JLOG_WARN(kTag, "log-in day count not written");
}

bool giftWaiting(const AppManagerCore& app) {
    const SaveData& save = app.getSaveData();
    return save.getNotiGiftCnt(0) > 0 || save.getNotiGiftCnt(1) > 0;
}

std::int64_t takeGift(AppManagerCore& app) {
    SaveData& save = app.getSaveData();
    // A negative count is taken as 0, so a gift can't lower the gold. Slot 1 triggers the notice
    // but adds nothing.
    const std::int64_t amount = std::max(0, save.getNotiGiftCnt(0));
    save.setGold(save.getGold() + amount);
    save.setNotiGiftCnt(0, 0);
    save.setNotiGiftCnt(1, 0);
    if (!app.saveSaveData()) JLOG_WARN(kTag, "gift not written");
    return amount;
}

int collectPendingRewards(AppManagerCore& app, int amount) {
    if (amount <= 0) return 0;
    SaveData& save = app.getSaveData();
    save.setGold(save.getGold() + amount);
    if (!app.saveSaveData()) JLOG_WARN(kTag, "rewards not written");
    return amount;
}

bool takeReviewPrompt(AppManagerCore& app) {
    if (AppManagerCore::getReviewOk()) return false;
    const int n = AppManagerCore::getReviewPlayCnt();
    // At play count 1 the first flag limits the prompt to one showing; at count 2 it is shown
    // whether or not the first one was, and the final flag set below ends it.
    const bool prompt = (n == 1 && !AppManagerCore::getReviewFirstOk()) || n == 2;
    if (!prompt) return false;
    if (n == 1) {
        AppManagerCore::setReviewFirstOk(true);
    } else {
        AppManagerCore::setReviewOk(true);
        app.getSaveData().setReviewClicked(true);
    }
    if (!app.saveSaveData()) JLOG_WARN(kTag, "review state not written");
    app.syncSavedGameData();
    return true;
}

void acceptReview(AppManagerCore& app) {
    app.getSaveData().setReviewClicked(true);
    AppManagerCore::setReviewOk(true);
    if (!app.saveSaveData()) JLOG_WARN(kTag, "review state not written");
}

}  // namespace menu
