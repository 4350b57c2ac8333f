package com.velkor.util;

import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in for the Android app's static host methods: records every call the
 * game makes ("name(arg,arg)") with the thread it came on, and answers queries
 * with values the test sets.
 */
public final class JniMethods {
    public static final List<String> calls = new ArrayList<>();
    public static final List<String> threads = new ArrayList<>();

    public static volatile boolean rewardReady = true;
    public static volatile int midAdResult = 7;
    public static volatile String country = "KR";
    public static volatile String language = "ko";
    public static volatile String deviceUuid = "0123456789abcdef";
    public static volatile boolean netAvailable = true;
    public static volatile boolean throwOnCheckNet = false;

    private JniMethods() {}

    public static synchronized void record(String call) {
        calls.add(call);
        threads.add(Thread.currentThread().getName());
    }

    public static synchronized List<String> snapshot() { return new ArrayList<>(calls); }

    public static synchronized void reset() {
        calls.clear();
        threads.clear();
    }

    public static void showAd(int kind) { record("showAd(" + kind + ")"); }
    public static void hideAd() { record("hideAd()"); }
    public static int showMidAd(int kind) {
        record("showMidAd(" + kind + ")");
        return midAdResult;
    }
    public static void hideMidAd() { record("hideMidAd()"); }
    public static void showFullAd() { record("showFullAd()"); }
    public static void showVideoAd() { record("showVideoAd()"); }
    public static boolean getAdmobRewardState() {
        record("getAdmobRewardState()");
        return rewardReady;
    }
    public static void sendTrackerScreenInfo(String screen) {
        record("sendTrackerScreenInfo(" + screen + ")");
    }
    public static void sendScreenname(String screen) { record("sendScreenname(" + screen + ")"); }
    public static void sendTrackerInfo(String a, String b, String c, String d, long count) {
        record("sendTrackerInfo(" + a + "," + b + "," + c + "," + d + "," + count + ")");
    }
    public static void sendAnalytics(String event, String params) {
        record("sendAnalytics(" + event + "," + params + ")");
    }
    public static String getCountry() {
        record("getCountry()");
        return country;
    }
    public static String getLanguage() {
        record("getLanguage()");
        return language;
    }
    public static String getDeviceUuid() {
        record("getDeviceUuid()");
        return deviceUuid;
    }
    public static boolean checkNet() {
        record("checkNet()");
        if (throwOnCheckNet) throw new IllegalStateException("network service gone");
        return netAvailable;
    }
    public static void goMarketApp(int store, String appId) {
        record("goMarketApp(" + store + "," + appId + ")");
    }
    public static void goUpdate(int store, String appId) {
        record("goUpdate(" + store + "," + appId + ")");
    }
    public static void goGoogleVelkor() { record("goGoogleVelkor()"); }
    public static void goVelkorYouTube() { record("goVelkorYouTube()"); }
    public static void openUrl(String url) { record("openUrl(" + url + ")"); }
    public static void goshare(int store) { record("goshare(" + store + ")"); }
    public static void vibrate(int ms) { record("vibrate(" + ms + ")"); }
}
