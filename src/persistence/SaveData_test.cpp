/*
 * Checks SaveData through its JSON text: what is written, what is read back, which texts are
 * refused and how damage is contained. Most tests fill a record with fillEveryValue, write it with
 * toJsonStr, alter the text or its parsed tree, and load it into a second record. Records are
 * compared by writing both out again, so a difference in any written value shows. The stage count
 * is often a local int shared by pointer, which lets a test see whether a load raised it. The last
 * tests cover the totals, the float conversion and the defaults.
 */
#include "persistence/SaveData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/JsonText.h"
#include "base/Log.h"

namespace {

// [SECTION] Fixtures

// Gives every value a distinct setting, so a value lost or swapped shows.
void fillEveryValue(SaveData& save) {
    // Holds non-ASCII UTF-8 bytes, a space and double quotes, so the name only survives if the
    // JSON escaping works both ways.
    save.setSaveName("\xea\xb9\x80\xec\xb2\xa0\xec\x88\x98 \"q\"");
    save.setSaveSvrNameOn(true);
    // Above the 0 of a fresh record, so the text is taken. The counter cases further down search
    // for this 41 in the written text, so the two must change together.
    save.setSaveIdx(41);
    save.setFileVersion(1);
    save.setReviewClicked(true);
    save.setLevel(9);
    save.setWin(120);
    save.setDraw(3);
    save.setLose(77);
    save.setItemZeroTime(1700000000001LL);
    save.setDayChangeTime(1700000000002LL);
    save.setLoginTime(1700000000003LL);
    save.setAttendanceCnt(12);
    save.setNotiGiftCnt(0, 5);
    save.setDayGetend(true);
    // The largest 64-bit value and a negative one show a pass through int or double, or a lost
    // sign.
    save.setGold(INT64_MAX);
    save.setRuby(-4);
    save.setGiftElaspeTime(599999);
    for (int mode = 0; mode < 3; ++mode) save.setQuestIndex(mode, 0, 100 + mode);
    save.setSingleStageStarPoint(2, 0, 0, 3);
    save.setSingleStageScore(2, 0, 0, 4500);
    save.setSingleStageLocked(2, 0, 0, 1);
    save.setSingleStagePlayCnt(2, 0, 0, 8);
    save.setSingleStageCleared(2, 0, 0, 1);
    // Follows the record's current stage count, so the caller has to set that first. Stage 2 gets
    // 2 stars, score 2007, not locked, play count 302 and cleared 0. Play counts start at 300,
    // more than one byte can hold.
    for (int stage = 0; stage < save.getStageCountMode1(); ++stage) {
        save.setSingleStageStarPoint(1, 0, stage, stage % 4);
        save.setSingleStageScore(1, 0, stage, 1000 * stage + 7);
        save.setSingleStageLocked(1, 0, stage, stage == 0 ? 1 : 0);
        save.setSingleStagePlayCnt(1, 0, stage, 300 + stage);
        save.setSingleStageCleared(1, 0, stage, stage % 2);
    }
    // Numbers the 46 slots in writing order, each worth 11 times its number: slot (0, 0) gets 11,
    // slot (1, 0), the tenth, gets 110, and slot (3, 13), the forty-fifth, gets 495.
    int v = 1;
    for (int main = 0; main < SaveData::kAppGroupCount; ++main) {
        for (int sub = 0; sub < SaveData::kAppGroupSizes[main]; ++sub) {
            save.setAppDataInt(main, sub, v++ * 11);
        }
    }
    // Replaces the last slot's 506 with a value beyond 32 bits, which only a 64-bit path brings
    // back.
    save.setAppDataLongLong(3, 14, 5000000000LL);
}

std::vector<std::string> topLevelKeys(const std::string& styled) {
    // Top-level members are the lines indented by exactly three spaces.
    std::vector<std::string> keys;
    std::size_t pos = 0;
    // Nested members are indented further, so they have a space where this pattern wants the quote
    // and do not match.
    while ((pos = styled.find("\n   \"", pos)) != std::string::npos) {
        // Skips the newline, three spaces and opening quote: five characters.
        const std::size_t start = pos + 5;
        const std::size_t end = styled.find('"', start);
        keys.push_back(styled.substr(start, end - start));
        pos = end;
    }
    return keys;
}

// [SECTION] Writing and reading back

TEST(SaveData, RoundTripRestoresEveryWrittenValue) {
    // The count is declared before the record because SaveData keeps a pointer to it and it must
    // live longer.
    int stages = 3;
    SaveData original(&stages);
    fillEveryValue(original);
    const std::string text = original.toJsonStr();

    int freshStages = 1;
    SaveData restored(&freshStages);
    ASSERT_EQ(restored.setfromJsonString(text), SaveData::Load::Applied);
    EXPECT_EQ(freshStages, 3) << "the stage block raises the shared stage count";
    // Equal texts prove that nothing written was lost in reading. A value the writer itself
    // dropped or swapped could be missing from both texts, so the getters below are checked too.
    EXPECT_EQ(restored.toJsonStr(), text);

    EXPECT_EQ(restored.getSaveName(), original.getSaveName());
    EXPECT_TRUE(restored.getSaveSvrNameOn());
    EXPECT_EQ(restored.getSaveIdx(), 41);
    EXPECT_EQ(restored.getGold(), INT64_MAX);
    EXPECT_EQ(restored.getRuby(), -4);
    EXPECT_EQ(restored.getLoginTime(), 1700000000003LL);
    EXPECT_EQ(restored.getGiftElaspeTime(), 599999);
    EXPECT_TRUE(restored.getDayGetend());
    EXPECT_EQ(restored.getQuestIndex(2, 0), 102);
    EXPECT_EQ(restored.getSingleStageScore(2, 0, 0), 4500);
    EXPECT_EQ(restored.getSingleStageScore(1, 0, 2), 2007);
    EXPECT_EQ(restored.getSingleStagePlayCnt(1, 0, 1), 301);
    EXPECT_EQ(restored.getSingleStageLocked(1, 0, 0), 1);
    EXPECT_EQ(restored.getAppDataInt(0, 0), 11);
    // Groups 0 to 2 take 9 + 6 + 16 = 31 slots, so sub code 13 of group 3 is number 45.
    EXPECT_EQ(restored.getAppDataInt(3, 13), 45 * 11);
    EXPECT_EQ(restored.getAppDataLongLong(3, 14), 5000000000LL);
}

// A name is written whole: one holding NUL bytes (from a cloud copy) comes back
// as it went, never cut short, and an all-NUL name never turns into "local".
TEST(SaveData, NamesWithNulBytesComeBackWhole) {
    // The lengths are given explicitly because a string built from a plain literal would end at
    // its first NUL. The three cases put a NUL in the middle, alone and in front.
    const std::string names[] = {std::string("ab\0cd", 5), std::string(1, '\0'),
                                 std::string("\0\xea\xb9\x80", 4)};
    for (const std::string& name : names) {
        int stages = 1;
        SaveData original(&stages);
        original.setSaveName(name);
        // A fresh record has counter 0 and takes only a higher one; without this line the load
        // would be NotNewer.
        original.setSaveIdx(1);
        int freshStages = 1;
        SaveData restored(&freshStages);
        ASSERT_EQ(restored.setfromJsonString(original.toJsonStr()), SaveData::Load::Applied);
        EXPECT_EQ(restored.getSaveName(), name) << original.toJsonStr();
    }
}

TEST(SaveData, MembersAreWrittenInTheFileOrder) {
    SaveData save;
    // This list is the expected order itself, so adding, removing or moving a member in toJsonStr
    // has to be matched here.
    const std::vector<std::string> expected = {"m_savename",
                                               "m_savenameon",
                                               "m_saveIdx",
                                               "file_version",
                                               "breviewclicked",
                                               "m_level",
                                               "m_win",
                                               "m_draw",
                                               "m_lose",
                                               "zerotime",
                                               "daychtm",
                                               "logtime",
                                               "attcnt",
                                               "notigold",
                                               "dygetend",
                                               "gold",
                                               "ruby",
                                               "gftelpsttm",
                                               "questidxcnt",
                                               "questidxlist",
                                               "levelStageDataListCnt",
                                               "levelStageDataList",
                                               "levelStageDataString",
                                               "appdatacnt",
                                               "appdatalist"};
    const std::string text = save.toJsonStr();
    EXPECT_EQ(topLevelKeys(text), expected);
    Json::Value root;
    ASSERT_TRUE(parseJsonText(text, &root));
    // The layout's group sizes add up: 9 + 6 + 16 + 15 = 46. The array is checked separately from
    // the count because the two are written as separate members.
    EXPECT_EQ(root["appdatacnt"].asInt(), 46);
    EXPECT_EQ(root["appdatalist"].size(), 46u);
    EXPECT_EQ(root["questidxcnt"].asInt(), 3);
    // Only mode 2 has a stage in this list: mode 0 has none and mode 1 is in the block.
    EXPECT_EQ(root["levelStageDataListCnt"].asInt(), 1);
    EXPECT_EQ(root["levelStageDataList"][0]["m"].asInt(), 2);
    EXPECT_EQ(root["m_savename"].asString(), "local");
    // The flag must be a JSON boolean, not a 0 or 1.
    EXPECT_TRUE(root["m_savenameon"].isBool());
}

TEST(SaveData, OneModeOneStageIsThirtyFourHexDigits) {
    SaveData save;
    ASSERT_EQ(save.getStageCountMode1(), 1);
    // 0x0102 has two different bytes, so a swapped byte order would show in the digits.
    save.setSingleStageScore(1, 0, 0, 0x0102);
    Json::Value root;
    ASSERT_TRUE(parseJsonText(save.toJsonStr(), &root));
    // Reads as count 00000001, size 00000011 (17 bytes, or 34 digits), one byte of stars, the
    // score 00000102 with its high byte first, then four zero bytes for the remaining fields.
    EXPECT_EQ(root["levelStageDataString"].asString(), "0000000100000011000000010200000000");
}

// [SECTION] The save counter

TEST(SaveData, OnlyAHigherCounterIsTaken) {
    // Covers both sides of equality, negative counters and the top of the range. The pair
    // INT64_MAX - 1 and INT64_MAX is one step apart, so a comparison made through double would see
    // them as equal.
    struct Case {
        std::int64_t current, text;
        bool applied;
    } const cases[] = {
        {0, 1, true},
        {5, 6, true},
        {5, 5, false},
        {5, 4, false},
        {0, 0, false},
        {0, -1, false},
        {-3, -2, true},
        {INT64_MAX - 1, INT64_MAX, true},
        {INT64_MAX, INT64_MAX, false},
    };
    for (const Case& c : cases) {
        SaveData source;
        // Level serves as the probe: the target starts at 0 and shows 13 only when the source's
        // values were taken.
        source.setLevel(13);
        source.setSaveIdx(c.text);
        SaveData target;
        target.setSaveIdx(c.current);
        EXPECT_EQ(target.setfromJsonString(source.toJsonStr()),
                  c.applied ? SaveData::Load::Applied : SaveData::Load::NotNewer)
            << c.current << " vs " << c.text;
        EXPECT_EQ(target.getLevel(), c.applied ? 13 : 0);
        EXPECT_EQ(target.getSaveIdx(), c.applied ? c.text : c.current);
    }
}

TEST(SaveData, LoadingTheSameTextTwiceChangesNothing) {
    SaveData source;
    fillEveryValue(source);
    const std::string text = source.toJsonStr();
    SaveData target;
    // The target now holds counter 41 itself, so the second load compares 41 with 41 and is turned
    // away.
    ASSERT_EQ(target.setfromJsonString(text), SaveData::Load::Applied);
    target.setLevel(2);  // a later change must survive the repeated load
    EXPECT_EQ(target.setfromJsonString(text), SaveData::Load::NotNewer);
    EXPECT_EQ(target.getLevel(), 2);
}

TEST(SaveData, MissingMembersReadAsDefaultsAndMissingAppValuesStay) {
    SaveData target;
    // Both values are set before the load to show the two rules apart: level is a plain member and
    // goes from 4 to its default 0, while the app value has no entry in the text and stays 99.
    target.setAppDataInt(2, 3, 99);
    target.setLevel(4);
    ASSERT_EQ(target.setfromJsonString(R"({"m_saveIdx": 3, "appdatalist": [{"m":0,"s":3,"v":3}]})"),
              SaveData::Load::Applied);
    EXPECT_EQ(target.getSaveName(), "local");
    EXPECT_EQ(target.getLevel(), 0);
    EXPECT_EQ(target.getAppDataInt(0, 3), 3);
    EXPECT_EQ(target.getAppDataInt(2, 3), 99) << "an app value the text lacks keeps its value";
}

// [SECTION] Damaged texts

// A save record with values set and counter 0, so any well-formed text with a
// counter of 1 or more would be taken.
struct Baseline {
    // Members are initialised in the order they are declared, so the count exists before save is
    // given its address. It must also be 2 before fillEveryValue runs, which fills as many mode-1
    // stages as it says.
    int stages = 2;
    SaveData save{&stages};
    Baseline() {
        fillEveryValue(save);
        save.setSaveIdx(0);
    }
};

// Gives a text with counter 41 and two mode-1 stages, the good text that the damage tests start
// from.
std::string validText() {
    int stages = 2;
    SaveData save(&stages);
    fillEveryValue(save);
    return save.toJsonStr();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t pos = text.find(from);
    // A pattern that is not found fails the test, as the case would otherwise run on an undamaged
    // text. Only the first match is replaced.
    EXPECT_NE(pos, std::string::npos) << from;
    if (pos != std::string::npos) text.replace(pos, from.size(), to);
    return text;
}

TEST(SaveData, TextsThatAreNotSaveRecordsLeaveTheRecordAsItWas) {
    const std::string good = validText();
    // The altered counters leave the rest of the text valid, so the refusal can only come from the
    // counter. The deep nesting case carries a counter of 5, higher than the 0 held, so it would
    // be taken if the reader accepted 5000 nested arrays.
    struct Case {
        const char* why;
        std::string text;
    } const cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not JSON", "vksave garbage"},
        {"an array", "[1,2,3]"},
        {"a number", "42"},
        {"counter is text", replaced(good, "\"m_saveIdx\" : 41", "\"m_saveIdx\" : \"41\"")},
        {"counter beyond 64 bits",
         replaced(good, "\"m_saveIdx\" : 41", "\"m_saveIdx\" : 99999999999999999999")},
        {"counter is fractional", replaced(good, "\"m_saveIdx\" : 41", "\"m_saveIdx\" : 41.5")},
        {"deep nesting",
         "{\"m_saveIdx\":5,\"x\":" + std::string(5000, '[') + std::string(5000, ']') + "}"},
    };
    for (const Case& c : cases) {
        Baseline base;
        // Taken before the load, so the comparison below covers each value the writer puts out.
        // The shared count is checked apart from it, since it lives outside the record.
        const std::string before = base.save.toJsonStr();
        EXPECT_EQ(base.save.setfromJsonString(c.text), SaveData::Load::Rejected) << c.why;
        EXPECT_EQ(base.save.toJsonStr(), before) << c.why;
        // The texts and the baseline both have two mode-1 stages, so this holds the count to its
        // starting value.
        EXPECT_EQ(base.stages, 2) << c.why << ": stage count changed";
    }
}

