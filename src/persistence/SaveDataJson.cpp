#include <climits>
#include <vector>

#include "persistence/SaveData.h"
#include "persistence/StageBlock.h"
#include "util/JsonText.h"
#include "util/Log.h"

// The JSON form of SaveData: writing in the file's member order, and reading
// into a candidate that is checked whole before anything is applied.
//
// [SECTION] Writing
// [SECTION] Reading

namespace {

constexpr const char* kTag = "save";

}  // namespace

// [SECTION] Writing

std::string SaveData::toJsonStr() const {
    JsonObject root;
    root.set("m_savename", getSaveName())
        .set("m_savenameon", getSaveSvrNameOn())
        .set("m_saveIdx", Json::Int64{getSaveIdx()})
        .set("file_version", getFileVersion())
        .set("breviewclicked", getReviewClicked())
        .set("m_level", getLevel())
        .set("m_win", getWin())
        .set("m_draw", getDraw())
        .set("m_lose", getLose())
        .set("zerotime", Json::Int64{getItemZeroTime()})
        .set("daychtm", Json::Int64{getDayChangeTime()})
        .set("logtime", Json::Int64{getLoginTime()})
        .set("attcnt", getAttendanceCnt())
        .set("notigold", getNotiGiftCnt(0))
        .set("dygetend", getDayGetend())
        .set("gold", Json::Int64{getGold()})
        .set("ruby", Json::Int64{getRuby()})
        .set("gftelpsttm", Json::Int64{getGiftElaspeTime()});

    JsonArray quests;
    for (int mode = 0; mode < kModeCount; ++mode) {
        quests.add(
            JsonObject().set("mode", mode).set("level", 0).set("value", getQuestIndex(mode, 0)));
    }
    root.set("questidxcnt", kModeCount).set("questidxlist", std::move(quests));

    JsonArray stages;
    int stageEntries = 0;
    for (int mode : {0, 2}) {
        for (int level = 0; level < kLevelsPerMode; ++level) {
            for (int stage = 0; stage < stageCount(mode, level); ++stage) {
                stages.add(JsonObject()
                               .set("m", mode)
                               .set("l", level)
                               .set("s", stage)
                               .set("t", getSingleStageStarPoint(mode, level, stage))
                               .set("c", getSingleStageScore(mode, level, stage))
                               .set("k", getSingleStageLocked(mode, level, stage))
                               .set("p", getSingleStagePlayCnt(mode, level, stage))
                               .set("d", getSingleStageCleared(mode, level, stage)));
                ++stageEntries;
            }
        }
    }
    root.set("levelStageDataListCnt", stageEntries).set("levelStageDataList", std::move(stages));

    std::vector<StageRecord> mode1;
    const int mode1Count = stageCount(1, 0) < kMaxStageCount ? stageCount(1, 0) : kMaxStageCount;
    for (int stage = 0; stage < mode1Count; ++stage) {
        mode1.push_back({getSingleStageStarPoint(1, 0, stage), getSingleStageScore(1, 0, stage),
                         getSingleStageLocked(1, 0, stage), getSingleStagePlayCnt(1, 0, stage),
                         getSingleStageCleared(1, 0, stage)});
    }
    root.set("levelStageDataString", packStageBlock(mode1));

    JsonArray apps;
    int appEntries = 0;
    for (int main = 0; main < kAppGroupCount; ++main) {
        for (int sub = 0; sub < kAppGroupSizes[main]; ++sub) {
            // Written as 64-bit so a value stored with setAppDataLongLong survives.
            apps.add(JsonObject().set("m", main).set("s", sub).set(
                "v", Json::Int64{getAppDataLongLong(main, sub)}));
            ++appEntries;
        }
    }
    root.set("appdatacnt", appEntries).set("appdatalist", std::move(apps));
    return root.toStyledString();
}

// [SECTION] Reading

