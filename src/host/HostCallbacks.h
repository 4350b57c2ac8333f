// What the host calls back into the game, independent of how it calls: the JNI
// exports (host/jni) and the desktop host both land here.
//
// The game-message callback only appends to the game-message queue, so it may
// come from any host thread. The other callbacks act at once on the thread they
// arrive on, through the `HostCallbackTarget` the application manager installs
// and the current `RewardListener`.
//
// Owner: the application manager installs its target at start-up and removes
// it at teardown; screens register and clear themselves as the reward
// listener. Both are non-owning pointers guarded by one recursive mutex, held
// while a callback runs, so a screen that clears itself on the main thread
// waits for a callback in flight and is never called after it left; a listener
// may change the registration from inside its own callback.
#pragma once

#include <string>

namespace janggi::host {

// The game's side of the sound, pause, quit and cloud-reset callbacks. The
// application manager implements it.
class HostCallbackTarget {
  public:
    virtual ~HostCallbackTarget() = default;
    // Music and effects off (true) or on (false).
    virtual void setSoundMuted(bool muted) = 0;
    // Resumes the background music after the app returned to the foreground.
    virtual void resumeSound() = 0;
    // If a scene runs and a main layer is set: the main layer's onPause.
    virtual void pauseMainLayer() = 0;
    // Ends the engine (the app quits).
    virtual void endEngine() = 0;
    // Writes / reads the settings key "clorest".
    virtual void setCloudReset(bool reset) = 0;
    virtual bool getCloudReset() = 0;
};

// A screen that offers rewarded videos (the menu, the play screen).
class RewardListener {
  public:
    virtual ~RewardListener() = default;
    // A rewarded video became ready (true) or is no longer ready (false).
    virtual void onChangeState(bool ready) = 0;
    // A rewarded video was watched to the end.
    virtual void onReward(int amount) = 0;
};

// Installs the target (not owned; null removes it). Without a target the
// sound, pause, quit and cloud callbacks only log.
void setCallbackTarget(HostCallbackTarget* target);

// The current reward listener (not owned; null clears it).
void setRewardListener(RewardListener* listener);
RewardListener* getRewardListener();

// Rewards that arrived while no listener was registered, added up.
int getPendingReward();
// Returns the pending total and sets it to 0 (the menu adds it to the gold).
int takePendingReward();
// Clears the listener and the pending total (manager start-up).
void clearRewardState();

namespace callbacks {

// Appends the text to the game-message queue (GameMessageQueue::shared()).
void NativeVkPlayGameMessageEnd(std::string text);
// Once `g_bAppInitEnd` is set: music and effects off / on.
void NativeSetSoundMuteOn();
void NativeSetSoundMuteOff();
// If `g_pauseApp`: resume the sound (once `g_bAppInitEnd` is set) and clear
// `g_pauseApp`.
void NativeSetSoundResume();
// The main layer's onPause, when a scene runs and a main layer exists.
void NativeSetPause();
// Ends the engine.
void NativeGoEnd();
// `continueAndroidAgree` := agree.
void NativeContinueGame(bool agree);
// `m_bIsKor` := (code == 1).
void NativeCountryCode(int code);
// Settings key "clorest"; reading answers false without a target.
void NativeSetCloudReset(bool reset);
bool NativeGetCloudReset();
// Video readiness to the current reward listener (dropped without one).
void NativeVideoSet(bool ready);
// The reward to the current reward listener, else added to the pending total.
void NativeVideoReward(int amount);

}  // namespace callbacks
}  // namespace janggi::host
