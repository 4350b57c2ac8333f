/*
 * Checks the slot directory through its public calls: how numbers are scaled in the store, what
 * survives a trip through JSON text, and how damaged or out-of-range input is handled. Where the
 * stored text or the number of variables matters, the tests look into the store through vars();
 * elsewhere they use the getters or compare whole JSON texts. Each test builds its own objects, so
 * their order does not matter.
 */
#include "persistence/SaveInfoData.h"

#include <gtest/gtest.h>

#include <string>

#include "base/JsonText.h"

namespace {

TEST(SaveInfoData, ValuesAreStoredAsHundredths) {
    SaveInfoData info;
    info.setAppDataInt(0, 0, 1.0f);
    EXPECT_EQ(info.vars().GetVar("SVIFODT_MAINCD0SUBCD0"), "100");
    EXPECT_FLOAT_EQ(info.getAppDataInt(0, 0), 1.0f);
    info.setAppDataFloat(2, 5, 2.5f);
    EXPECT_EQ(info.vars().GetVar("SVIFODT_MAINCD2SUBCD5"), "250");
    EXPECT_FLOAT_EQ(info.getAppDataFloat(2, 5), 2.5f);
}

TEST(SaveInfoData, RoundTripOfSlotsAndCounters) {
    SaveInfoData info;
    info.setAppDataInt(0, 0, 3);
    info.setAppDataInt(0, 1, 2);
    info.setAppDataInt(3, 27, 14);
    info.setUserIndexName(0, "local");
    info.setUserIndexName(1, "player one");
    info.setUserIndexName(2, "\xed\x95\x9c");
    const std::string text = info.toJsonStr();

    Json::Value root;
    ASSERT_TRUE(parseJsonText(text, &root));
    // The list carries every app value, set or not: 2 + 1 + 28 + 28 = 59, although only three were
    // set here.
    EXPECT_EQ(root["appdatacnt"].asInt(), 59);
    EXPECT_EQ(root["appdatalist"].size(), 59u);
    EXPECT_EQ(root["saveidcnt"].asInt(), 3);
    EXPECT_EQ(root["saveidnamelist"][1]["uname"].asString(), "player one");
    EXPECT_LT(text.find("\"appdatacnt\""), text.find("\"saveidnamelist\""));

    SaveInfoData back;
    ASSERT_TRUE(back.setfromJsonString(text));
    EXPECT_EQ(back.toJsonStr(), text);
    EXPECT_EQ(back.getUserName(2), "\xed\x95\x9c");
    // Slot 7 was never set and lies beyond the count, so this is the getter's fallback and not a
    // name read from the text.
    EXPECT_EQ(back.getUserName(7), "local");
    EXPECT_EQ(back.slotCount(), 3);
}

TEST(SaveInfoData, ValuesAreReadAsWholeNumbers) {
    SaveInfoData info;
    ASSERT_TRUE(info.setfromJsonString(
        R"({"appdatalist":[{"maincode":2,"subcode":1,"value":2.75},{"maincode":9,"subcode":0,"value":1}],
            "saveidnamelist":[{"uid":1},{"uid":-1,"uname":"x"},{"uid":100000,"uname":"y"}]})"));
    EXPECT_FLOAT_EQ(info.getAppDataInt(2, 1), 2.0f);
    EXPECT_FLOAT_EQ(info.getAppDataInt(9, 0), 0.0f) << "outside the groups: not taken";
    EXPECT_EQ(info.getUserName(1), "local");
    // The two variables are app value (2, 1) and the name of slot 1. The entries for main code 9,
    // slot -1 and slot 100000 never reached the store.
    EXPECT_EQ(info.vars().size(), 2u);
}

TEST(SaveInfoData, TextsThatAreNotObjectsChangeNothing) {
    // In the last text the stray characters come before the object, which fails the parse;
    // trailing ones are accepted, as the next test shows.
    for (const char* text : {"", "not json", "[]", "7", R"(x {"saveidcnt":1})"}) {
        SaveInfoData info;
        info.setAppDataInt(0, 0, 1);
        info.setUserIndexName(0, "keep");
        const std::string before = info.toJsonStr();
        EXPECT_FALSE(info.setfromJsonString(text)) << text;
        EXPECT_EQ(info.toJsonStr(), before) << text;
    }
}

// A damaged member reads as its default, an entry whose place cannot be read
// is left out, and everything else in the text applies.
TEST(SaveInfoData, ADamagedMemberTakesItsDefaultAndTheRestApplies) {
    struct Case {
        const char* text;
        float slots;        // app value (0, 0) afterwards; it starts at 1
        const char* slot0;  // user name of slot 0; it starts as "keep"
    } const cases[] = {
        {R"({"appdatalist":5,"saveidnamelist":[{"uid":0,"uname":"new"}]})", 1.0f, "new"},
        {R"({"appdatalist":[{"maincode":"0","subcode":0,"value":3},{"maincode":0,"subcode":1,"value":2}]})",
         1.0f, "keep"},
        {R"({"appdatalist":[{"maincode":0,"subcode":0,"value":1e300}]})", 0.0f, "keep"},
        {R"({"appdatalist":[{"maincode":0,"subcode":0,"value":"2"}]})", 0.0f, "keep"},
        {R"({"appdatalist":[{"maincode":0,"subcode":0,"value":4}],"saveidnamelist":[{"uid":0,"uname":7}]})",
         4.0f, "local"},
        {R"({"appdatalist":[{"maincode":0,"subcode":0,"value":2}],"saveidnamelist":[3,{"uid":"0","uname":"x"}]})",
         2.0f, "keep"},
        {R"({"appdatalist":[{"maincode":0,"subcode":0,"value":3}]} and more)", 3.0f, "keep"},
    };
    // Starting from values that are not defaults separates a member that took its default (0 or
    // "local") from one that was left untouched (1 or "keep").
    for (const Case& c : cases) {
        SaveInfoData info;
        info.setAppDataInt(0, 0, 1);
        info.setUserIndexName(0, "keep");
        EXPECT_TRUE(info.setfromJsonString(c.text)) << c.text;
        EXPECT_FLOAT_EQ(info.getAppDataInt(0, 0), c.slots) << c.text;
        EXPECT_EQ(info.getUserName(0), c.slot0) << c.text;
    }
}

TEST(SaveInfoData, SlotCountIsBounded) {
    SaveInfoData info;
    // 1e7 scales to 1000000000, which still fits an int, so the bound comes from slotCount and not
    // from the store.
    info.setAppDataInt(0, 0, 1e7f);
    EXPECT_EQ(info.slotCount(), SaveInfoData::kMaxSlots);
    info.setAppDataInt(0, 0, -4);
    EXPECT_EQ(info.slotCount(), 0);
}

}  // namespace
