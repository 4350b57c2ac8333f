/*
 * Turns the screens' service calls into calls on the current Host. Rewarded videos also flow the
 * other way: the host calls the Forwarder, which passes the news to the screen's listener held in
 * an atomic pointer. Setting or clearing a listener changes both that pointer and the host's
 * registration.
 */
#include "shell/HostAppServices.h"

#include <json/json.h>

#include <atomic>

#include "base/JsonText.h"
#include "host/Host.h"
#include "host/HostCallbacks.h"
#include "shell/Logo.h"

namespace janggi::shell {

namespace {

// The store whose pages and links the game opens (the host's numbering).
constexpr int kStore = 4;

class HostServices final : public AppServices {
  public:
    void showBanner(int kind) override { host().showAd(kind); }
    void hideBanner() override { host().hideAd(); }
    void showMediumAd(int kind) override { host().showMidAd(kind); }
    void hideMediumAd() override { host().hideMidAd(); }
    void showFullAd() override { host().showFullAd(); }

    bool rewardedVideoReady() override { return host().getAdmobRewardState(); }
    void setRewardListener(RewardListener* listener) override {
        // The target is stored before the forwarder is registered, so news arriving at once finds
        // the new listener.
        m_forwarder.target.store(listener);
        janggi::host::setRewardListener(listener != nullptr ? &m_forwarder : nullptr);
    }
    void clearRewardListener(RewardListener* listener) override {
        // A failed exchange overwrites its first argument, hence the copy. The target is cleared
        // only if it is still this listener: when the play screen has already taken over, the
        // menu's late clear changes nothing.
        AppServices::RewardListener* expected = listener;
        if (listener == nullptr || !m_forwarder.target.compare_exchange_strong(expected, nullptr)) {
            return;
        }
        // The host must be told too: a forwarder left registered without a target would swallow
        // rewards instead of leaving them for takePendingReward. A registration that is not the
        // forwarder is left alone.
        if (janggi::host::getRewardListener() == &m_forwarder) {
            janggi::host::setRewardListener(nullptr);
        }
    }
    int takePendingReward() override { return janggi::host::takePendingReward(); }

    void share(int store) override { host().goshare(store); }
    void openStorePage() override { host().goMarketApp(kStore, Logo::kAppId); }
    void openMakerStore() override { host().goGoogleVelkor(); }
    void openVideoChannel() override { host().goVelkorYouTube(); }
    void openUrl(const std::string& url) override { host().openUrl(url); }
    void openConsentUrl(const std::string& url) override { host().gdpr_openUrl(url); }

    // One report becomes two host calls, in this order.
    void reportScreen(const std::string& screen) override {
        host().sendTrackerScreenInfo(screen);
        host().sendScreenname(screen);
    }
    void reportEvent(const std::string& category, const std::string& action,
                     const std::string& label, const std::string& detail,
                     std::int64_t count) override {
        host().sendTrackerInfo(category, action, label, detail, count);
    }
    void reportSessionEnd() override { host().igaworksendsession(); }

    void sendServicesCommand(const std::string& cmd) override {
        // Building the text through Json::Value escapes quotes and backslashes in cmd.
        Json::Value command(Json::objectValue);
        command["cmd"] = cmd;
        host().vkPlayGameMessage(styledJson(command));
    }

  private:
    // Looked up on each call, so a host swapped in later, as the tests do, receives the calls.
    static janggi::host::Host& host() { return janggi::host::Host::getInstance(); }

    // The host knows one listener of its own kind; this one hands its news
    // to the screen that listens now. The host may call it from its own
    // thread, hence the atomic.
    struct Forwarder final : janggi::host::RewardListener {
        void onChangeState(bool ready) override {
            if (AppServices::RewardListener* t = target.load()) t->onChangeState(ready);
        }
        void onReward(int amount) override {
            // One load serves both the null check and the call, so a target cleared in between
            // cannot turn into a null call.
            if (AppServices::RewardListener* t = target.load()) t->onReward(amount);
        }
        std::atomic<AppServices::RewardListener*> target{nullptr};
    };
    Forwarder m_forwarder;
};

}  // namespace

AppServices& hostAppServices() {
    // The host keeps a pointer to the forwarder inside this object, so it has to stay in place for
    // as long as it is registered.
    static HostServices s_services;
    return s_services;
}

}  // namespace janggi::shell
