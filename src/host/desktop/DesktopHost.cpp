/*
 * Answers the game's host calls on a Linux desktop. Locale, data folder and user name are settled
 * once in the constructor, and analytics and game-service commands are passed on to the two member
 * objects that own them. Every link, whether given by the game or built here, goes through
 * openLink, which checks it before it is opened, logged or reported. Ad calls do nothing visible,
 * except that a rewarded video calls straight back into the game before the request returns.
 */
#include "host/desktop/DesktopHost.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "base/Files.h"
#include "base/Log.h"
#include "host/HostCallbacks.h"
#include "host/desktop/DeviceId.h"
#include "host/desktop/LinkOpener.h"

namespace janggi::desktop {
namespace {

constexpr const char* kTag = "desktop";
constexpr const char* kThisApp = "com.velkor.hexaplay";
constexpr const char* kMakerStorePage = "https://play.google.com/store/apps/developer?id=Velkor";
constexpr const char* kMakerVideoChannel = "https://www.youtube.com/@velkor";

// Guarantees the trailing slash, since file names are appended to the result directly: "/tmp/x"
// becomes "/tmp/x/". An empty result stays empty and does not turn into "/", the root folder.
std::string folderOf(const DesktopHostOptions& options) {
    std::string folder =
        options.dataFolder.empty() ? vkutils::getWritablePath() : options.dataFolder;
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

std::string localUserName(const DesktopHostOptions& options) {
    if (!options.userName.empty()) return options.userName;
    // The injected lookup replaces the real environment completely: if it has no USER, the next
    // step is the account database, not std::getenv.
    const char* user = options.getEnv ? options.getEnv("USER") : std::getenv("USER");
    if (user != nullptr && user[0] != '\0') return user;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && found->pw_name[0] != '\0') {
        // The name may point into the local buffer, so it must be copied into the returned string
        // before this function ends.
        return found->pw_name;
    }
    return "local";
}

// The default poster puts reports on the shared game-message queue, so the game handles them when
// it drains the queue and not inside the command that caused them.
LocalGameServices::Poster posterOf(const DesktopHostOptions& options) {
    if (options.post) return options.post;
    return [](std::string text) { host::callbacks::NativeVkPlayGameMessageEnd(std::move(text)); };
}

}  // namespace

// Members are initialised in the order the header declares them, and the later ones read m_options
// and m_folder. Those two must stay declared first, and the initialisers must use m_options,
// because the options parameter has already been moved from. Without a folder the analytics path
// is left empty as well, which turns the log file off.
DesktopHost::DesktopHost(DesktopHostOptions options)
    : m_options(std::move(options)),
      m_folder(folderOf(m_options)),
      m_locale(localeFromEnvironment(m_options.getEnv)),
      m_analytics(m_folder.empty() ? std::string() : m_folder + "analytics.log"),
      m_services(m_folder, localUserName(m_options), posterOf(m_options)) {
    // Only the language is replaced; the country still comes from the locale, so "en" on a ko_KR
    // machine reports "en" with "KR".
    if (!m_options.language.empty()) m_locale.language = m_options.language;
}

// No ads on the desktop: the calls are noted for debugging only.
void DesktopHost::showAd(int kind) { JLOG_DEBUG(kTag, "banner ad %d (none on desktop)", kind); }
void DesktopHost::hideAd() {}
int DesktopHost::showMidAd(int kind) {
    JLOG_DEBUG(kTag, "medium ad %d (none on desktop)", kind);
    return 0;
}
void DesktopHost::hideMidAd() {}
void DesktopHost::showFullAd() { JLOG_DEBUG(kTag, "full-screen ad (none on desktop)"); }
// There are no ads on the desktop: a rewarded video counts as watched the
// moment it is asked for, and another is ready at once, so a player who runs
// out of undos is never stuck.
void DesktopHost::showVideoAd() {
    JLOG_INFO(kTag, "no rewarded videos on desktop: the reward is granted at once");
    // Both callbacks run on this thread before showVideoAd returns, so the calling screen must be
    // ready for them. With no listener registered the reward is kept in the pending total, while
    // the ready state is dropped.
    host::callbacks::NativeVideoReward(1);
    host::callbacks::NativeVideoSet(true);
}
bool DesktopHost::getAdmobRewardState() { return true; }

void DesktopHost::sendTrackerScreenInfo(const std::string& screen) {
    m_analytics.append("screen", screen);
}
void DesktopHost::sendScreenname(const std::string& screen) {
    m_analytics.append("screenname", screen);
}
void DesktopHost::sendTrackerInfo(const std::string& category, const std::string& action,
                                  const std::string& label, const std::string& detail,
                                  std::int64_t count) {
    m_analytics.append("tracker", category + " " + action + " " + label + " " + detail + " " +
                                      std::to_string(count));
}
void DesktopHost::sendAnalytics(const std::string& event, const std::string& paramsJson) {
    m_analytics.append("event", event + " " + paramsJson);
}
void DesktopHost::igaworksendsession() { m_analytics.append("session", "exit prompt"); }

std::string DesktopHost::getCountry() { return m_locale.country; }
std::string DesktopHost::getLanguage() { return m_locale.language; }
std::string DesktopHost::getDeviceUuid() {
    // The id is loaded or created on the first request and then kept in memory. Without a folder
    // there is nowhere to store one, so the answer stays empty.
    if (m_deviceId.empty() && !m_folder.empty()) m_deviceId = loadOrCreateDeviceId(m_folder);
    return m_deviceId;
}
bool DesktopHost::checkNet() { return true; }

// Letting through only letters, digits, dots and underscores means the id can be added to the
// address without escaping and cannot add a parameter of its own. An id such as "a&b" gives an
// empty string, which goMarketApp treats as a refusal.
std::string DesktopHost::storePageUrl(const std::string& appId) {
    if (appId.empty() || appId.size() > 128) return {};
    for (char c : appId) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!ok) return {};
    }
    return "https://play.google.com/store/apps/details?id=" + appId;
}

