/*
 * Carries host events into the game: to the registered target or reward listener, called under one
 * process-wide lock, or to plain app flags and the message queue. Muting, and the sound half of
 * resuming, also wait until launch has finished. A reward goes to the listener when there is one.
 * Otherwise it joins a total that stays until takePendingReward or clearRewardState empties it,
 * because registering a listener does not replay it.
 */
#include "host/HostCallbacks.h"

#include <climits>
#include <mutex>
#include <utility>

#include "base/Log.h"
#include "host/AppFlags.h"
#include "host/GameMessageQueue.h"

namespace janggi::host {
namespace {

constexpr const char* kTag = "host";

struct CallbackState {
    std::recursive_mutex lock;
    HostCallbackTarget* target = nullptr;
    RewardListener* rewardListener = nullptr;
    long long pendingReward = 0;
};

// The language runs this initialisation once even when two threads make the first call together,
// so the lock needs no set-up step of its own.
CallbackState& state() {
    static CallbackState* shared = new CallbackState();  // outlives every host thread
    return *shared;
}

using Guard = std::lock_guard<std::recursive_mutex>;

}  // namespace

void setCallbackTarget(HostCallbackTarget* target) {
    Guard guard(state().lock);
    state().target = target;
}

void setRewardListener(RewardListener* listener) {
    Guard guard(state().lock);
    state().rewardListener = listener;
}

RewardListener* getRewardListener() {
    Guard guard(state().lock);
    return state().rewardListener;
}

int getPendingReward() {
    Guard guard(state().lock);
    // The cast loses nothing, because NativeVideoReward keeps the stored total within int range.
    return static_cast<int>(state().pendingReward);
}

int takePendingReward() {
    Guard guard(state().lock);
    // Read and reset share one lock, so a reward arriving on another thread lands either in this
    // total or in the next one.
    const long long total = state().pendingReward;
    state().pendingReward = 0;
    return static_cast<int>(total);
}

void clearRewardState() {
    Guard guard(state().lock);
    state().rewardListener = nullptr;
    state().pendingReward = 0;
}

namespace callbacks {
namespace {

void muteSound(bool muted) {
    if (!g_bAppInitEnd) {
        JLOG_DEBUG(kTag, "sound %s ignored: launch not finished", muted ? "mute" : "unmute");
        return;
    }
    Guard guard(state().lock);
    if (state().target != nullptr) state().target->setSoundMuted(muted);
}

}  // namespace

void NativeVkPlayGameMessageEnd(std::string text) {
    GameMessageQueue::shared().append(std::move(text));
}

void NativeSetSoundMuteOn() { muteSound(true); }

void NativeSetSoundMuteOff() { muteSound(false); }

void NativeSetSoundResume() {
    if (!g_pauseApp) return;
    if (g_bAppInitEnd) {
        Guard guard(state().lock);
        if (state().target != nullptr) state().target->resumeSound();
    }
    // Cleared even when the sound was not resumed, so a second resume returns at the first check.
    g_pauseApp = false;
}

void NativeSetPause() {
    Guard guard(state().lock);
    if (state().target != nullptr) state().target->pauseMainLayer();
}

void NativeGoEnd() {
    Guard guard(state().lock);
    if (state().target == nullptr) {
        JLOG_WARN(kTag, "quit request with no application to end");
        return;
    }
    state().target->endEngine();
}

void NativeContinueGame(bool agree) { continueAndroidAgree = agree; }

void NativeCountryCode(int code) { m_bIsKor = (code == 1); }

void NativeSetCloudReset(bool reset) {
    Guard guard(state().lock);
    if (state().target == nullptr) {
        JLOG_WARN(kTag, "cloud reset flag dropped: no application yet");
        return;
    }
    state().target->setCloudReset(reset);
}

bool NativeGetCloudReset() {
    Guard guard(state().lock);
    return state().target != nullptr && state().target->getCloudReset();
}

void NativeVideoSet(bool ready) {
    Guard guard(state().lock);
    if (state().rewardListener != nullptr) state().rewardListener->onChangeState(ready);
}

void NativeVideoReward(int amount) {
    Guard guard(state().lock);
    if (state().rewardListener != nullptr) {
        state().rewardListener->onReward(amount);
        // A delivered reward ends here, so it is not counted in the pending total as well.
        return;
    }
    // Kept for the menu to add to the gold; bounded so a misbehaving host
    // cannot overflow the total.
    long long total = state().pendingReward + amount;
    // With 2147483640 pending and 100 more, the long long sum is 2147483740 and is stored as
    // 2147483647.
    if (total > INT_MAX) total = INT_MAX;
    if (total < INT_MIN) total = INT_MIN;
    state().pendingReward = total;
}

}  // namespace callbacks
}  // namespace janggi::host
