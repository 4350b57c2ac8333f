/*
 * Drives the services through JSON commands and checks replies, posted reports and what survives
 * in the folder. The fixture holds a temporary folder and a list of posted texts, and services
 * made in the same test share both, so building a second one stands for the next launch.
 */
#include "host/desktop/LocalGameServices.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

#include "base/JsonText.h"
#include "base/TempFolder.h"
#include "host/desktop/LocalFiles.h"

namespace janggi::desktop {
namespace {

using vkutils::TempFolder;

// A parse failure marks the test as failed but does not stop it, so callers go on with whatever
// value was read.
Json::Value parse(const std::string& text) {
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(text, value)) << text;
    return value;
}

std::string retCode(const std::string& reply) { return parse(reply)["ret_code"].asString(); }

class LocalGameServicesTest : public ::testing::Test {
  protected:
    // The poster keeps a pointer to the fixture, so the services must not outlive it.
    LocalGameServices make() {
        return LocalGameServices(folder.path(), "player",
                                 [this](std::string text) { posted.push_back(std::move(text)); });
    }
    TempFolder folder;
    std::vector<std::string> posted;
};

TEST_F(LocalGameServicesTest, SignInAndOutReplyAndReportLikeThePhone) {
    LocalGameServices services = make();
    // The mixed case shows that command names are matched after lower-casing.
    EXPECT_EQ(retCode(services.handle(R"({"cmd":"GoogleLogin"})")), "0");
    EXPECT_TRUE(services.signedIn());
    ASSERT_EQ(posted.size(), 1u);  // no cloud copy yet
    const Json::Value login = parse(posted[0]);
    EXPECT_EQ(login["cmd"].asString(), "googlelogin");
    EXPECT_EQ(login["ret_code"].asString(), "0");
    EXPECT_EQ(login["loginname"].asString(), "player");

    EXPECT_EQ(retCode(services.handle(R"({"cmd":"googlelogout"})")), "0");
    EXPECT_FALSE(services.signedIn());
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(parse(posted[1])["cmd"].asString(), "googlelogout");
}

TEST_F(LocalGameServicesTest, CloudCopyIsKeptAndOfferedBackAtSignIn) {
    const std::string save = R"({"m_saveIdx":7,"m_name":"local"})";
    Json::Value command(Json::objectValue);
    command["cmd"] = "changejavadata";
    command["value"] = save;
    {
        // The first object is gone before the next is made, so the save can only come back from
        // the file.
        LocalGameServices services = make();
        EXPECT_EQ(retCode(services.handle(compactJson(command))), "0");
    }
    LocalGameServices nextLaunch = make();
    nextLaunch.handle(R"({"cmd":"googlelogin"})");
    // Storing the save posts nothing; these two are the sign-in report and, after it, the cloud
    // copy.
    ASSERT_EQ(posted.size(), 2u);
    const Json::Value envelope = parse(posted[1]);
    EXPECT_EQ(envelope["cmd"].asString(), "onsetdata");
    EXPECT_EQ(envelope["ret_code"].asString(), "0");
    const Json::Value report = parse(envelope["rmsg"].asString());
    EXPECT_EQ(report["setdatacom"].asString(), "checksavedata");
    EXPECT_EQ(report["value"].asString(), save);
    EXPECT_EQ(report["loginname"].asString(), "player");
}

TEST_F(LocalGameServicesTest, AchievementsAndWinsPersist) {
    {
        LocalGameServices services = make();
        EXPECT_EQ(
            retCode(services.handle(
                R"({"cmd":"unlockachivement","value":"achievement_1_multiplay1","subvalue":1})")),
            "0");
        // The subvalue here is the text "9" and must be read as the number 9, as checked at the
        // end.
        EXPECT_EQ(
            retCode(services.handle(
                R"({"cmd":"unlockachivement","value":"achievement_7_level9","subvalue":"9"})")),
            "0");
        EXPECT_EQ(retCode(services.handle(R"({"cmd":"changeleaderboard_4","value":12})")), "0");
        EXPECT_EQ(retCode(services.handle(R"({"cmd":"changeleaderboard_4","value":3})")), "0");
    }
    LocalGameServices again = make();
    // State is loaded on the first command, so the getters below would still show nothing without
    // one.
    EXPECT_EQ(retCode(again.handle(R"({"cmd":"googleachivement"})")), "0");
    EXPECT_EQ(retCode(again.handle(R"({"cmd":"googleleaderboard"})")), "0");
    EXPECT_EQ(again.leaderboardWins(), 12);  // the best stays
    ASSERT_EQ(again.achievements().size(), 2u);
    EXPECT_EQ(again.achievements().at("achievement_7_level9"), 9);
}

TEST_F(LocalGameServicesTest, BadCommandsAreRefusedWithoutHarm) {
    LocalGameServices services = make();
    struct Case {
        const char* command;
        const char* reply;  // "" when the command is not JSON at all
    };
    // "50001" stands for an unknown command, "1" for a known command with an unusable value. The
    // path fails on its slashes, "-4" on its minus sign.
    const Case cases[] = {
        {"not json", ""},
        {"[1,2]", ""},
        {R"({"cmd":"nosuchcommand"})", "50001"},
        {R"({"cmd":7})", "50001"},
        {R"({"cmd":"unlockachivement","value":"../../etc/passwd"})", "1"},
        {R"({"cmd":"unlockachivement"})", "1"},
        {R"({"cmd":"changeleaderboard_4","value":"-4"})", "1"},
        {R"({"cmd":"changeleaderboard_4","value":{"a":1}})", "1"},
        {R"({"cmd":"changejavadata","value":"not a save"})", "1"},
        {R"({"cmd":"changejavadata"})", "1"},
    };
    for (const Case& c : cases) {
        const std::string reply = services.handle(c.command);
        // An empty reply is not JSON, so retCode would report a parse failure for it.
        if (c.reply[0] == '\0') {
            EXPECT_EQ(reply, "") << c.command;
        } else {
            EXPECT_EQ(retCode(reply), c.reply) << c.command;
        }
    }
    // Nesting past the JSON reader's stack limit is refused, not thrown at.
    EXPECT_EQ(services.handle(std::string(5000, '[') + std::string(5000, ']')), "");
    // The same depth as above but left unclosed, behind a comment that holds a lone quotation
    // mark.
    EXPECT_EQ(services.handle("/* \" */" + std::string(5000, '{')), "");
    // Refusals must leave neither stored entries nor reports behind.
    EXPECT_TRUE(services.achievements().empty());
    EXPECT_TRUE(posted.empty());
}

TEST_F(LocalGameServicesTest, DamagedStateFileStartsAfresh) {
    // "many" is no integer, so wins stay 0; "a b" has a space in its id and "ok" has a text for a
    // count, which leaves only "good".
    ASSERT_TRUE(writeSmallFile(
        folder.path() + "game_services.json",
        R"({"leaderboard_wins":"many","achievements":{"a b":1,"ok":"x","good":2}})"));
    LocalGameServices services = make();
    services.handle(R"({"cmd":"googleleaderboard"})");
    EXPECT_EQ(services.leaderboardWins(), 0);
    ASSERT_EQ(services.achievements().size(), 1u);
    EXPECT_EQ(services.achievements().at("good"), 2);
}

}  // namespace
}  // namespace janggi::desktop
