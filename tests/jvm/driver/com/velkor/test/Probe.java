package com.velkor.test;

/**
 * The game's side, driven from Java: a small native library loaded beside
 * libjanggi.so that makes the game's host calls and reads the state the
 * callbacks changed.
 */
final class Probe {
    private Probe() {}

    /** Makes every host call once, on the calling thread. */
    static native void callEveryHostMethod(String text);
    /** Every host query's answer, "name=value" joined by '\n'. */
    static native String queries();
    /** Host calls from `threads` fresh native threads; their answers joined by '\n'. */
    static native String queriesFromNativeThreads(int threads);

    static native void setFlags(boolean initEnd, boolean paused);
    static native boolean pauseFlag();
    static native boolean continueFlag();
    static native boolean korFlag();

    /** Installs a recording stand-in for the application manager. */
    static native void installTarget();
    /** What the stand-in was asked to do, joined by ','. */
    static native String targetCalls();

    static native void setRewardListener(boolean registered);
    static native String rewardCalls();
    static native int pendingReward();
    static native int takePendingReward();

    /** Handles the first queued game message on this thread; null when the queue is empty. */
    static native String drainOne();
    static native int queueSize();
}
