/*
 * Keeps the record's values as named variables in vars_. Each accessor goes straight to the store
 * with no cached copy, so a value that was never set reads as the default given in its getter.
 * Per-stage and app values get their names from a format and their indexes through varName. Totals
 * are summed afresh on each call over the stages stageCount allows; that count sits behind a
 * pointer, so a change made by its owner shows in the next total.
 */
#include "persistence/SaveData.h"

#include <climits>
#include <cmath>
#include <cstdio>

// The accessors; the JSON form is in SaveDataJson.cpp.

namespace {

// Variable names are formatted into buffers of this size.
constexpr std::size_t kNameBuffer = 68;

// Returned by value and converted to a view of its own buffer, so the view is good only while the
// VarName lives. A temporary passed straight to the store lasts until that call ends.
struct VarName {
    char text[kNameBuffer];
    operator std::string_view() const { return text; }
};

// The formats are this file's own constants, never outside text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <typename... Args>
VarName varName(const char* format, Args... args) {
    VarName name;
    // The longest names, from kPlayCount and kCleared, have 13 + 2 fixed characters and three ints
    // of at most 11 each: 48 in all, so none is cut short and different indexes give different
    // names.
    std::snprintf(name.text, sizeof name.text, format, args...);
    return name;
}
#pragma GCC diagnostic pop

// Saturates instead of wrapping: a total of 4000000000 gives 2147483647, where a plain cast would
// give -294967296.
int clampToInt(std::int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The arguments are mode, level and stage, in that order: mode 1, level 0, stage 3 gives
// SVDT_SSSPM1L0S3. The letters between the numbers keep 1, 12 and 11, 2 apart.
constexpr const char* kStar = "SVDT_SSSPM%dL%dS%d";
constexpr const char* kScore = "SVDT_SSSCRM%dL%dS%d";
constexpr const char* kLocked = "SVDT_SSLOCKM%dL%dS%d";
constexpr const char* kPlayCount = "SVDT_SSPLCNTM%dL%dS%d";
constexpr const char* kCleared = "SVDT_SSCLREDM%dL%dS%d";
// The int, float and 64-bit accessors share this one name for a pair of codes, so a value should
// be read through the kind that wrote it.
constexpr const char* kAppValue = "SVDT_MAINCD%dSUBCD%d";

}  // namespace

// Without a given count, stageCount_ points at this object's own member. A memberwise copy would
// keep pointing into the original, so copying must stay deleted.
SaveData::SaveData(int* stageCountMode1)
    : stageCount_(stageCountMode1 != nullptr ? stageCountMode1 : &ownStageCount_) {}

int SaveData::stageCount(int mode, int level) const {
    if (level < 0 || level >= kLevelsPerMode) return 0;
    switch (mode) {
        case 1:
            return *stageCount_ > 0 ? *stageCount_ : 0;
        case 2:
            return 1;
        default:
            return 0;
    }
}

std::string SaveData::getSaveName() const { return vars_.GetVarString("SVDT_SVNAME", "local"); }
void SaveData::setSaveName(std::string_view name) { vars_.SetVarString("SVDT_SVNAME", name); }
// Only a stored 1 is true; any other number, or a variable never set, reads as false. The other
// flags follow the same rule.
bool SaveData::getSaveSvrNameOn() const { return vars_.GetVarInt32("SVDT_SVNAMEON", 0) == 1; }
void SaveData::setSaveSvrNameOn(bool on) { vars_.SetVarInt32("SVDT_SVNAMEON", on ? 1 : 0); }
std::int64_t SaveData::getSaveIdx() const { return vars_.GetVarInt64("SVDT_SVIDX", 0); }
void SaveData::setSaveIdx(std::int64_t idx) { vars_.SetVarInt64("SVDT_SVIDX", idx); }
int SaveData::getFileVersion() const { return vars_.GetVarInt32("SVDT_FLVRSN", 0); }
void SaveData::setFileVersion(int version) { vars_.SetVarInt32("SVDT_FLVRSN", version); }
int SaveData::getLevel() const { return vars_.GetVarInt32("SVDT_LEVEL", 0); }
void SaveData::setLevel(int level) { vars_.SetVarInt32("SVDT_LEVEL", level); }
int SaveData::getWin() const { return vars_.GetVarInt32("SVDT_WIN", 0); }
void SaveData::setWin(int v) { vars_.SetVarInt32("SVDT_WIN", v); }
int SaveData::getDraw() const { return vars_.GetVarInt32("SVDT_DRAW", 0); }
void SaveData::setDraw(int v) { vars_.SetVarInt32("SVDT_DRAW", v); }
int SaveData::getLose() const { return vars_.GetVarInt32("SVDT_LOSE", 0); }
void SaveData::setLose(int v) { vars_.SetVarInt32("SVDT_LOSE", v); }
std::int64_t SaveData::getItemZeroTime() const { return vars_.GetVarInt64("SVDT_ITMZROTM", 0); }
void SaveData::setItemZeroTime(std::int64_t ms) { vars_.SetVarInt64("SVDT_ITMZROTM", ms); }
std::int64_t SaveData::getDayChangeTime() const { return vars_.GetVarInt64("SVDT_ITMDYCHGTM", 0); }
void SaveData::setDayChangeTime(std::int64_t ms) { vars_.SetVarInt64("SVDT_ITMDYCHGTM", ms); }
std::int64_t SaveData::getLoginTime() const { return vars_.GetVarInt64("SVDT_LGNTM", 0); }
void SaveData::setLoginTime(std::int64_t ms) { vars_.SetVarInt64("SVDT_LGNTM", ms); }
std::int64_t SaveData::getGiftElaspeTime() const { return vars_.GetVarInt64("SVDT_GFTELSPTTM", 0); }
void SaveData::setGiftElaspeTime(std::int64_t ms) { vars_.SetVarInt64("SVDT_GFTELSPTTM", ms); }
bool SaveData::getDayGetend() const { return vars_.GetVarInt32("SVDT_DYGFTGTED", 0) == 1; }
void SaveData::setDayGetend(bool taken) { vars_.SetVarInt32("SVDT_DYGFTGTED", taken ? 1 : 0); }
int SaveData::getAttendanceCnt() const { return vars_.GetVarInt32("SVDT_HNTCNT", 0); }
void SaveData::setAttendanceCnt(int v) { vars_.SetVarInt32("SVDT_HNTCNT", v); }
bool SaveData::getReviewClicked() const { return vars_.GetVarInt32("SVDT_RVWCLKD", 0) == 1; }
void SaveData::setReviewClicked(bool clicked) {
    vars_.SetVarInt32("SVDT_RVWCLKD", clicked ? 1 : 0);
}

int SaveData::getNotiGiftCnt(int k) const {
    return vars_.GetVarInt32(varName("SVDT_NTIGFT%dK", k), 0);
}
void SaveData::setNotiGiftCnt(int k, int v) { vars_.SetVarInt32(varName("SVDT_NTIGFT%dK", k), v); }

std::int64_t SaveData::getGold() const { return vars_.GetVarInt64("SVDT_GLD", 0); }
void SaveData::setGold(std::int64_t v) { vars_.SetVarInt64("SVDT_GLD", v); }
std::int64_t SaveData::getRuby() const { return vars_.GetVarInt64("SVDT_RBY", 0); }
void SaveData::setRuby(std::int64_t v) { vars_.SetVarInt64("SVDT_RBY", v); }

int SaveData::getQuestIndex(int mode, int level) const {
    return vars_.GetVarInt32(varName("SVDT_QSTIDXMD%dLV%d", mode, level), 0);
}
void SaveData::setQuestIndex(int mode, int level, int v) {
    vars_.SetVarInt32(varName("SVDT_QSTIDXMD%dLV%d", mode, level), v);
}

// The indexes are not checked against stageCount: a stage beyond it can be stored and read back,
// but stays out of the totals until the count grows to include it.
int SaveData::stageValue(const char* format, int mode, int level, int stage) const {
    return vars_.GetVarInt32(varName(format, mode, level, stage), 0);
}
void SaveData::setStageValue(const char* format, int mode, int level, int stage, int v) {
    vars_.SetVarInt32(varName(format, mode, level, stage), v);
}

int SaveData::getSingleStageStarPoint(int m, int l, int s) const {
    return stageValue(kStar, m, l, s);
}
int SaveData::getSingleStageScore(int m, int l, int s) const { return stageValue(kScore, m, l, s); }
int SaveData::getSingleStageLocked(int m, int l, int s) const {
    return stageValue(kLocked, m, l, s);
}
int SaveData::getSingleStagePlayCnt(int m, int l, int s) const {
    return stageValue(kPlayCount, m, l, s);
}
int SaveData::getSingleStageCleared(int m, int l, int s) const {
    return stageValue(kCleared, m, l, s);
}
void SaveData::setSingleStageStarPoint(int m, int l, int s, int v) {
    setStageValue(kStar, m, l, s, v);
}
void SaveData::setSingleStageScore(int m, int l, int s, int v) {
    setStageValue(kScore, m, l, s, v);
}
void SaveData::setSingleStageLocked(int m, int l, int s, int v) {
    setStageValue(kLocked, m, l, s, v);
}
void SaveData::setSingleStagePlayCnt(int m, int l, int s, int v) {
    setStageValue(kPlayCount, m, l, s, v);
}
void SaveData::setSingleStageCleared(int m, int l, int s, int v) {
    setStageValue(kCleared, m, l, s, v);
}

// Sums in 64 bits, since two scores of 2000000000 already pass the int range, and clamps once at
// the end. A mode or level without stages gives 0.
int SaveData::levelTotal(const char* format, int mode, int level) const {
    std::int64_t total = 0;
    const int stages = stageCount(mode, level);
    for (int s = 0; s < stages; ++s) total += stageValue(format, mode, level, s);
    return clampToInt(total);
}

int SaveData::modeTotal(const char* format, int mode) const {
    std::int64_t total = 0;
    for (int l = 0; l < kLevelsPerMode; ++l) total += levelTotal(format, mode, l);
    return clampToInt(total);
}

int SaveData::getSingleStageScoreLevelTotalPoint(int m, int l) const {
    return levelTotal(kScore, m, l);
}
int SaveData::getSingleStageScoreAllTotalPoint(int m) const { return modeTotal(kScore, m); }
int SaveData::getSingleStageStarLevelTotalPoint(int m, int l) const {
    return levelTotal(kStar, m, l);
}
int SaveData::getSingleStageStarAllTotalPoint(int m) const { return modeTotal(kStar, m); }
// Sums the stored values, so this is the number of cleared stages only while each is kept as 0 or
// 1.
int SaveData::getSingleStageClearedLevelTotal(int m, int l) const {
    return levelTotal(kCleared, m, l);
}
int SaveData::getSingleStageClearedAllTotal(int m) const { return modeTotal(kCleared, m); }

// Neither code is checked against kAppGroupSizes; a pair outside those groups still names a
// variable of its own.
int SaveData::getAppDataInt(int main, int sub) const {
    return vars_.GetVarInt32(varName(kAppValue, main, sub), 0);
}
void SaveData::setAppDataInt(int main, int sub, int v) {
    vars_.SetVarInt32(varName(kAppValue, main, sub), v);
}

float SaveData::getAppDataFloat(int main, int sub) const {
    return static_cast<float>(getAppDataInt(main, sub)) / 100.0f;
}
void SaveData::setAppDataFloat(int main, int sub, float f) {
    // Multiplied as double, then cut toward zero: 1.5 is kept as 150, and -1.259 as -125, which
    // reads back as -1.25.
    const double scaled = std::trunc(static_cast<double>(f) * 100.0);
    int stored = 0;
    // NaN compares false with both bounds and would fall through to the cast, which is undefined
    // for it. Infinities are caught by the bounds below.
    if (std::isnan(scaled)) {
        stored = 0;
    } else if (scaled >= static_cast<double>(INT_MAX)) {
        stored = INT_MAX;
    } else if (scaled <= static_cast<double>(INT_MIN)) {
        stored = INT_MIN;
    } else {
        stored = static_cast<int>(scaled);
    }
    setAppDataInt(main, sub, stored);
}

std::int64_t SaveData::getAppDataLongLong(int main, int sub) const {
    return vars_.GetVarInt64(varName(kAppValue, main, sub), 0);
}
void SaveData::setAppDataLongLong(int main, int sub, std::int64_t v) {
    vars_.SetVarInt64(varName(kAppValue, main, sub), v);
}

// The upgrade variables sit in the same store as the record's values, so reset() clears them too.
int SaveData::getUpgradeState(int i) const {
    return vars_.GetVarInt32(varName("GM_UPSTATE%d", i), 0);
}
void SaveData::setUpgradeState(int i, int v) { vars_.SetVarInt32(varName("GM_UPSTATE%d", i), v); }
std::int64_t SaveData::getUpgradeEndTime(int i) const {
    return vars_.GetVarInt64(varName("GM_UPENDTM%d", i), 0);
}
void SaveData::setUpgradeEndTime(int i, std::int64_t ms) {
    vars_.SetVarInt64(varName("GM_UPENDTM%d", i), ms);
}