// A refused address is neither opened nor passed to onLink. One that passes the check is reported
// exactly once if onLink is set, with false when opening is switched off or the opener fails.
void DesktopHost::openLink(const std::string& url) {
    if (!isWebUrl(url)) {
        JLOG_WARN(kTag, "refused to open a link that is not a web page");
        return;
    }
    if (!m_options.openLinks) {
        JLOG_INFO(kTag, "link not opened (no window for a player): %s", url.c_str());
        if (m_options.onLink) m_options.onLink(url, false);
        return;
    }
    // A custom opener replaces xdg-open entirely; there is no second try when it returns false.
    const bool opened = m_options.linkOpener ? m_options.linkOpener(url) : openWithXdgOpen(url);
    if (!opened) JLOG_WARN(kTag, "could not open %s", url.c_str());
    if (m_options.onLink) m_options.onLink(url, opened);
}

// The store number is ignored: whichever store the game names, the desktop opens the same kind of
// page.
void DesktopHost::goMarketApp(int, const std::string& appId) {
    const std::string url = storePageUrl(appId);
    if (url.empty()) {
        JLOG_WARN(kTag, "store page refused: bad app id");
        return;
    }
    openLink(url);
}
void DesktopHost::goUpdate(int store, const std::string& appId) { goMarketApp(store, appId); }
void DesktopHost::goGoogleVelkor() { openLink(kMakerStorePage); }
void DesktopHost::goVelkorYouTube() { openLink(kMakerVideoChannel); }
void DesktopHost::openUrl(const std::string& url) { openLink(url); }
// Sharing on the desktop opens the page a friend would be sent to.
void DesktopHost::goshare(int) { openLink(storePageUrl(kThisApp)); }

std::string DesktopHost::vkPlayGameMessage(const std::string& commandJson) {
    return m_services.handle(commandJson);
}

std::string DesktopHost::gdpr_getCountry() { return m_locale.country; }
std::string DesktopHost::gdpr_getLanguage() { return m_locale.language; }
void DesktopHost::gdpr_openUrl(const std::string& url) { openLink(url); }

void DesktopHost::appWillEnterForeground() { host::callbacks::NativeSetSoundResume(); }

void DesktopHost::vibrate(int ms) { JLOG_DEBUG(kTag, "vibrate %d ms (no vibrator)", ms); }

}  // namespace janggi::desktop
