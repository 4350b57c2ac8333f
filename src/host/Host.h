// The calls the game makes on its host application: ads, analytics, device
// queries, links, the game-services command channel, consent screens and the
// vibrator. The game reaches the host only through `Host::getInstance()`, so no
// screen or manager knows whether the host is the Android app (JNI glue in
// host/jni) or the desktop host (host/desktop).
//
// Owner: whoever installs a host keeps it alive until it is uninstalled (the
// desktop main(), the JNI library's load hook, a test's `ScopedHost`). Until
// something is installed, every call does nothing and every query answers
// false, 0 or an empty text, exactly as when the host lacks the method.
// Thread: calls are made on the main thread; installing happens at start-up or
// in a test, before other threads call.
#pragma once

#include <cstdint>
#include <string>

namespace janggi::host {

class Host {
  public:
    virtual ~Host() = default;

    // Ads. The kind passed is always 0; `showMidAd`'s result is ignored.
    virtual void showAd(int kind) = 0;
    virtual void hideAd() = 0;
    virtual int showMidAd(int kind) = 0;
    virtual void hideMidAd() = 0;
    virtual void showFullAd() = 0;
    // Starts a rewarded video; readiness and rewards come back through the
    // reward callbacks (HostCallbacks.h).
    virtual void showVideoAd() = 0;
    // True when a rewarded video is ready to be shown.
    virtual bool getAdmobRewardState() = 0;

    // Analytics. Screen names such as "LOGO", "MENU", "AGREE".
    virtual void sendTrackerScreenInfo(const std::string& screen) = 0;
    virtual void sendScreenname(const std::string& screen) = 0;
    virtual void sendTrackerInfo(const std::string& category, const std::string& action,
                                 const std::string& label, const std::string& detail,
                                 std::int64_t count) = 0;
    // Event name and its parameters as JSON text.
    virtual void sendAnalytics(const std::string& event, const std::string& paramsJson) = 0;
    // Sent when the exit confirmation opens.
    virtual void igaworksendsession() = 0;

    // Device, read once at start.
    virtual std::string getCountry() = 0;
    virtual std::string getLanguage() = 0;
    virtual std::string getDeviceUuid() = 0;
    // False: no web request is attempted.
    virtual bool checkNet() = 0;

    // Links. `store` is always 4; `appId` is this app's id or the one the
    // version check names.
    virtual void goMarketApp(int store, const std::string& appId) = 0;
    virtual void goUpdate(int store, const std::string& appId) = 0;
    virtual void goGoogleVelkor() = 0;
    virtual void goVelkorYouTube() = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual void goshare(int store) = 0;

    // Game services: a JSON command in, a JSON reply out (empty when the host
    // has no answer; the caller then replies "50001"). Later results arrive as
    // texts through `NativeVkPlayGameMessageEnd`.
    virtual std::string vkPlayGameMessage(const std::string& commandJson) = 0;

    // Consent screens only.
    virtual std::string gdpr_getCountry() = 0;
    virtual std::string gdpr_getLanguage() = 0;
    virtual void gdpr_openUrl(const std::string& url) = 0;

    // Vibrates for `ms` milliseconds (the clock's and settings' alerts).
    virtual void vibrate(int ms) = 0;

    // The installed host, or the do-nothing host when none is installed.
    static Host& getInstance();
    // Installs `host` (not owned; null uninstalls) and returns the previous one
    // (null when the do-nothing host was in use).
    static Host* install(Host* host);
};

// A host whose every call does nothing: queries answer false, 0 or empty. Used
// when nothing is installed and as a base for hosts that implement only a few
// calls.
class NullHost : public Host {
  public:
    void showAd(int) override {}
    void hideAd() override {}
    int showMidAd(int) override { return 0; }
    void hideMidAd() override {}
    void showFullAd() override {}
    void showVideoAd() override {}
    bool getAdmobRewardState() override { return false; }
    void sendTrackerScreenInfo(const std::string&) override {}
    void sendScreenname(const std::string&) override {}
    void sendTrackerInfo(const std::string&, const std::string&, const std::string&,
                         const std::string&, std::int64_t) override {}
    void sendAnalytics(const std::string&, const std::string&) override {}
    void igaworksendsession() override {}
    std::string getCountry() override { return {}; }
    std::string getLanguage() override { return {}; }
    std::string getDeviceUuid() override { return {}; }
    bool checkNet() override { return false; }
    void goMarketApp(int, const std::string&) override {}
    void goUpdate(int, const std::string&) override {}
    void goGoogleVelkor() override {}
    void goVelkorYouTube() override {}
    void openUrl(const std::string&) override {}
    void goshare(int) override {}
    std::string vkPlayGameMessage(const std::string&) override { return {}; }
    std::string gdpr_getCountry() override { return {}; }
    std::string gdpr_getLanguage() override { return {}; }
    void gdpr_openUrl(const std::string&) override {}
    void vibrate(int) override {}
};

// Installs a host for the lifetime of a scope and puts the previous one back.
// Tests use it with a `RecordingHost`.
class ScopedHost {
  public:
    explicit ScopedHost(Host& host) : m_previous(Host::install(&host)) {}
    ~ScopedHost() { Host::install(m_previous); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

  private:
    Host* m_previous;
};

}  // namespace janggi::host
