// The command function: session commands in any letter case, host commands
// through the host bridge with their replies parsed, and the commands that
// need nothing.
#include "online/PlayGameServices.h"

#include <gtest/gtest.h>

#include "host/RecordingHost.h"
#include "online/OnlineMatchLink.h"
#include "online/SessionTestFixture.h"

namespace janggi::online {
namespace {

using namespace janggi::online::testing;

// Uses EXPECT because ASSERT needs a function that returns void; after a parse failure the test
// goes on with whatever `value` holds.
Json::Value command(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(parseJsonText(text, &value)) << text;
    return value;
}

// Gives each test one player with its own session manager, the command function on top of that
// manager, and a recording host in place of the real one. `host` is declared before `scoped` so
// that it is destroyed after it.
class CommandFunctionTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        side = &addSide("5e0c7a42-93b1-4d6e-8c20-1f7b3a9d6e58");
        services = std::make_unique<PlayGameServices>(*side->manager, "janggi-test");
    }
    // Replaces the whole set of host answers; those not named here return to their defaults.
    void answer(std::string reply) {
        host::RecordingHost::Answers answers;
        answers.gameMessageReply = std::move(reply);
        host.setAnswers(answers);
    }

    host::RecordingHost host;
    host::ScopedHost scoped{host};
    Side* side = nullptr;
    std::unique_ptr<PlayGameServices> services;
};

TEST_F(CommandFunctionTest, CapitalisedStartMatchStartsTheSearch) {
    const Json::Value reply =
        services->vkPlayGameMessage(command(R"({"cmd":"StartMatch","value":6,"subvalue":2})"));
    EXPECT_TRUE(isSuccessReply(reply));
    EXPECT_EQ(side->manager->getState(), 1);
    ASSERT_TRUE(eventually([&] { return side->hasReport("setmy"); }));
    // With two joins allowed, the first asks for grade 6 exactly and the second, after one failed
    // join, for 6 - 1 = 5 to 6 + 1 = 7. The whole list is compared, so a third join would fail the
    // test.
    EXPECT_EQ(watch.joinFilters(), (std::vector<std::string>{"C0 == 6 ", "C0 >= 5  AND C0 <= 7 "}));
    EXPECT_TRUE(host.calls().empty()) << "session commands never reach the host";

    EXPECT_TRUE(isSuccessReply(services->vkPlayGameMessage(command(R"({"cmd":"LEAVEMATCH"})"))));
    ASSERT_TRUE(eventually([&] { return side->hasReport("disconroom"); }));
}

TEST_F(CommandFunctionTest, StartMatchWithoutMembersSearchesGradeZeroThreeTimes) {
    services->vkPlayGameMessage(command(R"({"cmd":"startmatch","value":"high"})"));
    ASSERT_TRUE(eventually([&] { return side->hasReport("setmy"); }));
    // "high" is not a whole number, so the grade is 0, and the missing "subvalue" allows three
    // joins. One below grade 0 does not exist, so the bands start at 0 and reach up to twice the
    // failed joins: 2, then 4.
    EXPECT_EQ(watch.joinFilters(), (std::vector<std::string>{"C0 == 0 ", "C0 >= 0  AND C0 <= 2 ",
                                                             "C0 >= 0  AND C0 <= 4 "}));
}

