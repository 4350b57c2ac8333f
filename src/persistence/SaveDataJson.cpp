/*
 * Turns a SaveData into styled JSON and takes such a text back in two stages. Reading first fills
 * a Candidate from the parsed text and notes unreadable members in an Unread; the setters run only
 * after the counter check, so a refused text has changed nothing. Mode-1 stages travel packed in
 * one string, while the other modes' stages are plain list entries. A new member needs a place in
 * the writer, in Candidate, in readCandidate and among the setters of setfromJsonString. The list
 * counts are written but not read back, as the reader goes by the arrays.
 */
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "base/JsonText.h"
#include "base/Log.h"
#include "persistence/RecordText.h"
#include "persistence/SaveData.h"
#include "persistence/StageBlock.h"

// The JSON form of SaveData: writing in the file's member order, and reading
// every member as optional, a damaged one taking its default.
//
// [SECTION] Writing
// [SECTION] Reading

namespace {

constexpr const char* kTag = "save";

}  // namespace

// [SECTION] Writing

std::string SaveData::toJsonStr() const {
    JsonObject root;
    // Clock, coin and counter values go out as 64-bit numbers, so gold of INT64_MAX comes back
    // exact. The order of these calls is the member order in the text, which a test pins.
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
        // Level 0 is the whole range while kLevelsPerMode is 1; with more levels, both this loop
        // and questidxcnt below would have to grow.
        quests.add(
            JsonObject().set("mode", mode).set("level", 0).set("value", getQuestIndex(mode, 0)));
    }
    root.set("questidxcnt", kModeCount).set("questidxlist", std::move(quests));

    JsonArray stages;
    int stageEntries = 0;
    // Mode 1 is missing here because its stages go into the packed block below. Mode 0 has no
    // stages, so with the present layout the list holds a single entry, for mode 2.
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
    // The shared count can be set to any int from outside, so it is capped at kMaxStageCount
    // before packing. Stages past the cap are not written.
    const int mode1Count = stageCount(1, 0) < kMaxStageCount ? stageCount(1, 0) : kMaxStageCount;
    for (int stage = 0; stage < mode1Count; ++stage) {
        mode1.push_back({getSingleStageStarPoint(1, 0, stage), getSingleStageScore(1, 0, stage),
                         getSingleStageLocked(1, 0, stage), getSingleStagePlayCnt(1, 0, stage),
                         getSingleStageCleared(1, 0, stage)});
    }
    // The block is hex text: one stage gives 34 digits, made of an 8-digit count, an 8-digit size
    // in bytes (17, or 0x11) and 18 digits for the stage itself.
    root.set("levelStageDataString", packStageBlock(mode1));

    JsonArray apps;
    int appEntries = 0;
    // Writes an entry for each slot of the layout, set or not: 9 + 6 + 16 + 15 = 46 entries.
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

// These entry types hold places exactly as the text gave them. Their ranges are checked when
// setfromJsonString applies them, not while reading.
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

// Everything a save text holds, read before any of it is applied.
struct Candidate {
    // The initial values here are the defaults a damaged or absent member ends up with. They have
    // to agree with those of a fresh SaveData, whose name also reads as "local".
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
    // Tells a block that was read from one that was absent or damaged. An empty mode1 vector alone
    // could not, and the mode-1 stages are applied only when this is true.
    bool hasStageBlock = false;
    std::vector<StageRecord> mode1;
    std::vector<AppEntry> apps;
};

// The members of one text that could not be read: each took its default (an
// entry whose place in the record could not be read was left out). One log
// line names the first few.
class Unread {
  public:
    // Counts each failure but keeps only the first kNamed names, so a badly damaged text still
    // gives a short log line. With 8 failures the line says 8, lists six names and ends in ",
    // ...".
    void add(const std::string& what) {
        if (count_ < kNamed) names_ += (count_ == 0 ? "" : ", ") + what;
        ++count_;
    }
    void log() const {
        if (count_ == 0) return;
        JLOG_WARN(kTag, "save text: %d member(s) of the wrong type took their defaults: %s%s",
                  count_, names_.c_str(), count_ > kNamed ? ", ..." : "");
    }

