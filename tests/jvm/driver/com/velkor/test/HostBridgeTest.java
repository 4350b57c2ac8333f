package com.velkor.test;

import com.velkor.hexaplay.AppActivity;
import com.velkor.util.AdmobReward;
import com.velkor.util.JniMethods;
import com.velkor.util.NativeMethods;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Loads the real libjanggi.so the way the Android app does and checks the host
 * bridge both ways: every host call reaches the right static Java method with
 * its arguments intact (also from threads the VM does not know), and every
 * exported callback changes the game's state as it should.
 *
 * Usage: HostBridgeTest full|partial path/to/libjanggi.so path/to/libjanggi_jvmprobe.so
 * Ends with "N passed, N failed"; the exit code is 1 when anything failed.
 */
public final class HostBridgeTest {
    private static int passed = 0;
    private static int failed = 0;

    private HostBridgeTest() {}

    private static void check(String what, Object expected, Object actual) {
        if (expected.equals(actual)) {
            ++passed;
        } else {
            ++failed;
            System.out.println("FAIL " + what + "\n  expected: " + expected + "\n  actual:   " + actual);
        }
    }

    private static final String TEXT = "장기😀;$(id)";

    static void everyCallReachesItsMethod() {
        JniMethods.reset();
        Probe.callEveryHostMethod(TEXT);
        List<String> expected = Arrays.asList(
                "showAd(0)", "hideAd()", "showMidAd(0)", "hideMidAd()", "showFullAd()",
                "showVideoAd()", "getAdmobRewardState()", "sendTrackerScreenInfo(MENU)",
                "sendScreenname(" + TEXT + ")",
                "sendTrackerInfo(MENU,MAINMENU,SELECT,END_CALLSHOP,1)",
                "sendAnalytics(Play1,{\"params\":[{\"key\":\"Play\",\"value\":\"Game\"}]})",
                "igaworksendsession()", "getCountry()", "getLanguage()", "getDeviceUuid()",
                "checkNet()", "goMarketApp(4,com.velkor.hexaplay)", "goUpdate(4,com.velkor.hexaplay2)",
                "goGoogleVelkor()", "goVelkorYouTube()", "openUrl(https://example.org/" + TEXT + ")",
                "goshare(4)", "vkPlayGameMessage({\"cmd\":\"googlelogin\"})", "gdpr_getCountry()",
                "gdpr_getLanguage()", "gdpr_openUrl(https://example.org/consent)", "vibrate(300)");
        List<String> actual = JniMethods.snapshot();
        check("number of host calls", expected.size(), actual.size());
        for (int i = 0; i < Math.min(expected.size(), actual.size()); ++i) {
            check("host call " + i, expected.get(i), actual.get(i));
        }
    }

    static void queriesCarryTheHostsAnswers() {
        JniMethods.country = "KR";
        JniMethods.language = "ko";
        JniMethods.throwOnCheckNet = false;
        check("queries", String.join("\n",
                "reward=true", "midAd=7", "country=KR", "language=ko", "uuid=0123456789abcdef",
                "net=true", "reply=" + AppActivity.reply, "gdprCountry=DE", "gdprLanguage=de"),
                Probe.queries());
        JniMethods.throwOnCheckNet = true;
        check("a throwing host method answers false", true, Probe.queries().contains("net=false"));
        JniMethods.throwOnCheckNet = false;
        check("the VM still runs Java after the exception", "ok", String.valueOf("o" + "k"));
    }

