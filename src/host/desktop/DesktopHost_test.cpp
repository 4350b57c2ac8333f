/*
 * Tests the desktop host through its public calls, with the outside world replaced: a temporary
 * folder for files, a map for the environment, and a recording function in place of the browser.
 * The callback target, reward listener, message queue and app flags are process-wide, so tests
 * that use them set them up or clear them first, and registered local objects are taken out before
 * they go out of scope.
 */
#include "host/desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/TempFolder.h"
#include "host/AppFlags.h"
#include "host/GameMessageQueue.h"
#include "host/HostCallbacks.h"
#include "host/desktop/DeviceId.h"
#include "host/desktop/LocalFiles.h"

namespace janggi::desktop {
namespace {

using vkutils::TempFolder;

// The options and the log sink hold lambdas that capture this fixture, so a host built from them
// must not outlive the test.
class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setSink([this](log::Level, std::string_view, std::string_view message) {
            logged.emplace_back(message);
        });
    }
    // The sink writes into a member of this fixture, so it has to go before the fixture is
    // destroyed.
    void TearDown() override { log::setSink({}); }

    DesktopHostOptions options(bool openLinks) {
        DesktopHostOptions o;
        o.dataFolder = folder.path();
        o.openLinks = openLinks;
        o.linkOpener = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        // Returns a pointer into the map's own string, which stays valid only while that entry is
        // left unchanged.
        o.getEnv = [this](const char* name) -> const char* {
            auto found = env.find(name);
            return found == env.end() ? nullptr : found->second.c_str();
        };
        o.userName = "tester";
        return o;
    }

    TempFolder folder;
    // The default locale for every test here: language "ko", country "KR".
    std::map<std::string, std::string> env{{"LANG", "ko_KR.UTF-8"}};
    std::vector<std::string> opened;
    std::vector<std::string> logged;
};

TEST_F(DesktopHostTest, DeviceQueries) {
    DesktopHost host(options(false));
    EXPECT_EQ(host.getLanguage(), "ko");
    EXPECT_EQ(host.getCountry(), "KR");
    EXPECT_EQ(host.gdpr_getCountry(), "KR");
    EXPECT_EQ(host.gdpr_getLanguage(), "ko");
    const std::string id = host.getDeviceUuid();
    EXPECT_TRUE(isDeviceId(id));
    // A second host with the same folder has an empty cached id, so a match shows that the id was
    // read back from disk.
    EXPECT_EQ(DesktopHost(options(false)).getDeviceUuid(), id);  // kept in the folder
    EXPECT_TRUE(host.checkNet());
}

TEST_F(DesktopHostTest, LinksOpenOnlyWhenAllowedElseAreLogged) {
    DesktopHost closed(options(false));
    closed.openUrl("https://example.org/news");
    EXPECT_TRUE(opened.empty());
    // The address may stand anywhere in any logged line, so the test does not depend on the
    // message wording.
    bool mentioned = false;
    for (const std::string& line : logged) {
        mentioned = mentioned || line.find("https://example.org/news") != std::string::npos;
    }
    EXPECT_TRUE(mentioned);

    DesktopHost open(options(true));
    open.openUrl("https://example.org/news");
    open.openUrl("file:///etc/passwd");
    open.gdpr_openUrl("javascript:alert(1)");
    open.goMarketApp(4, "com.velkor.hexaplay");
    open.goUpdate(4, "com.example.app; rm -rf ~");
    open.goshare(4);
    open.goGoogleVelkor();
    open.goVelkorYouTube();
    // Eight requests give five opened links. The file and javascript addresses fail the web check,
    // and the update id is refused at its semicolon before an address is built.
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0], "https://example.org/news");
    EXPECT_EQ(opened[1], "https://play.google.com/store/apps/details?id=com.velkor.hexaplay");
    EXPECT_EQ(opened[2], opened[1]);  // sharing opens this app's page
    // Searching backwards from position 0 can only match at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(opened[3].rfind("https://", 0), 0u);
    EXPECT_EQ(opened[4].rfind("https://", 0), 0u);
}

TEST_F(DesktopHostTest, EveryCheckedLinkIsReportedWithWhetherItOpened) {
    std::vector<std::pair<std::string, bool>> reported;
    // The shared options keep the recording opener, so the test can compare what was opened with
    // what was reported.
    DesktopHostOptions o = options(false);
    o.onLink = [&](const std::string& url, bool wasOpened) {
        reported.emplace_back(url, wasOpened);
    };
    DesktopHost host(o);
    host.goMarketApp(4, "com.velkor.hexaplay");
    host.openUrl("ftp://example.org/");  // refused: neither opened nor reported
    host.setOpenLinks(true);
    host.openUrl("https://example.org/help");
    // Three requests, two reports: the store page with false because opening was still off, and
    // the help page with true after the switch.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0],
              std::make_pair(
                  std::string("https://play.google.com/store/apps/details?id=com.velkor.hexaplay"),
                  false));
    EXPECT_EQ(reported[1], std::make_pair(std::string("https://example.org/help"), true));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/help"});
}

