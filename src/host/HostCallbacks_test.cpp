/*
 * Drives the callbacks directly, as a host would, and checks what reaches a recording target, a
 * listener, the global flags, the pending reward total and the message queue. The fixture installs
 * a fresh target for each test and resets the shared state that the tests have in common. One test
 * runs rewards on a second thread while the listener changes, to check that the locking neither
 * loses nor doubles a reward.
 */
#include "host/HostCallbacks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "host/AppFlags.h"
#include "host/GameMessageQueue.h"

namespace janggi::host {
namespace {

// Logs sound, pause and quit calls as words, so that one comparison checks both which calls came
// and their order. The cloud reset flag is stored instead of logged, because it has to be read
// back.
class RecordingTarget : public HostCallbackTarget {
  public:
    std::vector<std::string> calls;
    bool cloudReset = false;

    void setSoundMuted(bool muted) override { calls.push_back(muted ? "mute" : "unmute"); }
    void resumeSound() override { calls.push_back("resume"); }
    void pauseMainLayer() override { calls.push_back("pause"); }
    void endEngine() override { calls.push_back("end"); }
    void setCloudReset(bool reset) override { cloudReset = reset; }
    bool getCloudReset() override { return cloudReset; }
};

class RecordingListener : public RewardListener {
  public:
    std::vector<std::string> calls;
    void onChangeState(bool ready) override { calls.push_back(ready ? "ready" : "not ready"); }
    void onReward(int amount) override { calls.push_back("reward " + std::to_string(amount)); }
};

class HostCallbacksTest : public ::testing::Test {
  protected:
    // The flags, the reward state and the queue are global to the process, so whatever an earlier
    // test left there would leak into the next one.
    void SetUp() override {
        g_bAppInitEnd = false;
        g_pauseApp = false;
        setCallbackTarget(&target);
        clearRewardState();
        GameMessageQueue::shared().clear();
    }
    // The target is a member of the fixture and dies with it, so the global pointer to it has to
    // be removed first.
    void TearDown() override {
        setCallbackTarget(nullptr);
        clearRewardState();
    }
    RecordingTarget target;
};

TEST_F(HostCallbacksTest, SoundCallbacksAreIgnoredUntilLaunchEnds) {
    callbacks::NativeSetSoundMuteOn();
    callbacks::NativeSetSoundMuteOff();
    EXPECT_TRUE(target.calls.empty());

    g_bAppInitEnd = true;
    callbacks::NativeSetSoundMuteOn();
    callbacks::NativeSetSoundMuteOff();
    // Exactly two entries also shows that the two calls made before launch ended were dropped and
    // not delivered late.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"mute", "unmute"}));
}

TEST_F(HostCallbacksTest, SoundResumeActsOnlyWhilePaused) {
    struct Case {
        bool initEnd;
        bool paused;
        bool expectResume;
    };
    const Case cases[] = {
        {true, false, false}, {true, true, true}, {false, true, false}, {false, false, false}};
    // Of the four flag combinations only launch ended and paused together may resume the sound.
    for (const Case& c : cases) {
        // The log is emptied for each row, otherwise the resume from the second row would count
        // for the later ones.
        target.calls.clear();
        g_bAppInitEnd = c.initEnd;
        g_pauseApp = c.paused;
        callbacks::NativeSetSoundResume();
        EXPECT_EQ(!target.calls.empty(), c.expectResume) << c.initEnd << c.paused;
        EXPECT_FALSE(g_pauseApp);  // cleared whenever it was set, even before launch ended
    }
}

TEST_F(HostCallbacksTest, PauseQuitAndCloudResetReachTheTarget) {
    callbacks::NativeSetPause();
    callbacks::NativeGoEnd();
    EXPECT_EQ(target.calls, (std::vector<std::string>{"pause", "end"}));
    callbacks::NativeSetCloudReset(true);
    EXPECT_TRUE(target.cloudReset);
    EXPECT_TRUE(callbacks::NativeGetCloudReset());

    setCallbackTarget(nullptr);
    callbacks::NativeGoEnd();
    // The target still holds true from above, so false here shows that the answer no longer comes
    // from it.
    EXPECT_FALSE(callbacks::NativeGetCloudReset());
}

TEST_F(HostCallbacksTest, ConsentAndCountryFlags) {
    callbacks::NativeContinueGame(true);
    EXPECT_TRUE(continueAndroidAgree);
    callbacks::NativeContinueGame(false);
    EXPECT_FALSE(continueAndroidAgree);
    callbacks::NativeCountryCode(1);
    EXPECT_TRUE(m_bIsKor);
    // Only the value 1 sets the flag; 82 clears it, even though the flag was true just before.
    callbacks::NativeCountryCode(82);
    EXPECT_FALSE(m_bIsKor);
}

TEST_F(HostCallbacksTest, RewardsGoToTheListenerElseAddUpAsPending) {
    callbacks::NativeVideoSet(true);  // dropped: nobody listens
    callbacks::NativeVideoReward(1);
    callbacks::NativeVideoReward(2);
    EXPECT_EQ(getPendingReward(), 3);

    RecordingListener listener;
    setRewardListener(&listener);
    callbacks::NativeVideoSet(true);
    callbacks::NativeVideoReward(5);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"ready", "reward 5"}));
    // Registering a listener does not hand it the earlier rewards: 1 + 2 stay pending, and the 5
    // went to the listener alone.
    EXPECT_EQ(takePendingReward(), 3);
    EXPECT_EQ(getPendingReward(), 0);
}