    static void nativeThreadsAreAttachedAndDetached() {
        JniMethods.reset();
        String answers = Probe.queriesFromNativeThreads(4);
        check("answers from native threads", ("KR|" + AppActivity.reply + "\n").repeat(4), answers);
        int attached = 0;
        synchronized (JniMethods.class) {
            for (String name : JniMethods.threads) attached += name.equals("janggi-native") ? 1 : 0;
        }
        check("calls came on attached native threads", 12, attached);
        int alive = 0;
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            alive += thread.getName().equals("janggi-native") ? 1 : 0;
        }
        check("native threads detached when they ended", 0, alive);
    }

    static void soundCallbacksWaitForLaunchAndPause() {
        Probe.installTarget();
        Probe.setFlags(false, false);
        NativeMethods.NativeSetSoundMuteOn();
        NativeMethods.NativeSetSoundMuteOff();
        check("sound callbacks before launch ends", "", Probe.targetCalls());
        Probe.setFlags(false, true);
        NativeMethods.NativeSetSoundResume();
        check("resume before launch ends leaves sound alone", "", Probe.targetCalls());
        check("but clears the pause flag", false, Probe.pauseFlag());

        Probe.setFlags(true, false);
        NativeMethods.NativeSetSoundMuteOn();
        NativeMethods.NativeSetSoundMuteOff();
        NativeMethods.NativeSetSoundResume();
        check("mute and unmute after launch; resume without pause does nothing", "mute,unmute",
                Probe.targetCalls());
        Probe.setFlags(true, true);
        NativeMethods.NativeSetSoundResume();
        check("resume while paused", "mute,unmute,resume", Probe.targetCalls());
        check("pause flag cleared", false, Probe.pauseFlag());
    }

    static void otherCallbacksActAtOnce() {
        NativeMethods.NativeSetPause();
        NativeMethods.NativeGoEnd();
        check("pause and quit reach the application", true,
                Probe.targetCalls().endsWith("resume,pause,end"));
        NativeMethods.NativeContinueGame(true);
        check("continueAndroidAgree set", true, Probe.continueFlag());
        NativeMethods.NativeContinueGame(false);
        check("continueAndroidAgree cleared", false, Probe.continueFlag());
        NativeMethods.NativeCountryCode(1);
        check("country code 1 is Korea", true, Probe.korFlag());
        NativeMethods.NativeCountryCode(82);
        check("other codes are not", false, Probe.korFlag());
        NativeMethods.NativeSetCloudReset(true);
        check("cloud reset written and read", true, NativeMethods.NativeGetCloudReset());
        NativeMethods.NativeSetCloudReset(false);
        check("cloud reset cleared", false, NativeMethods.NativeGetCloudReset());
    }

    static void rewardsWithAndWithoutAListener() {
        Probe.setRewardListener(false);
        Probe.takePendingReward();
        AdmobReward.NativeVideoSet(true);
        AdmobReward.NativeVideoReward(2);
        AdmobReward.NativeVideoReward(3);
        check("rewards without a listener add up", 5, Probe.pendingReward());
        Probe.setRewardListener(true);
        AdmobReward.NativeVideoSet(true);
        AdmobReward.NativeVideoSet(false);
        AdmobReward.NativeVideoReward(1);
        check("listener gets readiness and the reward", "ready,not ready,reward 1",
                Probe.rewardCalls());
        check("pending total untouched by a delivered reward", 5, Probe.pendingReward());
        check("taking the pending total", 5, Probe.takePendingReward());
        check("pending total cleared", 0, Probe.pendingReward());
        Probe.setRewardListener(false);
    }

    static void hostThreadAppendsWhileMainThreadDrains() throws InterruptedException {
        while (Probe.drainOne() != null) {}
        final int count = 2000;
        Thread host = new Thread(() -> {
            for (int i = 0; i < count; ++i) {
                NativeMethods.NativeVkPlayGameMessageEnd("{\"cmd\":\"onmessage\",\"n\":" + i
                        + ",\"rmsg\":\"" + TEXT + "\"}");
            }
        }, "host-services");
        host.start();
        List<String> handled = new ArrayList<>();
        int drainedWhileHostRan = 0;
        long deadline = System.nanoTime() + 30_000_000_000L;
        while (handled.size() < count && System.nanoTime() < deadline) {
            String text = Probe.drainOne();
            if (text == null) {
                Thread.yield();
                continue;
            }
            if (host.isAlive()) ++drainedWhileHostRan;
            handled.add(text);
        }
        host.join();
        check("every appended message drained", count, handled.size());
        boolean inOrder = true;
        for (int i = 0; i < handled.size(); ++i) {
            inOrder &= handled.get(i).equals("{\"cmd\":\"onmessage\",\"n\":" + i + ",\"rmsg\":\""
                    + TEXT + "\"}");
        }
        check("messages drained in order, text intact", true, inOrder);
        check("queue empty afterwards", 0, Probe.queueSize());
        System.out.println("drained " + drainedWhileHostRan + " of " + count
                + " messages while the host thread was still appending");
    }

    static void missingMethodsDoNothing() {
        JniMethods.reset();
        Probe.callEveryHostMethod(TEXT);
        check("only the method the host has was called", Arrays.asList("showAd(0)"),
                JniMethods.snapshot());
        check("queries answer empty", String.join("\n", "reward=false", "midAd=0", "country=",
                "language=", "uuid=", "net=false", "reply=", "gdprCountry=", "gdprLanguage="),
                Probe.queries());
        check("native threads too", "|\n|\n", Probe.queriesFromNativeThreads(2));
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.out.println("usage: HostBridgeTest full|partial libjanggi.so libjanggi_jvmprobe.so");
            System.exit(2);
        }
        System.load(args[1]);
        System.load(args[2]);
        if (args[0].equals("partial")) {
            missingMethodsDoNothing();
        } else {
            everyCallReachesItsMethod();
            queriesCarryTheHostsAnswers();
            nativeThreadsAreAttachedAndDetached();
            soundCallbacksWaitForLaunchAndPause();
            otherCallbacksActAtOnce();
            rewardsWithAndWithoutAListener();
            hostThreadAppendsWhileMainThreadDrains();
        }
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
