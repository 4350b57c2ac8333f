// The Android host: every host call is a static Java method call on
// com/velkor/util/JniMethods, com/velkor/hexaplay/AppActivity or
// com/velkor/util/GdprManager. Texts cross as UTF-8 on this side. A method the
// host lacks, a class that was not found or a Java exception makes the call do
// nothing: queries then answer false, 0 or an empty text, and the pending
// exception is cleared so the VM stays usable.
//
// Owner: the library's load hook installs one instance for the life of the
// process. Thread: any (threads unknown to the VM are attached, JniEnv.h).
#pragma once

#include "host/Host.h"

namespace janggi::host::jni {

class JniHost : public Host {
  public:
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
};

}  // namespace janggi::host::jni