// Bytes after the record, as a padded or twice-written file holds them, do
// not cost the record.
TEST(SaveData, BytesAfterTheRecordAreIgnored) {
    const std::string good = validText();
    // The tails are a stray brace, three NUL bytes (which are not JSON white space, so they count
    // as ignored bytes) and a whole second copy of the record. The first object must win each
    // time.
    for (const std::string& tail : {std::string("}"), std::string("\0\0\0", 3), good}) {
        SaveData save;
        ASSERT_EQ(save.setfromJsonString(good + tail), SaveData::Load::Applied);
        EXPECT_EQ(save.toJsonStr(), good);
    }
}

// One member damaged in an otherwise good save: that member reads as its
// default (an entry whose place cannot be read is left out) and every other
// value is still taken.
TEST(SaveData, ADamagedMemberTakesItsDefaultAndTheRestApplies) {
    Json::Value good;
    ASSERT_TRUE(parseJsonText(validText(), &good));
    // Kept outside the case table because the block cases cut pieces from it; their lambdas refer
    // to it while the loop runs.
    const std::string block = good["levelStageDataString"].asString();
    // The mode-1 stage records of a skipped block: the count stays at 1, and
    // stage 0 keeps its defaults.
    const auto noBlock = [](SaveData& e) {
        // The expected record was filled with two stages. Lowering its count to 1 keeps the second
        // one out of its text, matching a target that never had its count raised.
        e.setStageCountMode1(1);
        e.setSingleStageStarPoint(1, 0, 0, 0);
        e.setSingleStageScore(1, 0, 0, 0);
        e.setSingleStageLocked(1, 0, 0, 0);
        e.setSingleStagePlayCnt(1, 0, 0, 0);
        e.setSingleStageCleared(1, 0, 0, 0);
    };
    // Each case damages the parsed tree and applies the matching change to the expected record.
    // The targets start fresh, so an entry that is left out and one read as its default both end
    // at the default. App entry 9 is group 1, sub code 0, because group 0 fills entries 0 to 8.
    struct Case {
        const char* why;
        std::function<void(Json::Value&)> damage;
        std::function<void(SaveData&)> expect;  // the default the damaged member reads as
    } const cases[] = {
        {"name is a number", [](Json::Value& r) { r["m_savename"] = 5; },
         [](SaveData& e) { e.setSaveName("local"); }},
        {"level beyond 32 bits", [](Json::Value& r) { r["m_level"] = Json::Int64{5000000000}; },
         [](SaveData& e) { e.setLevel(0); }},
        {"wins are fractional", [](Json::Value& r) { r["m_win"] = 9.5; },
         [](SaveData& e) { e.setWin(0); }},
        {"gold is huge", [](Json::Value& r) { r["gold"] = 1e300; },
         [](SaveData& e) { e.setGold(0); }},
        {"flag is text", [](Json::Value& r) { r["dygetend"] = "yes"; },
         [](SaveData& e) { e.setDayGetend(false); }},
        {"log-in time is null", [](Json::Value& r) { r["logtime"] = Json::Value(); },
         [](SaveData& e) { e.setLoginTime(0); }},
        {"quest list is an object",
         [](Json::Value& r) { r["questidxlist"] = Json::Value(Json::objectValue); },
         [](SaveData& e) {
             // Losing the whole list leaves all three quest values at a fresh record's 0.
             for (int mode = 0; mode < 3; ++mode) e.setQuestIndex(mode, 0, 0);
         }},
        {"quest entry's mode is text", [](Json::Value& r) { r["questidxlist"][1]["mode"] = "1"; },
         [](SaveData& e) { e.setQuestIndex(1, 0, 0); }},
        {"stage entry's score is text",
         [](Json::Value& r) { r["levelStageDataList"][0]["c"] = "4500"; },
         [](SaveData& e) { e.setSingleStageScore(2, 0, 0, 0); }},
        {"app entry is a number",
         [](Json::Value& r) {
             // Puts a bare number in front of the 46 good entries. It must be skipped without
             // shifting or losing the others, so nothing is expected to change.
             Json::Value list(Json::arrayValue);
             list.append(5);
             for (const Json::Value& entry : r["appdatalist"]) list.append(entry);
             r["appdatalist"] = list;
         },
         [](SaveData&) {}},
        {"app value is text", [](Json::Value& r) { r["appdatalist"][0]["v"] = "11"; },
         [](SaveData& e) { e.setAppDataInt(0, 0, 0); }},
        {"app entry's group is a flag", [](Json::Value& r) { r["appdatalist"][9]["m"] = true; },
         [](SaveData& e) { e.setAppDataInt(1, 0, 0); }},
        {"stage block is a number", [](Json::Value& r) { r["levelStageDataString"] = 12; },
         noBlock},
        {"stage block size lies",
         [&](Json::Value& r) {
             // Digits 8 to 15 are the size. Two stages take 8 + 2 * 9 = 26 bytes, 0x1a, so a size
             // of 0x12, or 18, contradicts both the count and the real length.
             r["levelStageDataString"] = block.substr(0, 8) + "00000012" + block.substr(16);
         },
         noBlock},
        {"stage block bad digits",
         [&](Json::Value& r) { r["levelStageDataString"] = "zz" + block.substr(2); }, noBlock},
        {"stage block huge count",
         [&](Json::Value& r) { r["levelStageDataString"] = "7fffffff7ffffff7" + block.substr(16); },
         noBlock},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so the damage does not add up from one case to the next.
        Json::Value root = good;
        c.damage(root);
        int expectedStages = 2;
        SaveData expected(&expectedStages);
        fillEveryValue(expected);
        c.expect(expected);

        // Starts at 1 rather than 2, so the final count shows whether the block was applied: 2
        // when it was, 1 when it was skipped.
        int stages = 1;
        SaveData target(&stages);
        ASSERT_EQ(target.setfromJsonString(styledJson(root)), SaveData::Load::Applied) << c.why;
        EXPECT_EQ(target.toJsonStr(), expected.toJsonStr()) << c.why;
        EXPECT_EQ(stages, expectedStages) << c.why;
    }
}