  private:
    static constexpr int kNamed = 6;
    int count_ = 0;
    std::string names_;
};

// The objects of an array member; a member that is not an array, and
// elements that are not objects, are left out.
std::vector<const Json::Value*> entriesOf(const Json::Value& root, const char* key,
                                          Unread* unread) {
    std::vector<const Json::Value*> entries;
    // find looks the key up without inserting it and gives null when it is absent, which is no
    // damage and is not noted. The pointers collected below point into root, so root must outlive
    // them and stay unchanged.
    const Json::Value* list = root.find(key, key + std::char_traits<char>::length(key));
    if (list == nullptr) return entries;
    if (!list->isArray()) {
        unread->add(key);
        return entries;
    }
    for (Json::ArrayIndex i = 0; i < list->size(); ++i) {
        const Json::Value& element = (*list)[i];
        if (element.isObject()) {
            entries.push_back(&element);
        } else {
            unread->add(std::string(key) + " entry " + std::to_string(i));
        }
    }
    return entries;
}

// Every key is optional and a member of the wrong type keeps its default, so
// one damaged value never costs the rest of the record. Only the counter is
// needed: without it the text cannot be placed against the record held.
bool readCandidate(const Json::Value& root, Candidate* c, Unread* unread) {
    if (!root.isObject()) return false;
    if (!readInt64(root, "m_saveIdx", &c->saveIdx)) {
        JLOG_WARN(kTag, "save text has a save counter that is not a whole number");
        return false;
    }
    // The four helpers below share one pattern: a failed read leaves the Candidate field at its
    // initial value and records the key, and reading goes on with the next member.
    const auto text = [&](const char* key, std::string* out) {
        if (!readString(root, key, out)) unread->add(key);
    };
    const auto flag = [&](const char* key, bool* out) {
        if (!readBool(root, key, out)) unread->add(key);
    };
    const auto int32 = [&](const char* key, int* out) {
        if (!readInt32(root, key, out)) unread->add(key);
    };
    const auto int64 = [&](const char* key, std::int64_t* out) {
        if (!readInt64(root, key, out)) unread->add(key);
    };
    text("m_savename", &c->name);
    flag("m_savenameon", &c->nameOn);
    int32("file_version", &c->fileVersion);
    flag("breviewclicked", &c->reviewClicked);
    int32("m_level", &c->level);
    int32("m_win", &c->win);
    int32("m_draw", &c->draw);
    int32("m_lose", &c->lose);
    int64("zerotime", &c->zeroTime);
    int64("daychtm", &c->dayChangeTime);
    int64("logtime", &c->loginTime);
    int32("attcnt", &c->attendance);
    int32("notigold", &c->notiGift);
    flag("dygetend", &c->dayGetend);
    int64("gold", &c->gold);
    int64("ruby", &c->ruby);
    int64("gftelpsttm", &c->giftElapse);

    for (const Json::Value* e : entriesOf(root, "questidxlist", unread)) {
        QuestEntry q{0, 0, 0};
        // Without a readable place the value cannot be assigned to anything, so the entry is
        // dropped. An unreadable value, in contrast, keeps its 0 and the entry still counts,
        // overwriting what the record held.
        if (!readInt32(*e, "mode", &q.mode) || !readInt32(*e, "level", &q.level)) {
            unread->add("questidxlist entry");
            continue;
        }
        if (!readInt32(*e, "value", &q.value)) unread->add("questidxlist value");
        c->quests.push_back(q);
    }

    for (const Json::Value* e : entriesOf(root, "levelStageDataList", unread)) {
        StageEntry s{0, 0, 0, {}};
        if (!readInt32(*e, "m", &s.mode) || !readInt32(*e, "l", &s.level) ||
            !readInt32(*e, "s", &s.stage)) {
            unread->add("levelStageDataList entry");
            continue;
        }
        // The pointers lead into the local s, so the values must be read before s is copied into
        // the list.
        const std::pair<const char*, int*> values[] = {{"t", &s.record.starPoint},
                                                       {"c", &s.record.score},
                                                       {"k", &s.record.locked},
                                                       {"p", &s.record.playCount},
                                                       {"d", &s.record.cleared}};
        for (const auto& [key, out] : values) {
            if (!readInt32(*e, key, out)) unread->add(std::string("levelStageDataList ") + key);
        }
        c->stages.push_back(s);
    }

    std::string block;
    text("levelStageDataString", &block);
    // Only Ok sets hasStageBlock. For an absent or malformed block, the stage count and the mode-1
    // stages already in the record are left alone.
    switch (unpackStageBlock(block, &c->mode1)) {
        case StageBlockStatus::Absent:
            break;
        case StageBlockStatus::Ok:
            c->hasStageBlock = true;
            break;
        case StageBlockStatus::Malformed:
            JLOG_WARN(kTag, "save text has a damaged stage block of %zu characters", block.size());
            unread->add("levelStageDataString");
            break;
    }

    for (const Json::Value* e : entriesOf(root, "appdatalist", unread)) {
        AppEntry a{0, 0, 0};
        if (!readInt32(*e, "m", &a.main) || !readInt32(*e, "s", &a.sub)) {
            unread->add("appdatalist entry");
            continue;
        }
        // Read as 64-bit to match the writer; a value such as 5000000000 would not fit an int.
        if (!readInt64(*e, "v", &a.value)) unread->add("appdatalist value");
        c->apps.push_back(a);
    }
    return true;
}

}  // namespace

