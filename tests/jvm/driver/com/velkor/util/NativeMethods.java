package com.velkor.util;

/** The game's exported callbacks, as the Android app declares them. */
public final class NativeMethods {
    private NativeMethods() {}

    public static native void NativeVkPlayGameMessageEnd(String text);
    public static native void NativeSetSoundMuteOn();
    public static native void NativeSetSoundMuteOff();
    public static native void NativeSetSoundResume();
    public static native void NativeSetPause();
    public static native void NativeGoEnd();
    public static native void NativeContinueGame(boolean agree);
    public static native void NativeCountryCode(int code);
    public static native void NativeSetCloudReset(boolean reset);
    public static native boolean NativeGetCloudReset();
}