// Seeded random damage to a valid text: whatever the mutation, the parser
// either takes a well-formed record or leaves the old one untouched.
TEST(SaveData, RandomlyDamagedTextsNeverCorruptTheRecord) {
    const std::string good = validText();
    // Pieces that upset structure, numbers or encoding: brackets, a number too large for a double,
    // one beyond 64 bits, a fraction where whole numbers belong, an escaped NUL and a byte that is
    // not valid UTF-8.
    const std::string tokens[] = {"{",
                                  "}",
                                  "[",
                                  "]",
                                  ",",
                                  ":",
                                  "\"",
                                  "-",
                                  "1e999",
                                  "null",
                                  "true",
                                  "\\u0000",
                                  "99999999999999999999",
                                  "0.5",
                                  "\xff"};
    // The fixed seed gives the same damage on each run with the same standard library. The
    // distribution's results may differ between libraries, so a failure prints the text itself.
    std::mt19937 random(20261223);
    auto pick = [&](std::size_t n) {
        // Both ends are included, hence n - 1, and n must be at least 1. The edit loop below stops
        // once the text is empty for that reason.
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    int applied = 0;
    const janggi::log::Level level = janggi::log::level();
    janggi::log::setLevel(janggi::log::Level::Error);  // one warning per rejected text otherwise
    for (int round = 0; round < 800; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(pick(4));
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = pick(text.size());
            switch (pick(5)) {
                case 0:
                    text[at] = static_cast<char>(pick(256));
                    break;
                case 1:
                    // Removes 1 to 8 characters; near the end erase stops at the last one.
                    text.erase(at, 1 + pick(8));
                    break;
                case 2:
                    text.insert(at, tokens[pick(std::size(tokens))]);
                    break;
                case 3:
                    // Cuts the text off at a random place; a cut at 0 leaves it empty and ends the
                    // edits for this round.
                    text.resize(at);
                    break;
                default:
                    // Swap a digit for another: keeps the text well-formed most of the time.
                    if (text[at] >= '0' && text[at] <= '9')
                        text[at] = static_cast<char>('0' + pick(10));
                    break;
            }
        }
        // A new baseline each round keeps one accepted text from raising the counter that later
        // rounds must beat.
        Baseline base;
        const std::string before = base.save.toJsonStr();
        const SaveData::Load result = base.save.setfromJsonString(text);
        if (result == SaveData::Load::Applied) {
            ++applied;
            // A record that was taken writes out and reads back as itself.
            SaveData again;
            // The record was taken over a baseline counter of 0, so its own counter is now above 0
            // and a fresh record must accept the written text.
            ASSERT_EQ(again.setfromJsonString(base.save.toJsonStr()), SaveData::Load::Applied)
                << text;
        } else {
            // Covers Rejected and NotNewer alike: damage may also lower the counter, and both
            // results promise an untouched record.
            ASSERT_EQ(base.save.toJsonStr(), before) << text;
            ASSERT_EQ(base.stages, 2);
        }
    }
    janggi::log::setLevel(level);
    // Without a single accepted text, the branch that checks taken records would never have run
    // and the test would pass without proving it.
    EXPECT_GT(applied, 0) << "the mutator should leave some texts well-formed";
}

