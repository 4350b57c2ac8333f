// A host for tests: records every call as one line of text ("showAd(0)",
// "openUrl(https://example.org)", "sendTrackerInfo(MENU,MAINMENU,SELECT,END_CALLSHOP,1)")
// and answers queries with values the test sets. Install it with `ScopedHost`.
//
// Owner: the test. Thread: any; the log and the answers are guarded by a mutex.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "host/Host.h"

namespace janggi::host {

class RecordingHost : public Host {
  public:
    // Answers given to the queries; change them before the code under test runs.
    struct Answers {
        bool rewardReady = false;
        int midAdResult = 0;
        std::string country;
        std::string language;
        std::string deviceUuid;
        bool netAvailable = true;
        std::string gameMessageReply;
        std::string gdprCountry;
        std::string gdprLanguage;
    };

    void setAnswers(Answers answers);

    // Every call so far, oldest first.
    std::vector<std::string> calls() const;
    // Calls whose name (the text before '(') equals `name`.
    std::vector<std::string> callsNamed(const std::string& name) const;
    void clear();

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

  private:
    void record(std::string line);

    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
    Answers m_answers;
};

}  // namespace janggi::host
