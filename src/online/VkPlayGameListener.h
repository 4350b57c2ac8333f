// What a screen or the application manager hears from the game services and
// the online session: sign-in and sign-out results, invitations, errors, and
// the "onmessage" and "onsetdata" texts of the match. Called on the main
// thread by the dispatcher (VkPlayGameDispatcher), one queued text at a time.
//
// Implemented by `AppManager`, the menu and the play screen, which register
// while they are alive. Every operation does nothing by default.
#pragma once

#include <string>

namespace janggi::online {

class VkPlayGameListener {
  public:
    virtual ~VkPlayGameListener() = default;

    virtual void onLoginSuccess() {}
    virtual void onLoginFail() {}
    virtual void onLogoutSuccess() {}
    virtual void onLogoutFail() {}
    virtual void onLoginInvited() {}
    virtual void onInvited() {}
    virtual void onError(const std::string& /*text*/) {}
    virtual void onMessage(const std::string& /*text*/) {}
    virtual void onSetData(const std::string& /*text*/) {}
};

}  // namespace janggi::online
