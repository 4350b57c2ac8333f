package com.velkor.util;

import java.util.ArrayList;
import java.util.List;

/**
 * An older host that has only the banner ad and a getCountry of the wrong
 * type; AppActivity and GdprManager do not exist at all. Every other call of
 * the game must quietly do nothing.
 */
public final class JniMethods {
    public static final List<String> calls = new ArrayList<>();
    public static final List<String> threads = new ArrayList<>();

    private JniMethods() {}

    public static synchronized List<String> snapshot() { return new ArrayList<>(calls); }

    public static synchronized void reset() {
        calls.clear();
        threads.clear();
    }

    public static synchronized void showAd(int kind) {
        calls.add("showAd(" + kind + ")");
        threads.add(Thread.currentThread().getName());
    }

    public static int getCountry() { return 82; }
}
