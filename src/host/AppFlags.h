// Process-wide flags shared by the application shell and the host callbacks.
// The shell sets them on the main thread; the host callbacks read them on the
// host's thread, hence atomics that read and assign like plain bools.
#pragma once

#include <atomic>

// Set as the last step of launch; the sound callbacks do nothing before it.
extern std::atomic<bool> g_bAppInitEnd;
// Set when the app goes to the background; cleared by the sound-resume callback.
extern std::atomic<bool> g_pauseApp;
// Set by the host when the player chose to continue past the consent prompt.
extern std::atomic<bool> continueAndroidAgree;
// True when the host reported a Korean device (country code 1).
extern std::atomic<bool> m_bIsKor;