namespace {

struct QuestEntry {
    int mode, level, value;
};
struct StageEntry {
    int mode, level, stage;
    StageRecord record;
};
struct AppEntry {
    int main, sub;
    std::int64_t value;
};

// Everything a save text holds, read and checked before any of it is applied.
struct Candidate {
    std::string name = "local";
    bool nameOn = false;
    std::int64_t saveIdx = 0;
    int fileVersion = 0;
    bool reviewClicked = false;
    int level = 0, win = 0, draw = 0, lose = 0;
    std::int64_t zeroTime = 0, dayChangeTime = 0, loginTime = 0;
    int attendance = 0;
    int notiGift = 0;
    bool dayGetend = false;
    std::int64_t gold = 0, ruby = 0;
    std::int64_t giftElapse = 0;
    std::vector<QuestEntry> quests;
    std::vector<StageEntry> stages;
    bool hasStageBlock = false;
    std::vector<StageRecord> mode1;
    std::vector<AppEntry> apps;
};

bool readCandidate(const Json::Value& root, Candidate* c) {
    if (!root.isObject()) return false;
    bool ok =
        readString(root, "m_savename", &c->name) && readBool(root, "m_savenameon", &c->nameOn) &&
        readInt64(root, "m_saveIdx", &c->saveIdx) &&
        readInt32(root, "file_version", &c->fileVersion) &&
        readBool(root, "breviewclicked", &c->reviewClicked) &&
        readInt32(root, "m_level", &c->level) && readInt32(root, "m_win", &c->win) &&
        readInt32(root, "m_draw", &c->draw) && readInt32(root, "m_lose", &c->lose) &&
        readInt64(root, "zerotime", &c->zeroTime) &&
        readInt64(root, "daychtm", &c->dayChangeTime) &&
        readInt64(root, "logtime", &c->loginTime) && readInt32(root, "attcnt", &c->attendance) &&
        readInt32(root, "notigold", &c->notiGift) && readBool(root, "dygetend", &c->dayGetend) &&
        readInt64(root, "gold", &c->gold) && readInt64(root, "ruby", &c->ruby) &&
        readInt64(root, "gftelpsttm", &c->giftElapse);
    if (!ok) return false;

    std::vector<const Json::Value*> entries;
    if (!readObjectArray(root, "questidxlist", &entries)) return false;
    for (const Json::Value* e : entries) {
        QuestEntry q{0, 0, 0};
        if (!readInt32(*e, "mode", &q.mode) || !readInt32(*e, "level", &q.level) ||
            !readInt32(*e, "value", &q.value)) {
            return false;
        }
        c->quests.push_back(q);
    }

    if (!readObjectArray(root, "levelStageDataList", &entries)) return false;
    for (const Json::Value* e : entries) {
        StageEntry s{0, 0, 0, {}};
        if (!readInt32(*e, "m", &s.mode) || !readInt32(*e, "l", &s.level) ||
            !readInt32(*e, "s", &s.stage) || !readInt32(*e, "t", &s.record.starPoint) ||
            !readInt32(*e, "c", &s.record.score) || !readInt32(*e, "k", &s.record.locked) ||
            !readInt32(*e, "p", &s.record.playCount) || !readInt32(*e, "d", &s.record.cleared)) {
            return false;
        }
        c->stages.push_back(s);
    }

    std::string block;
    if (!readString(root, "levelStageDataString", &block)) return false;
    switch (unpackStageBlock(block, &c->mode1)) {
        case StageBlockStatus::Absent:
            break;
        case StageBlockStatus::Ok:
            c->hasStageBlock = true;
            break;
        case StageBlockStatus::Malformed:
            JLOG_WARN(kTag, "save text has a damaged stage block of %zu characters", block.size());
            return false;
    }

    if (!readObjectArray(root, "appdatalist", &entries)) return false;
    for (const Json::Value* e : entries) {
        AppEntry a{0, 0, 0};
        if (!readInt32(*e, "m", &a.main) || !readInt32(*e, "s", &a.sub) ||
            !readInt64(*e, "v", &a.value)) {
            return false;
        }
        c->apps.push_back(a);
    }
    return true;
}

}  // namespace

SaveData::Load SaveData::setfromJsonString(std::string_view text) {
    Json::Value root;
    if (!parseJsonText(text, &root)) {
        JLOG_WARN(kTag, "save text of %zu bytes is not JSON; kept the current save", text.size());
        return Load::Rejected;
    }
    Candidate c;
    if (!readCandidate(root, &c)) {
        JLOG_WARN(kTag, "save text has members of the wrong type; kept the current save");
        return Load::Rejected;
    }
    if (c.saveIdx <= getSaveIdx()) return Load::NotNewer;  // ignored silently

    setSaveName(c.name);
    setSaveSvrNameOn(c.nameOn);
    setFileVersion(c.fileVersion);
    setSaveIdx(c.saveIdx);
    setLevel(c.level);
    setWin(c.win);
    setDraw(c.draw);
    setLose(c.lose);
    setItemZeroTime(c.zeroTime);
    setDayChangeTime(c.dayChangeTime);
    setDayGetend(c.dayGetend);
    setGold(c.gold);
    setRuby(c.ruby);
    setLoginTime(c.loginTime);
    setAttendanceCnt(c.attendance);
    setReviewClicked(c.reviewClicked);
    setNotiGiftCnt(0, c.notiGift);
    setGiftElaspeTime(c.giftElapse);

    // Entries outside the layout are never written, so they are not taken in.
    for (const QuestEntry& q : c.quests) {
        if (q.mode >= 0 && q.mode < kModeCount && q.level >= 0 && q.level < kLevelsPerMode) {
            setQuestIndex(q.mode, q.level, q.value);
        }
    }
    for (const StageEntry& s : c.stages) {
        if (s.mode == 1 || s.stage < 0 || s.stage >= stageCount(s.mode, s.level)) continue;
        setSingleStageStarPoint(s.mode, s.level, s.stage, s.record.starPoint);
        setSingleStageScore(s.mode, s.level, s.stage, s.record.score);
        setSingleStageLocked(s.mode, s.level, s.stage, s.record.locked);
        setSingleStagePlayCnt(s.mode, s.level, s.stage, s.record.playCount);
        setSingleStageCleared(s.mode, s.level, s.stage, s.record.cleared);
    }
    if (c.hasStageBlock) {
        const int count = static_cast<int>(c.mode1.size());
        if (getStageCountMode1() < count) setStageCountMode1(count);
        for (int stage = 0; stage < count; ++stage) {
            const StageRecord& r = c.mode1[static_cast<std::size_t>(stage)];
            setSingleStageStarPoint(1, 0, stage, r.starPoint);
            setSingleStageScore(1, 0, stage, r.score);
            setSingleStageLocked(1, 0, stage, r.locked);
            setSingleStagePlayCnt(1, 0, stage, r.playCount);
            setSingleStageCleared(1, 0, stage, r.cleared);
        }
    }
    for (const AppEntry& a : c.apps) {
        if (a.main >= 0 && a.main < kAppGroupCount && a.sub >= 0 &&
            a.sub < kAppGroupSizes[a.main]) {
            setAppDataLongLong(a.main, a.sub, a.value);
        }
    }
    return Load::Applied;
}