TEST_F(HostCallbacksTest, PendingRewardTotalSaturates) {
    callbacks::NativeVideoReward(INT_MAX);
    callbacks::NativeVideoReward(10);
    EXPECT_EQ(getPendingReward(), INT_MAX);
}

TEST_F(HostCallbacksTest, ListenerMayClearItselfFromItsCallback) {
    struct SelfClearing : RewardListener {
        int rewards = 0;
        void onChangeState(bool) override {}
        // Runs while NativeVideoReward holds the mutex on this same thread, so the nested
        // setRewardListener call completes only because that mutex is recursive.
        void onReward(int) override {
            ++rewards;
            setRewardListener(nullptr);
        }
    } listener;
    setRewardListener(&listener);
    callbacks::NativeVideoReward(1);
    callbacks::NativeVideoReward(1);
    // The first reward reaches the listener, which removes itself; the second finds nobody and
    // becomes the pending 1.
    EXPECT_EQ(listener.rewards, 1);
    EXPECT_EQ(getPendingReward(), 1);
}

TEST_F(HostCallbacksTest, NoRewardIsLostWhileScreensComeAndGo) {
    struct Counting : RewardListener {
        std::atomic<int> rewards{0};
        void onChangeState(bool) override {}
        void onReward(int amount) override { rewards += amount; }
    } menu;
    constexpr int kRewards = 2000;
    std::thread host([] {
        for (int i = 0; i < kRewards; ++i) callbacks::NativeVideoReward(1);
    });
    // The main thread registers and clears the listener as screens change.
    for (int i = 0; i < kRewards; ++i) setRewardListener(i % 2 == 0 ? &menu : nullptr);
    host.join();
    setRewardListener(nullptr);
    // How the 2000 rewards split depends on timing, but the sum does not, because each one is
    // either counted by the listener or added to the total under the lock.
    EXPECT_EQ(menu.rewards + getPendingReward(), kRewards);
}

TEST_F(HostCallbacksTest, GameMessageEndAppendsToTheSharedQueue) {
    callbacks::NativeVkPlayGameMessageEnd(R"({"cmd":"googlelogin","ret_code":"0"})");
    std::string handled;
    EXPECT_TRUE(
        GameMessageQueue::shared().handleFirst([&](const std::string& text) { handled = text; }));
    EXPECT_EQ(handled, R"({"cmd":"googlelogin","ret_code":"0"})");
}

}  // namespace
}  // namespace janggi::host