// [SECTION] Accessors

TEST(SaveData, StageTotalsFollowTheLayout) {
    int stages = 3;
    SaveData save(&stages);
    // Scores of 100, 200 and 300 add up to 600, stars of 1, 2 and 3 to 6, and the three cleared
    // flags to 3.
    for (int s = 0; s < 3; ++s) {
        save.setSingleStageScore(1, 0, s, 100 * (s + 1));
        save.setSingleStageStarPoint(1, 0, s, s + 1);
        save.setSingleStageCleared(1, 0, s, 1);
    }
    save.setSingleStageScore(1, 0, 3, 999);  // beyond the stage count: not summed
    save.setSingleStageScore(2, 0, 0, 50);
    EXPECT_EQ(save.getSingleStageScoreLevelTotalPoint(1, 0), 600);
    EXPECT_EQ(save.getSingleStageScoreAllTotalPoint(1), 600);
    EXPECT_EQ(save.getSingleStageStarLevelTotalPoint(1, 0), 6);
    EXPECT_EQ(save.getSingleStageStarAllTotalPoint(1), 6);
    EXPECT_EQ(save.getSingleStageClearedLevelTotal(1, 0), 3);
    EXPECT_EQ(save.getSingleStageClearedAllTotal(1), 3);
    EXPECT_EQ(save.getSingleStageScoreAllTotalPoint(2), 50);
    // Mode 0 is valid but has no stages; modes 3 and -1 and level 1 below are outside the layout.
    // They all total 0.
    EXPECT_EQ(save.getSingleStageScoreAllTotalPoint(0), 0);
    EXPECT_EQ(save.getSingleStageScoreAllTotalPoint(3), 0);
    EXPECT_EQ(save.getSingleStageScoreAllTotalPoint(-1), 0);
    EXPECT_EQ(save.getSingleStageScoreLevelTotalPoint(1, 1), 0);
    // Two stages at INT_MAX and the third's 300 would overflow an int, so the total has to stop at
    // INT_MAX instead of wrapping.
    save.setSingleStageScore(1, 0, 0, INT_MAX);
    save.setSingleStageScore(1, 0, 1, INT_MAX);
    EXPECT_EQ(save.getSingleStageScoreLevelTotalPoint(1, 0), INT_MAX) << "sums saturate";
}

