/*
 * Feeds the flow the texts a session would deliver, then checks the commands recorded by the
 * services double, the state kept by a fake view and the two players' records. Nothing waits on a
 * real clock: time passes only through update(dt), so each delay is probed with chosen steps just
 * short of it or just past it. The fixture owns the whole set-up, and its meet() brings a search
 * to the point where the handshake has begun. From there the order of acknowledgement, record,
 * report and time step is what distinguishes one case from the next.
 */
#include "menu/MatchingFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/JsonText.h"
#include "online/RecordingGameServices.h"

namespace {

using janggi::online::RecordingGameServices;

// Keeps the last state of each switch and counts the rest. Touch begins enabled, so an expectation
// of true proves something only after a step that turned it off, such as an accepted record.
struct FakeView : menu::MatchingView {
    bool panel = false, cancel = false, reel = false, touch = true;
    int flagRefreshes = 0, starts = 0;
    std::vector<std::string> notices;
    void showPanel() override { panel = true; }
    void hidePanel() override { panel = false; }
    void setCancelVisible(bool v) override { cancel = v; }
    void setReelVisible(bool v) override { reel = v; }
    void refreshFlags() override { ++flagRefreshes; }
    void setMenuTouch(bool e) override { touch = e; }
    void showNotice(const std::string& key) override { notices.push_back(key); }
    // The prefix lets both kinds of notice share one list, so a comparison checks kind, text and
    // number together.
    void showErrorNotice(const std::string& text) override { notices.push_back("error:" + text); }
    void startOnlineGame() override { ++starts; }
};

std::string report(const char* code) { return std::string("{\"setdatacom\":\"") + code + "\"}"; }

// The default country is upper case on purpose: an accepted record must leave "kr" in the
// opponent's data. Wins and losses are fixed at 7 and 2.
std::string record(int ver, int lv = 4, const char* country = "KR") {
    return "{\"cmd\":\"sendsavedata\",\"lv\":" + std::to_string(lv) +
           ",\"win\":7,\"lose\":2,\"ver\":" + std::to_string(ver) + ",\"country\":\"" + country +
           "\"}";
}

const char* kMyData = R"({"cmd":"sendmydata","realname":"user1","name":"opponent","parid":"x"})";
const char* kAck = R"({"cmd":"sendsavedata_a"})";

// The texts the flow sent to the opponent ("sndmsg"), by their "cmd".
std::vector<std::string> sentTexts(const RecordingGameServices& services) {
    std::vector<std::string> cmds;
    for (const Json::Value& c : services.commandsNamed("sndmsg")) {
        Json::Value m;
        // The message is JSON text inside a JSON command, so it needs a second parse. One that
        // does not parse is left out of the list and so out of the counts.
        if (parseJsonText(c["rmsg"].asString(), &m)) cmds.push_back(m["cmd"].asString());
    }
    return cmds;
}

class MatchingFlowTest : public ::testing::Test {
  protected:
    MatchingFlowTest() {
        me.level = 5;
        me.wins = 3;
        me.losses = 1;
        me.country = "kr";
        // Left-overs of an earlier opponent, there so that a test can see start() clear them.
        opp.name = "stale";
        opp.country = "jp";
    }
    // Searching, connected, the opponent's identity received.
    void meet() {
        // The order matters: a search, then the connection, then the identity, which makes the
        // flow send its own record at once.
        flow.start(12);
        flow.onSetData(report("conserver"));
        flow.onMessage(kMyData);
    }
    // The flow holds references to the four objects above it, so it has to stay the last member:
    // built after them and destroyed before them.
    RecordingGameServices services;
    FakeView view;
    PlayerDataInfo me, opp;
    menu::MatchingFlow flow{services, view, me, opp};
};

TEST(MatchingFlowLimits, RandomJoinsByHour) {
    // Hours 0 and 1 give 3, hours 2 to 7 give 5, hours 8 to 10 give 3 and the rest of the day
    // gives 2.
    const int expected[24] = {3, 3, 5, 5, 5, 5, 5, 5, 3, 3, 3, 2,
                              2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    for (int hour = 0; hour < 24; ++hour) {
        EXPECT_EQ(menu::MatchingFlow::randomJoinLimit(hour), expected[hour]) << hour;
    }
}

TEST(MatchingFlowLimits, FlagCodeOnlyTwoLetters) {
    EXPECT_EQ(menu::MatchingFlow::flagCode("KR"), "kr");
    EXPECT_EQ(menu::MatchingFlow::flagCode("jp"), "jp");
    // Length alone is not enough: "k/" and the two control characters have two characters each and
    // must still be refused.
    for (const char* bad : {"none", "", "k", "../", "k/", "kr.webp", "\x01\x02"}) {
        EXPECT_EQ(menu::MatchingFlow::flagCode(bad), "none") << bad;
    }
}

TEST_F(MatchingFlowTest, StartOpensPanelAndAsksForAMatchAtMyGrade) {
    // Hour 4 has a limit of 5 and the fixture's grade is 5, hence the same number in both fields
    // below.
    flow.start(4);
    EXPECT_TRUE(view.panel);
    EXPECT_TRUE(view.reel);
    EXPECT_FALSE(view.cancel);
    EXPECT_TRUE(opp.name.empty());
    EXPECT_TRUE(opp.country.empty());
    const auto starts = services.commandsNamed("startmatch");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["value"].asInt(), 5);
    EXPECT_EQ(starts[0]["subvalue"].asInt(), 5);
}

TEST_F(MatchingFlowTest, BackKeyBeforeConnectedKeepsPanelAfterwardsCancels) {
    flow.start(12);
    EXPECT_TRUE(flow.onBackKey());
    EXPECT_TRUE(view.panel);
    EXPECT_TRUE(services.commandsNamed("leavematch").empty());

    flow.onSetData(report("conserver"));
    EXPECT_TRUE(view.cancel);
    EXPECT_TRUE(flow.onBackKey());
    EXPECT_FALSE(view.panel);
    EXPECT_EQ(services.commandsNamed("leavematch").size(), 1u);
    EXPECT_FALSE(flow.onBackKey());  // panel gone: the menu's own back key
}

TEST_F(MatchingFlowTest, HandshakeStartsOnceOneAndAHalfSecondsAfterBothRecords) {
    meet();
    EXPECT_FALSE(view.reel);
    EXPECT_EQ(sentTexts(services), std::vector<std::string>{"sendsavedata"});
    // Repeated every 0.5 s until acknowledged.
    flow.update(0.5f);
    flow.update(0.5f);
    // One record sent on meeting plus one for each half second makes three.
    EXPECT_EQ(sentTexts(services).size(), 3u);
    flow.onMessage(kAck);
    flow.update(0.5f);
    EXPECT_EQ(sentTexts(services).size(), 3u);
    EXPECT_FALSE(flow.startScheduled());

    flow.onMessage(record(1));
    EXPECT_FALSE(view.touch);
    EXPECT_FALSE(view.cancel);
    EXPECT_EQ(opp.level, 4);
    EXPECT_EQ(opp.wins, 7);
    EXPECT_EQ(opp.losses, 2);
    EXPECT_EQ(opp.country, "kr");
    EXPECT_EQ(sentTexts(services).back(), "sendsavedata_a");
    ASSERT_TRUE(flow.startScheduled());
    // Cancel does nothing once accepted.
    flow.cancel();
    EXPECT_TRUE(services.commandsNamed("leavematch").empty());
    // 1.4 s is short of the 1.5 s delay and the next 0.11 s brings it to 1.51 s, a margin that
    // keeps float rounding from deciding the result.
    flow.update(1.4f);
    EXPECT_EQ(view.starts, 0);
    flow.update(0.11f);
    EXPECT_EQ(view.starts, 1);
    EXPECT_EQ(services.commandsNamed("gamestart").size(), 1u);
    // A late repetition of the opponent's record starts nothing more.
    flow.onMessage(record(1));
    flow.update(2.0f);
    EXPECT_EQ(view.starts, 1);
}

TEST_F(MatchingFlowTest, RecordBeforeAckWaitsForTheAck) {
    meet();
    flow.onMessage(record(1));
    // Longer than the start delay but within the 10 s limit, so only the missing acknowledgement
    // can hold the start back.
    flow.update(3.0f);
    EXPECT_EQ(view.starts, 0);
    flow.onMessage(kAck);
    // The delay runs from the later of the two events; the 3 s already waited do not count towards
    // it.
    flow.update(1.5f);
    EXPECT_EQ(view.starts, 1);
}

TEST_F(MatchingFlowTest, AckBeforeAnyRecordOnlyStopsTheRepetition) {
    meet();
    flow.onMessage(kAck);
    EXPECT_FALSE(flow.resending());
    flow.update(5.0f);
    EXPECT_EQ(view.starts, 0);
    EXPECT_TRUE(view.touch);
}

TEST_F(MatchingFlowTest, RecordVersions) {
    meet();
    flow.onMessage(kAck);
    flow.onMessage(record(0));
    flow.update(2.0f);
    EXPECT_EQ(view.starts, 0);  // ignored: the handshake does not complete
    EXPECT_TRUE(view.touch);

    // A lower version is passed over and the search goes on, while a higher one ends it with a
    // notice.
    flow.onMessage(record(2));
    EXPECT_EQ(services.commandsNamed("leavematch").size(), 1u);
    EXPECT_FALSE(view.panel);
    EXPECT_TRUE(view.touch);
    EXPECT_EQ(view.notices, std::vector<std::string>{"gameprotocolversionerror"});
}

TEST_F(MatchingFlowTest, HostileRecordIsKeptInRange) {
    meet();
    flow.onMessage(
        R"({"cmd":"sendsavedata","lv":99,"win":-5,"lose":"many","ver":1,"country":"../../x"})");
    // The grade is held to 0..17, so 99 becomes 17 and the -3 below becomes 0. A negative count
    // and a text in place of a number both become 0.
    EXPECT_EQ(opp.level, 17);
    EXPECT_EQ(opp.wins, 0);
    EXPECT_EQ(opp.losses, 0);
    EXPECT_EQ(opp.country, "none");
    flow.onMessage(R"({"cmd":"sendsavedata","lv":-3,"ver":1})");
    // The second record came after the acceptance: it is read again.
    EXPECT_EQ(opp.level, 0);
}

TEST_F(MatchingFlowTest, OversizedNameIsCutAndGarbageIgnored) {
    flow.start(12);
    flow.onMessage("{\"cmd\":\"sendmydata\",\"name\":\"" + std::string(5000, 'x') + "\"}");
    EXPECT_EQ(opp.name.size(), menu::MatchingFlow::kMaxNameLength);
    // Covers empty text, no JSON, an array, a command of the wrong type, a cut-off object and a
    // fractional version. Had the last been accepted, touch would be off.
    for (const char* garbage : {"", "not json", "[1,2]", "{\"cmd\":5}", "{\"cmd\":\"sendsavedata\"",
                                "{\"cmd\":\"sendsavedata\",\"ver\":1.5}"}) {
        flow.onMessage(garbage);
        flow.onSetData(garbage);
    }
    EXPECT_TRUE(view.panel);
    EXPECT_TRUE(view.touch);
}

TEST_F(MatchingFlowTest, SearchEndsWithTheNoticeThePlayerSees) {
    struct Case {
        const char* report;
        const char* notice;
    };
    // Both rounds use the same flow, so the second also shows that a search can begin again after
    // one was ended.
    for (const Case c : {Case{"oppout", "oppout"}, Case{"disconroom", "roomdisconnected"}}) {
        view.notices.clear();
        meet();
        flow.onMessage(record(1));
        flow.onSetData(report(c.report));
        EXPECT_FALSE(view.panel) << c.report;
        EXPECT_TRUE(view.touch) << c.report;
        EXPECT_EQ(view.notices, std::vector<std::string>{c.notice});
        // If the accepted record survived the end of the search, this acknowledgement would
        // complete the pair and start a game.
        flow.onMessage(kAck);
        flow.update(3.0f);
        EXPECT_EQ(view.starts, 0) << c.report;
    }
    // With the panel closed the same reports say nothing.
    view.notices.clear();
    flow.onSetData(report("disconroom"));
    EXPECT_TRUE(view.notices.empty());
}

TEST_F(MatchingFlowTest, GameServicesErrorLeavesAndShowsTheText) {
    meet();
    flow.onError("no network");
    EXPECT_EQ(services.commandsNamed("leavematch").size(), 1u);
    EXPECT_FALSE(view.panel);
    EXPECT_EQ(view.notices, std::vector<std::string>{"error:\n[no network]"});
    flow.update(1.0f);
    EXPECT_EQ(sentTexts(services).size(), 1u);  // the repetition stopped
}

TEST_F(MatchingFlowTest, AnOpponentThatNeverAcknowledgesEndsTheSearchWithItsNotice) {
    meet();
    flow.onMessage(record(1));
    EXPECT_FALSE(view.touch);
    // Its own record is through, ours is never acknowledged.
    for (int i = 0; i < 99; ++i) flow.update(0.1f);
    EXPECT_TRUE(view.panel);
    EXPECT_TRUE(services.commandsNamed("leavematch").empty());
    flow.update(0.11f);
    EXPECT_FALSE(view.panel);
    EXPECT_TRUE(view.touch);
    EXPECT_EQ(services.commandsNamed("leavematch").size(), 1u);
    EXPECT_EQ(view.notices, std::vector<std::string>{"roomdisconnected"});
    const std::size_t sent = sentTexts(services).size();
    flow.update(2.0f);
    EXPECT_EQ(sentTexts(services).size(), sent) << "the repetition stopped";
    // A late acknowledgement starts nothing.
    flow.onMessage(kAck);
    flow.update(2.0f);
    EXPECT_EQ(view.starts, 0);
}

TEST_F(MatchingFlowTest, AHandshakeThatCompletesLateInItsTimeStillStarts) {
    meet();
    flow.onMessage(record(1));
    flow.update(9.0f);
    flow.onMessage(kAck);
    // The start is due at 10.5 s, beyond the 10 s limit, so the limit must stop counting once both
    // records are through.
    flow.update(1.0f);
    flow.update(0.6f);
    EXPECT_EQ(view.starts, 1);
    EXPECT_TRUE(view.notices.empty());
}

TEST_F(MatchingFlowTest, CancelStopsTheRepetitionAndLeaves) {
    meet();
    flow.cancel();
    EXPECT_FALSE(view.panel);
    EXPECT_EQ(services.commandsNamed("leavematch").size(), 1u);
    flow.update(2.0f);
    EXPECT_EQ(sentTexts(services).size(), 1u);
    // A new search starts clean.
    flow.start(12);
    EXPECT_TRUE(view.panel);
    EXPECT_FALSE(view.cancel);
    EXPECT_FALSE(flow.accepted());
}

}  // namespace