TEST_F(CommandFunctionTest, SndMsgSendsTheTextBytesToTheRoom) {
    Side& other = addSide("0f9d2c11-7a3e-4b5f-9c61-2e8d4a7b1c03");
    services->vkPlayGameMessage(command(R"({"cmd":"startmatch","value":2,"subvalue":1})"));
    ASSERT_TRUE(eventually([&] { return side->hasReport("setmy"); }));
    // The second player starts only after the first has reported "setmy", and searches the same
    // grade 2, so that it finds the first one's room instead of both opening their own.
    other.manager->connectPhotonSvr("janggi-test", "1.0.1", 2, 1);
    ASSERT_TRUE(eventually([&] { return side->messages().size() == 1; }));

    const std::string text = "{\"cmd\":\"sendsavedata\",\"lv\":3,\"ver\":1}";
    Json::Value sndmsg(Json::objectValue);
    sndmsg["cmd"] = "sndmsg";
    sndmsg["rmsg"] = text;
    EXPECT_TRUE(isSuccessReply(services->vkPlayGameMessage(sndmsg)));
    sndmsg["cmd"] = "SndMsgUn";
    sndmsg["rmsg"] = "second";
    EXPECT_TRUE(isSuccessReply(services->vkPlayGameMessage(sndmsg)));
    // 40000 bytes are above the limit of 32767, so nothing is sent and the message counts awaited
    // below leave this text out.
    sndmsg["rmsg"] = std::string(40000, 'x');
    EXPECT_TRUE(isSuccessReply(services->vkPlayGameMessage(sndmsg))) << "dropped, not cut";
    ASSERT_TRUE(eventually([&] { return other.messages().size() == 3; }));
    const auto received = other.messages();
    // Index 0 is a message that arrived before the two texts, which is why they are expected at 1
    // and 2.
    EXPECT_EQ(received[1], text);
    EXPECT_EQ(received[2], "second");

    // The match controller's link: packets unchanged, commands through here.
    OnlineMatchLink link(*side->manager, *services);
    // Four tag letters followed by the numbers 100 and 2, each in four bytes with the highest
    // first.
    const std::uint8_t ready[] = {'m', 'b', 't', 'd', 0, 0, 0, 100, 0, 0, 0, 2};
    link.sendMultiByte(ready, sizeof ready);
    ASSERT_TRUE(eventually([&] { return other.messages().size() == 4; }));
    // The receiving side removes the tag and writes the other eight bytes as sixteen hex digits,
    // 100 being 64 in hex. The quotes in the searched text make sure that nothing stands before or
    // after those digits.
    EXPECT_NE(other.messages().back().find("\"0000006400000002\""), std::string::npos)
        << other.messages().back();
    PeerMessage rematch;
    rematch.cmd = "mg_rty";
    link.sendPeerMessage(rematch);
    ASSERT_TRUE(eventually([&] { return other.messages().size() == 5; }));
    EXPECT_NE(other.messages().back().find("mg_rty"), std::string::npos) << other.messages().back();
    // State 3 covers being in a room, so none of the sends has ended the session.
    EXPECT_EQ(side->manager->getState(), 3);
    link.leaveMatch();
    ASSERT_TRUE(eventually([&] { return other.hasReport("oppout"); }));
}

TEST_F(CommandFunctionTest, OtherCommandsGoToTheHostAndItsReplyIsParsed) {
    struct Case {
        const char* reply;
        const char* retCode;
    };
    // The first two replies are objects and pass through with the host's own code. The others are
    // no JSON at all, an empty text, valid JSON that is not an object, and an object with more
    // text behind it; each must become "50001".
    const Case cases[] = {
        {R"({"ret_code":"0"})", "0"},
        {R"({"ret_code":"1","extra":5})", "1"},
        {"not json", "50001"},
        {"", "50001"},
        {"[1,2]", "50001"},
        {"\"0\"", "50001"},
        {R"({"ret_code":"0"} and more)", "50001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        answer(c.reply);
        // Forgets the calls of the previous case, so that the count below is exactly one for each
        // reply.
        host.clear();
        const Json::Value cmd = command(R"({"cmd":"googlelogin"})");
        const Json::Value reply = services->vkPlayGameMessage(cmd);
        // Must stop the case here, because reading a member by name from a value that is not an
        // object is an error in JsonCpp.
        ASSERT_TRUE(reply.isObject());
        EXPECT_EQ(reply["ret_code"].asString(), c.retCode);
        ASSERT_EQ(host.callsNamed("vkPlayGameMessage").size(), 1u);
    }
    answer(R"({"ret_code":"0"})");
    host.clear();
    Json::Value unlock(Json::objectValue);
    unlock["cmd"] = "unlockachivement";
    unlock["value"] = "achievement_7_level9";
    unlock["subvalue"] = 9;
    services->vkPlayGameMessage(unlock);
    // The host must receive the command complete, with "value" and "subvalue", as the same styled
    // text.
    EXPECT_EQ(host.calls(),
              (std::vector<std::string>{"vkPlayGameMessage(" + styledJson(unlock) + ")"}));
}

TEST_F(CommandFunctionTest, AcknowledgementsNeedNothing) {
    // With this answer, a word wrongly passed to the host would come back as "50001" and fail the
    // success check.
    answer("not json");
    for (const char* cmd :
         {"gamestart", "GoogleInvite", "googleinviteview", "gcminviteedok", "googleinviteedok"}) {
        Json::Value c(Json::objectValue);
        c["cmd"] = cmd;
        EXPECT_TRUE(isSuccessReply(services->vkPlayGameMessage(c))) << cmd;
    }
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(side->manager->getState(), 0);
    // Not a command object: the host is asked and has no answer.
    EXPECT_EQ(services->vkPlayGameMessage(Json::Value(5))["ret_code"].asString(), "50001");
}

}  // namespace
}  // namespace janggi::online
