// The player's profile for the current save slot: name, grade level, match
// record, clock and gift values, coins, per-stage records and four groups of
// small integer app values used across the game. Values live in a variable
// store; the record travels as JSON text, to the scrambled slot file and to the
// host's cloud save, and a text replaces the record only when its save counter
// is higher.
//
// Owner: `AppManager` (one per process; the slot scan at start-up makes short
// lived ones). The number of mode-1 stages is the manager's, shared through the
// pointer given at construction, because loading a save can raise it.
// Thread: main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "persistence/UVarEncrypt.h"

class SaveData {
  public:
    // App value groups saved to files: main code -> number of sub codes.
    static constexpr int kAppGroupCount = 4;
    static constexpr int kAppGroupSizes[kAppGroupCount] = {9, 6, 16, 15};
    static constexpr int kModeCount = 3;
    static constexpr int kLevelsPerMode = 1;

    // `stageCountMode1` is the shared number of mode-1 stages (not owned; must
    // outlive this record). Null gives the record a count of its own, starting at 1.
    explicit SaveData(int* stageCountMode1 = nullptr);
    SaveData(const SaveData&) = delete;
    SaveData& operator=(const SaveData&) = delete;

    int getStageCountMode1() const { return *stageCount_; }
    void setStageCountMode1(int count) { *stageCount_ = count; }
    // Stages of one level of a mode: 0 for mode 0, the shared count for mode 1,
    // 1 for mode 2, 0 for any other mode or level.
    int stageCount(int mode, int level) const;

    std::string getSaveName() const;
    void setSaveName(std::string_view name);
    bool getSaveSvrNameOn() const;
    void setSaveSvrNameOn(bool on);
    std::int64_t getSaveIdx() const;
    void setSaveIdx(std::int64_t idx);
    int getFileVersion() const;
    void setFileVersion(int version);
    int getLevel() const;
    void setLevel(int level);
    int getWin() const;
    void setWin(int v);
    int getDraw() const;
    void setDraw(int v);
    int getLose() const;
    void setLose(int v);
    std::int64_t getItemZeroTime() const;
    void setItemZeroTime(std::int64_t ms);
    std::int64_t getDayChangeTime() const;
    void setDayChangeTime(std::int64_t ms);
    std::int64_t getLoginTime() const;
    void setLoginTime(std::int64_t ms);
    std::int64_t getGiftElaspeTime() const;
    void setGiftElaspeTime(std::int64_t ms);
    bool getDayGetend() const;
    void setDayGetend(bool taken);
    int getAttendanceCnt() const;
    void setAttendanceCnt(int v);
    bool getReviewClicked() const;
    void setReviewClicked(bool clicked);
    int getNotiGiftCnt(int k) const;
    void setNotiGiftCnt(int k, int v);
    std::int64_t getGold() const;
    void setGold(std::int64_t v);
    std::int64_t getRuby() const;
    void setRuby(std::int64_t v);
    int getQuestIndex(int mode, int level) const;
    void setQuestIndex(int mode, int level, int v);

    int getSingleStageStarPoint(int mode, int level, int stage) const;
    int getSingleStageScore(int mode, int level, int stage) const;
    int getSingleStageLocked(int mode, int level, int stage) const;
    int getSingleStagePlayCnt(int mode, int level, int stage) const;
    int getSingleStageCleared(int mode, int level, int stage) const;
    void setSingleStageStarPoint(int mode, int level, int stage, int v);
    void setSingleStageScore(int mode, int level, int stage, int v);
    void setSingleStageLocked(int mode, int level, int stage, int v);
    void setSingleStagePlayCnt(int mode, int level, int stage, int v);
    void setSingleStageCleared(int mode, int level, int stage, int v);

    // Sums over the stages of one level, resp. of every level of a mode; 0 for a
    // mode above 2 or a level outside the mode.
    int getSingleStageScoreLevelTotalPoint(int mode, int level) const;
    int getSingleStageScoreAllTotalPoint(int mode) const;
    int getSingleStageStarLevelTotalPoint(int mode, int level) const;
    int getSingleStageStarAllTotalPoint(int mode) const;
    int getSingleStageClearedLevelTotal(int mode, int level) const;
    int getSingleStageClearedAllTotal(int mode) const;

    int getAppDataInt(int main, int sub) const;
    void setAppDataInt(int main, int sub, int v);
    // A float kept as the int app value trunc(f * 100), clamped to the int range.
    float getAppDataFloat(int main, int sub) const;
    void setAppDataFloat(int main, int sub, float f);
    std::int64_t getAppDataLongLong(int main, int sub) const;
    void setAppDataLongLong(int main, int sub, std::int64_t v);

    // Per-item upgrade state and end time; kept in memory only.
    int getUpgradeState(int i) const;
    void setUpgradeState(int i, int v);
    std::int64_t getUpgradeEndTime(int i) const;
    void setUpgradeEndTime(int i, std::int64_t ms);

    // The record as styled JSON, members in the file's order.
    std::string toJsonStr() const;
    // What became of a text given to setfromJsonString.
    enum class Load {
        Applied,   // its values replaced the record's
        NotNewer,  // a save record whose counter is not higher: ignored
        Rejected,  // not a save record: not a JSON object, or a save counter
                   // that is not a whole number
    };
    // Takes the values of a JSON text when its save counter is higher than this
    // record's. Every key is optional: an absent member, or one of the wrong
    // type or out of range (a damaged stage block too), reads as its default
    // and the rest applies; an entry of a list whose place in the record cannot
    // be read is left out. Unless Applied, the record and the stage count stay
    // exactly as they were.
    Load setfromJsonString(std::string_view text);

    // Every value back to its default (the store emptied).
    void reset() { vars_.clear(); }
    const UVarEncrypt& vars() const { return vars_; }

  private:
    int stageValue(const char* format, int mode, int level, int stage) const;
    void setStageValue(const char* format, int mode, int level, int stage, int v);
    int levelTotal(const char* format, int mode, int level) const;
    int modeTotal(const char* format, int mode) const;

    UVarEncrypt vars_;
    int ownStageCount_ = 1;
    int* stageCount_;
};
