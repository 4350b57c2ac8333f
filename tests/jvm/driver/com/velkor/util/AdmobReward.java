package com.velkor.util;

/** The rewarded-video callbacks, as the Android app declares them. */
public final class AdmobReward {
    private AdmobReward() {}

    public static native void NativeVideoSet(boolean ready);
    public static native void NativeVideoReward(int amount);
}
