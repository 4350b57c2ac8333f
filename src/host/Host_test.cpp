/*
 * Checks how the current host is chosen and what the recording host reports. Calls go through
 * Host::getInstance(), which answers with harmless defaults until a ScopedHost puts another host
 * in place for the length of its scope. The recording host then shows which instance received a
 * call and with which arguments.
 */
#include "host/Host.h"

#include <gtest/gtest.h>

#include "host/RecordingHost.h"

namespace janggi::host {
namespace {

TEST(Host, WithNothingInstalledCallsDoNothingAndQueriesAnswerEmpty) {
    Host& host = Host::getInstance();
    host.showAd(0);
    host.openUrl("https://example.org");
    EXPECT_FALSE(host.getAdmobRewardState());
    EXPECT_FALSE(host.checkNet());
    EXPECT_EQ(host.showMidAd(0), 0);
    EXPECT_EQ(host.getCountry(), "");
    EXPECT_EQ(host.getDeviceUuid(), "");
    EXPECT_EQ(host.vkPlayGameMessage(R"({"cmd":"googlelogin"})"), "");
}

TEST(Host, ScopedHostInstallsAndRestoresNested) {
    RecordingHost outer;
    RecordingHost inner;
    {
        // Scopes must nest: the inner one hands back to the outer, which hands back to the default
        // host. Each recorder therefore sees just the call made while it was the innermost.
        ScopedHost installOuter(outer);
        {
            ScopedHost installInner(inner);
            Host::getInstance().showAd(0);
        }
        Host::getInstance().hideAd();
    }
    Host::getInstance().showFullAd();  // back to the do-nothing host
    // Neither log contains showFullAd, which shows that both scopes were undone.
    EXPECT_EQ(inner.calls(), std::vector<std::string>{"showAd(0)"});
    EXPECT_EQ(outer.calls(), std::vector<std::string>{"hideAd()"});
}

TEST(RecordingHost, RecordsArgumentsAndAnswersQueries) {
    RecordingHost recording;
    RecordingHost::Answers answers;
    answers.country = "KR";
    answers.rewardReady = true;
    answers.gameMessageReply = R"({"ret_code":"0"})";
    recording.setAnswers(answers);
    ScopedHost install(recording);

    Host& host = Host::getInstance();
    host.sendTrackerInfo("MENU", "MAINMENU", "SELECT", "END_CALLSHOP", 1);
    host.goMarketApp(4, "com.velkor.hexaplay");
    EXPECT_EQ(host.getCountry(), "KR");
    EXPECT_TRUE(host.getAdmobRewardState());
    EXPECT_EQ(host.vkPlayGameMessage(R"({"cmd":"googlelogin"})"), R"({"ret_code":"0"})");
    host.vibrate(300);

    EXPECT_EQ(recording.callsNamed("sendTrackerInfo"),
              std::vector<std::string>{"sendTrackerInfo(MENU,MAINMENU,SELECT,END_CALLSHOP,1)"});
    EXPECT_EQ(recording.callsNamed("goMarketApp"),
              std::vector<std::string>{"goMarketApp(4,com.velkor.hexaplay)"});
    EXPECT_EQ(recording.callsNamed("vibrate"), std::vector<std::string>{"vibrate(300)"});
    // Queries are logged like commands: three commands and three queries make six lines.
    EXPECT_EQ(recording.calls().size(), 6u);
}

}  // namespace
}  // namespace janggi::host