TEST_F(DesktopHostTest, LinkSettingCanChangeWhileRunning) {
    DesktopHost host(options(false));
    host.goVelkorYouTube();
    host.setOpenLinks(true);
    host.goVelkorYouTube();
    // The first request came while links were off. It is not kept for later, so only the second
    // one reaches the opener.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(DesktopHostTest, ReturningToTheForegroundResumesPausedSound) {
    struct Target : host::HostCallbackTarget {
        int resumed = 0;
        void setSoundMuted(bool) override {}
        void resumeSound() override { ++resumed; }
        void pauseMainLayer() override {}
        void endEngine() override {}
        void setCloudReset(bool) override {}
        bool getCloudReset() override { return false; }
    } target;
    // The target is a local object, so it must be unregistered before the test ends or later
    // callbacks would reach a dead pointer.
    host::setCallbackTarget(&target);
    // Both flags are needed: without g_pauseApp the resume returns at once, and without
    // g_bAppInitEnd it clears the pause but never reaches the target.
    g_bAppInitEnd = true;
    g_pauseApp = true;
    DesktopHost host(options(false));
    host.appWillEnterForeground();
    host.appWillEnterForeground();  // not paused any more
    host::setCallbackTarget(nullptr);
    g_bAppInitEnd = false;
    // The first call resumes the sound and clears the pause flag; the second finds the flag clear
    // and does nothing, so the count stays at 1.
    EXPECT_EQ(target.resumed, 1);
    EXPECT_FALSE(g_pauseApp);
}

// A screen that offers rewarded videos, recording what the host reports.
struct RewardRecorder : host::RewardListener {
    std::vector<bool> states;
    int rewards = 0;
    void onChangeState(bool ready) override { states.push_back(ready); }
    void onReward(int amount) override { rewards += amount; }
};

TEST_F(DesktopHostTest, NoAdsAndEveryRewardedVideoGrantsAtOnce) {
    DesktopHost host(options(false));
    host.showAd(0);
    EXPECT_EQ(host.showMidAd(0), 0);
    EXPECT_TRUE(host.getAdmobRewardState());
    RewardRecorder screen;
    // With a listener registered the rewards go to it directly and leave the process-wide pending
    // total alone, so nothing leaks into other tests.
    host::setRewardListener(&screen);
    host.showVideoAd();
    host.showVideoAd();
    host::setRewardListener(nullptr);
    // Two videos at an amount of 1 each make 2, and each one also reports that another is ready.
    EXPECT_EQ(screen.rewards, 2);
    EXPECT_EQ(screen.states, (std::vector<bool>{true, true}));
    EXPECT_TRUE(host.getAdmobRewardState());
}

TEST_F(DesktopHostTest, AnalyticsGoToALocalLogOneLineEach) {
    {
        DesktopHost host(options(false));
        host.sendTrackerScreenInfo("MENU");
        // The line breaks and indentation check the folding: a break plus three spaces must come
        // out as one space, as the expected text below shows.
        host.sendAnalytics("Play1", "{\n   \"params\" : []\n}\n");
        host.sendTrackerInfo("MENU", "MAINMENU", "SELECT", "END_CALLSHOP", 1);
    }
    // A new host on the same folder starts with no lines in memory. Finding four lines afterwards
    // proves that it loaded the three earlier ones before rewriting the file.
    DesktopHost later(options(false));
    later.igaworksendsession();
    std::string text;
    ASSERT_TRUE(readSmallFile(folder.path() + "analytics.log", 1u << 20, text));
    std::vector<std::string> lines;
    // Relies on the last line ending in a line break too, as the log writes it; each step starts
    // just after the break it found.
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("screen MENU"), std::string::npos);
    EXPECT_NE(lines[1].find("event Play1 { \"params\" : [] }"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("tracker MENU MAINMENU SELECT END_CALLSHOP 1"), std::string::npos);
    EXPECT_NE(lines[3].find("session"), std::string::npos);
}

TEST_F(DesktopHostTest, AnalyticsLogKeepsOnlyTheLatestLines) {
    // With a limit of 3 and events 0 to 4, the lines for 0 and 1 are dropped and 2, 3 and 4
    // remain.
    AnalyticsLog log(folder.path() + "a.log", 3);
    for (int i = 0; i < 5; ++i) log.append("event", std::to_string(i));
    std::string text;
    ASSERT_TRUE(readSmallFile(folder.path() + "a.log", 4096, text));
    // The space before and the line break after the digit tie the match to the event text, so
    // digits in the time stamp do not count.
    EXPECT_EQ(text.find(" 1\n"), std::string::npos);
    EXPECT_NE(text.find(" 2\n"), std::string::npos);
    EXPECT_NE(text.find(" 4\n"), std::string::npos);
}

TEST_F(DesktopHostTest, GameServiceReportsReachTheGameMessageQueue) {
    // The queue is shared by the whole process, so reports left by earlier code must go before the
    // first one is examined.
    host::GameMessageQueue::shared().clear();
    DesktopHostOptions o = options(false);
    // An empty poster makes the host choose its default, which appends to the shared queue.
    o.post = nullptr;  // the real queue
    DesktopHost host(o);
    EXPECT_NE(host.vkPlayGameMessage(R"({"cmd":"googlelogin"})").find("\"0\""), std::string::npos);
    std::string report;
    // The command's direct reply and its report take separate ways: the reply is the return value
    // above, and the report waits in the queue until it is handled here.
    EXPECT_TRUE(host::GameMessageQueue::shared().handleFirst(
        [&](const std::string& text) { report = text; }));
    EXPECT_NE(report.find("googlelogin"), std::string::npos);
    EXPECT_EQ(host.vkPlayGameMessage("garbage"), "");
}

}  // namespace
}  // namespace janggi::desktop
