package com.velkor.util;

/** Stand-in for the consent manager's static methods. */
public final class GdprManager {
    private GdprManager() {}

    public static String gdpr_getCountry() {
        JniMethods.record("gdpr_getCountry()");
        return "DE";
    }

    public static String gdpr_getLanguage() {
        JniMethods.record("gdpr_getLanguage()");
        return "de";
    }

    public static void gdpr_openUrl(String url) { JniMethods.record("gdpr_openUrl(" + url + ")"); }
}
