package com.velkor.hexaplay;

import com.velkor.util.JniMethods;

/** Stand-in for the app's activity: the exit-session call and the game-services command. */
public final class AppActivity {
    public static volatile String reply = "{\"ret_code\":\"0\",\"name\":\"장기왕😀\"}";

    private AppActivity() {}

    public static void igaworksendsession() { JniMethods.record("igaworksendsession()"); }

    public static String vkPlayGameMessage(String command) {
        JniMethods.record("vkPlayGameMessage(" + command + ")");
        return reply;
    }
}
