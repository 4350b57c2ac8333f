// What the screens ask of the application beyond their own nodes: the
// adverts, sharing, links and the store pages, analytics, the game services'
// commands (sign-in, achievements, leaderboards) and the rewarded videos.
// Screens reach them only through this interface, handed to them in their
// environment struct; the running program hands them `hostAppServices()`
// (HostAppServices.h), which passes each call to the host app. Every call
// does nothing here, so a test overrides only what it watches.
//
// Owner: whoever fills the screen's environment (the program's instance lives
// for the process). Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace janggi::shell {

class AppServices {
  public:
    // A screen that offers rewarded videos (the menu, the play screen).
    class RewardListener {
      public:
        virtual ~RewardListener() = default;
        // A rewarded video became ready (true) or is no longer ready (false).
        virtual void onChangeState(bool ready) = 0;
        // A rewarded video was watched to the end.
        virtual void onReward(int amount) = 0;
    };

    virtual ~AppServices() = default;

    // [Adverts] `kind` is the host's placement (0 the default one).
    virtual void showBanner(int /*kind*/) {}
    virtual void hideBanner() {}
    virtual void showMediumAd(int /*kind*/) {}
    virtual void hideMediumAd() {}
    virtual void showFullAd() {}

    // [Rewarded videos]
    virtual bool rewardedVideoReady() { return false; }
    // Makes `listener` the one told about rewarded videos (null: nobody).
    virtual void setRewardListener(RewardListener* /*listener*/) {}
    // Stops telling `listener`, when it is the one told.
    virtual void clearRewardListener(RewardListener* /*listener*/) {}
    // Rewards for videos watched while nobody listened, added up; the total
    // is cleared.
    virtual int takePendingReward() { return 0; }

    // [Sharing, links and stores]
    // Shares the app (`store` names the store whose link is shared).
    virtual void share(int /*store*/) {}
    // This app's page in the store (where players review it).
    virtual void openStorePage() {}
    // The maker's page of games in the store.
    virtual void openMakerStore() {}
    // The maker's video channel.
    virtual void openVideoChannel() {}
    virtual void openUrl(const std::string& /*url*/) {}
    // A page about the consent to data use.
    virtual void openConsentUrl(const std::string& /*url*/) {}

    // [Analytics]
    // The screen now shown ("MENU").
    virtual void reportScreen(const std::string& /*screen*/) {}
    virtual void reportEvent(const std::string& /*category*/, const std::string& /*action*/,
                             const std::string& /*label*/, const std::string& /*detail*/,
                             std::int64_t /*count*/) {}
    // The player is about to leave the app (the exit confirmation opened).
    virtual void reportSessionEnd() {}

    // [Game services] One command, {"cmd": cmd}, to the host's game services.
    virtual void sendServicesCommand(const std::string& /*cmd*/) {}
};

}  // namespace janggi::shell
