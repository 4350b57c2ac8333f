// The host of the desktop game: what the phone app would do for the game, done
// on a Linux machine. Device language and country come from the locale; the
// device id lives in the writable folder; web pages open in the browser
// (xdg-open) when the game runs in a window for a player, and are only logged
// and reported (offscreen, under a script); analytics go
// to a local log file; there are no ads (a rewarded video is always ready and
// grants its reward at once); the
// game services are local (LocalGameServices).
//
// Owner: the desktop main() creates it, installs it with `Host::install` and
// keeps it until teardown. Thread: main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/Host.h"
#include "host/desktop/AnalyticsLog.h"
#include "host/desktop/DesktopLocale.h"
#include "host/desktop/LocalGameServices.h"

namespace janggi::desktop {

struct DesktopHostOptions {
    // Folder for the device id, analytics log and local game services, ending
    // in '/'; empty: the writable folder (vkutils::getWritablePath()).
    std::string dataFolder;
    // Open web pages in the browser, or only log them (no window, a script).
    bool openLinks = false;
    // Opens one checked web address; xdg-open when empty.
    std::function<bool(const std::string& url)> linkOpener;
    // Told of every checked web address asked for, and whether it was opened.
    std::function<void(const std::string& url, bool opened)> onLink;
    // Environment lookup for the locale; std::getenv when empty.
    EnvLookup getEnv;
    // The language to report instead of the locale's ("ko", "en"); empty: the locale's.
    std::string language;
    // Signed-in name; $USER, else the account name, else "local" when empty.
    std::string userName;
    // Where game-services reports go; the game-message queue when empty.
    LocalGameServices::Poster post;
};

class DesktopHost : public host::Host {
  public:
    explicit DesktopHost(DesktopHostOptions options = {});

    void showAd(int kind) override;
    void hideAd() override;
    int showMidAd(int kind) override;
    void hideMidAd() override;
    void showFullAd() override;
    void showVideoAd() override;
    bool getAdmobRewardState() override;
    void sendTrackerScreenInfo(const std::string& screen) override;
    void sendScreenname(const std::string& screen) override;
    void sendTrackerInfo(const std::string& category, const std::string& action,
                         const std::string& label, const std::string& detail,
                         std::int64_t count) override;
    void sendAnalytics(const std::string& event, const std::string& paramsJson) override;
    void igaworksendsession() override;
    std::string getCountry() override;
    std::string getLanguage() override;
    std::string getDeviceUuid() override;
    bool checkNet() override;
    void goMarketApp(int store, const std::string& appId) override;
    void goUpdate(int store, const std::string& appId) override;
    void goGoogleVelkor() override;
    void goVelkorYouTube() override;
    void openUrl(const std::string& url) override;
    void goshare(int store) override;
    std::string vkPlayGameMessage(const std::string& commandJson) override;
    std::string gdpr_getCountry() override;
    std::string gdpr_getLanguage() override;
    void gdpr_openUrl(const std::string& url) override;
    void vibrate(int ms) override;

    LocalGameServices& gameServices() { return m_services; }

    // Links open from now on (or stop opening).
    void setOpenLinks(bool open) { m_options.openLinks = open; }

    // The window came back to the foreground. The phone app reports this with
    // its sound-resume callback, which the game waits for before it resumes
    // the music; the desktop main() calls this instead.
    void appWillEnterForeground();

    // The store page of an app id made of letters, digits, '.' and '_';
    // empty for anything else.
    static std::string storePageUrl(const std::string& appId);

  private:
    void openLink(const std::string& url);

    DesktopHostOptions m_options;
    std::string m_folder;
    DeviceLocale m_locale;
    std::string m_deviceId;
    AnalyticsLog m_analytics;
    LocalGameServices m_services;
};

}  // namespace janggi::desktop