SaveData::Load SaveData::setfromJsonString(std::string_view text) {
    Json::Value root;
    std::size_t ignored = 0;
    if (!parseRecordText(text, &root, &ignored)) {
        JLOG_WARN(kTag, "save text of %zu bytes is not a JSON object; kept the current save",
                  text.size());
        return Load::Rejected;
    }
    Candidate c;
    Unread unread;
    if (!readCandidate(root, &c, &unread)) {
        JLOG_WARN(kTag, "save text is not a save record; kept the current save");
        return Load::Rejected;
    }
    // Nothing has been written to the record up to here. With 41 held, a text with 41 or less is
    // turned away and one with 42 is taken, so loading the same text twice has no second effect.
    if (c.saveIdx <= getSaveIdx()) return Load::NotNewer;  // ignored silently
    // Member warnings wait until the text is known to be taken, so an old text does not log them
    // on each load.
    unread.log();
    if (ignored > 0) JLOG_WARN(kTag, "save text: %zu bytes after the record were ignored", ignored);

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
        // Mode 1 comes only from the block. stageCount gives 0 for a mode or level outside the
        // layout, so the last test also drops those: for mode 5 even stage 0 fails, since 0 >= 0.
        if (s.mode == 1 || s.stage < 0 || s.stage >= stageCount(s.mode, s.level)) continue;
        setSingleStageStarPoint(s.mode, s.level, s.stage, s.record.starPoint);
        setSingleStageScore(s.mode, s.level, s.stage, s.record.score);
        setSingleStageLocked(s.mode, s.level, s.stage, s.record.locked);
        setSingleStagePlayCnt(s.mode, s.level, s.stage, s.record.playCount);
        setSingleStageCleared(s.mode, s.level, s.stage, s.record.cleared);
    }
    if (c.hasStageBlock) {
        const int count = static_cast<int>(c.mode1.size());
        // The count is only ever raised. A block of 2 stages loaded into a record with 3 sets the
        // first two and leaves the third, and the count, as they were. Raising it is also what
        // makes toJsonStr write the new stages later.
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
        // The group has to be checked first, because it indexes kAppGroupSizes in the last test.
        // App values the text does not list keep what the record held, unlike the plain members
        // above, which fall back to their defaults.
        if (a.main >= 0 && a.main < kAppGroupCount && a.sub >= 0 &&
            a.sub < kAppGroupSizes[a.main]) {
            setAppDataLongLong(a.main, a.sub, a.value);
        }
    }
    return Load::Applied;
}