TEST(SaveData, AppFloatsAreHundredths) {
    SaveData save;
    // Conversion cuts toward zero: 0.019 becomes 1.9 and is stored as 1, and -0.5 becomes -50. The
    // two huge values are clamped to the ends of the int range.
    struct Case {
        float in;
        int stored;
    } const cases[] = {{1.0f, 100}, {2.5f, 250},      {-0.5f, -50},
                       {0.019f, 1}, {1e30f, INT_MAX}, {-1e30f, INT_MIN}};
    for (const Case& c : cases) {
        save.setAppDataFloat(1, 2, c.in);
        EXPECT_EQ(save.getAppDataInt(1, 2), c.stored) << c.in;
    }
    // Stored as 250 and divided back to 2.5, which a float holds exactly.
    save.setAppDataFloat(1, 2, 2.5f);
    EXPECT_FLOAT_EQ(save.getAppDataFloat(1, 2), 2.5f);
}

TEST(SaveData, DefaultsOfAFreshRecord) {
    // Built without a shared count, so it uses its own, which starts at 1; the stageCount(1, 0)
    // check below relies on that.
    SaveData save;
    EXPECT_EQ(save.getSaveName(), "local");
    EXPECT_FALSE(save.getSaveSvrNameOn());
    EXPECT_EQ(save.getSaveIdx(), 0);
    EXPECT_EQ(save.getGold(), 0);
    EXPECT_EQ(save.getUpgradeState(3), 0);
    // Upgrade values are not part of the JSON text, so the round-trip tests do not reach them and
    // they are checked here.
    save.setUpgradeEndTime(3, 77);
    EXPECT_EQ(save.getUpgradeEndTime(3), 77);
    EXPECT_EQ(save.stageCount(0, 0), 0);
    EXPECT_EQ(save.stageCount(1, 0), 1);
    EXPECT_EQ(save.stageCount(2, 0), 1);
    EXPECT_EQ(save.stageCount(3, 0), 0);
    EXPECT_EQ(save.stageCount(1, 1), 0);
}

}  // namespace
