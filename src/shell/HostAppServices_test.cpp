// The application's services of the running program: each call reaches the
// host app as the host's own call, and rewarded videos reach the screen that
// listens.
#include "shell/HostAppServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/HostCallbacks.h"
#include "host/RecordingHost.h"
#include "shell/Logo.h"

namespace {

using janggi::shell::AppServices;

// Keeps the news in order of arrival, so a test can check both the values and how many came.
class Listener final : public AppServices::RewardListener {
  public:
    void onChangeState(bool ready) override { states.push_back(ready); }
    void onReward(int amount) override { rewards.push_back(amount); }
    std::vector<bool> states;
    std::vector<int> rewards;
};

// Puts a RecordingHost in the place of the real one for each test. The services object is a single
// static shared by the tests, so listener and reward state would carry over if it were not reset.
class HostAppServicesTest : public ::testing::Test {
  protected:
    void SetUp() override { janggi::host::clearRewardState(); }
    void TearDown() override {
        // A listener is a local of its test, so a registration left behind would point to a
        // destroyed object in the next one.
        services().setRewardListener(nullptr);
        janggi::host::clearRewardState();
    }
    static AppServices& services() { return janggi::shell::hostAppServices(); }

    janggi::host::RecordingHost host_;
    // Declared after host_ because it is built from it; members are destroyed in reverse order, so
    // the scope ends while host_ still exists.
    janggi::host::ScopedHost scoped_{host_};
};

TEST_F(HostAppServicesTest, EachCallIsTheHostsOwn) {
    // The 4 repeats kStore, which is private to the implementation file.
    const std::string store = std::string("goMarketApp(4,") + Logo::kAppId + ")";
    // Each row pairs one service call with the complete list of host calls it must cause. Only
    // reportScreen causes two, and their order counts.
    const struct {
        std::function<void(AppServices&)> call;
        std::vector<std::string> host;
    } cases[] = {
        {[](AppServices& s) { s.showBanner(0); }, {"showAd(0)"}},
        {[](AppServices& s) { s.hideBanner(); }, {"hideAd()"}},
        {[](AppServices& s) { s.showMediumAd(0); }, {"showMidAd(0)"}},
        {[](AppServices& s) { s.hideMediumAd(); }, {"hideMidAd()"}},
        {[](AppServices& s) { s.showFullAd(); }, {"showFullAd()"}},
        {[](AppServices& s) { s.share(4); }, {"goshare(4)"}},
        {[](AppServices& s) { s.openStorePage(); }, {store}},
        {[](AppServices& s) { s.openMakerStore(); }, {"goGoogleVelkor()"}},
        {[](AppServices& s) { s.openVideoChannel(); }, {"goVelkorYouTube()"}},
        {[](AppServices& s) { s.openUrl("https://example.org"); },
         {"openUrl(https://example.org)"}},
        {[](AppServices& s) { s.openConsentUrl("https://example.org/c"); },
         {"gdpr_openUrl(https://example.org/c)"}},
        {[](AppServices& s) { s.reportScreen("MENU"); },
         {"sendTrackerScreenInfo(MENU)", "sendScreenname(MENU)"}},
        {[](AppServices& s) { s.reportEvent("MENU", "MAINMENU", "SELECT", "END_CALLSHOP", 1); },
         {"sendTrackerInfo(MENU,MAINMENU,SELECT,END_CALLSHOP,1)"}},
        {[](AppServices& s) { s.reportSessionEnd(); }, {"igaworksendsession()"}},
    };
    for (const auto& c : cases) {
        // Removes the previous row's calls, so that the comparison covers this row alone.
        host_.clear();
        c.call(services());
        // Comparing the whole list also fails on an extra call; the first expected call names the
        // row in the message.
        EXPECT_EQ(host_.calls(), c.host) << c.host.front();
    }
}

TEST_F(HostAppServicesTest, AGameServicesCommandIsAJsonTextWithItsCmd) {
    services().sendServicesCommand("googlelogin");
    const std::vector<std::string> sent = host_.callsNamed("vkPlayGameMessage");
    // An assertion that stops the test, because sent[0] is read next.
    ASSERT_EQ(sent.size(), 1u);
    // The blanks around the colon belong to the styled JSON layout, so a compact writer would fail
    // here.
    EXPECT_NE(sent[0].find("\"cmd\" : \"googlelogin\""), std::string::npos) << sent[0];
}

// Follows rewards of 30, 5 and 7 through a change of listeners: the first two reach the menu, the
// last comes when nobody is registered.
TEST_F(HostAppServicesTest, RewardsReachTheListenerOrWaitForTheMenu) {
    Listener menu;
    Listener play;
    services().setRewardListener(&menu);
    janggi::host::callbacks::NativeVideoSet(true);
    janggi::host::callbacks::NativeVideoReward(30);
    EXPECT_EQ(menu.states, std::vector<bool>{true});
    EXPECT_EQ(menu.rewards, std::vector<int>{30});

    // Only the listener told stops it: another screen's leaving does not.
    services().clearRewardListener(&play);
    // The play listener was never the target, so clearing it changed nothing and the menu still
    // gets the 5.
    janggi::host::callbacks::NativeVideoReward(5);
    EXPECT_EQ(menu.rewards, (std::vector<int>{30, 5}));

    // Nobody listens: the reward waits until it is taken.
    services().clearRewardListener(&menu);
    janggi::host::callbacks::NativeVideoReward(7);
    // Still two entries: the 7 did not reach the menu after it was cleared.
    EXPECT_EQ(menu.rewards.size(), 2u);
    EXPECT_EQ(services().takePendingReward(), 7);
    // Taking the 7 emptied the total, so a second take gives 0 and no reward is paid twice.
    EXPECT_EQ(services().takePendingReward(), 0);
}

}  // namespace
