// The matching panel of the menu (popup 4): the panel with the two flag wells,
// the cancel button (shown once the service answers), both players' flags and
// names, and while the opponent is unknown a slot-machine reel of country
// flags running down through the opponent's well. It owns the search's flow
// (MatchingFlow) and is its view. While it is in the running scene it hears
// the game messages itself (registered with the dispatcher like the menu);
// the menu forwards its back key and its online button here.
//
// Owner: the menu layer (a child node, built once on first use). Main thread.
#pragma once

#include <json/json.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine2d/scene/Node.h"
#include "menu/MatchingFlow.h"
#include "online/VkPlayGameListener.h"
#include "ui/TouchSprite.h"

namespace e2d {
class ClippingNode;
class Label;
class Sprite;
}  // namespace e2d
class VkLayer;
namespace janggi::online {
class VkPlayGameDispatcher;
}

namespace menu {

class MatchingPanel final : public e2d::Node,
                            public MatchingView,
                            public janggi::online::VkPlayGameListener {
  public:
    struct Hooks {
        // Where the panel registers for game messages while it is on screen;
        // null (or empty) once the application is torn down.
        std::function<janggi::online::VkPlayGameDispatcher*()> dispatcher;
        // Before the panel shows: close the options slide and the services
        // panel at once.
        std::function<void()> beforeShow;
        // The panel showed / went (the menu's popup bookkeeping).
        std::function<void(bool shown)> shownChanged;
        // Every button of the menu on or off.
        std::function<void(bool enabled)> setMenuTouch;
        // Level index 0, game mode 0, the play screen through the loading screen.
        std::function<void()> startOnlineGame;
        // One trace line of the search's steps ("matching" with its "step").
        std::function<void(const Json::Value& fields)> trace;
    };

    static constexpr int kReelFlags = 20;
    // ISO 3166-1 alpha-2, alphabetical.
    static const std::array<const char*, 249> kCountryCodes;

    // `owner`: the menu layer, whose input state guards the cancel button and
    // which holds the notices.
    static MatchingPanel* create(VkLayer* owner, janggi::online::GameServices& services,
                                 PlayerDataInfo& me, PlayerDataInfo& opponent, Hooks hooks);

    MatchingFlow& flow() { return *m_flow; }
    // "country/<code>.webp", or "country/none.webp" when there is no such image.
    static std::string flagImage(const std::string& country);

    // The online button: opens the panel and starts the search.
    void startSearch(int hour) { m_flow->start(hour); }
    // The menu's back key while the panel shows (see MatchingFlow::onBackKey).
    bool onBackKey() { return m_flow->onBackKey(); }

    // [SECTION] Node: registration while on screen, the flow's frame
    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void update(float dt) override;

    // [SECTION] VkPlayGameListener
    void onMessage(const std::string& text) override { m_flow->onMessage(text); }
    void onSetData(const std::string& text) override { m_flow->onSetData(text); }
    void onError(const std::string& text) override { m_flow->onError(text); }

    // [SECTION] MatchingView
    void showPanel() override;
    void hidePanel() override;
    void setCancelVisible(bool visible) override;
    void setReelVisible(bool visible) override;
    void refreshFlags() override;
    void setMenuTouch(bool enabled) override;
    void showNotice(const std::string& key) override;
    void showErrorNotice(const std::string& text) override;
    void startOnlineGame() override;

    // Queries for tests and the trace.
    bool isCancelVisible() const;
    bool isReelVisible() const;
    float reelY() const;

  private:
    ~MatchingPanel() override;
    void detach();
    MatchingPanel(VkLayer* owner, janggi::online::GameServices& services, PlayerDataInfo& me,
                  PlayerDataInfo& opponent, Hooks hooks);
    bool build();
    void buildReel();
    void tickReel(float dt);
    void notice(const std::string& keyOrText, bool isKey);
    void trace(const char* step, const std::string& detail = {}) const;
    bool onClick_MultiPopClose(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id,
                               int tag, bool inside);
    void onNoticeOk() {}

    VkLayer* m_owner;
    PlayerDataInfo& m_me;
    PlayerDataInfo& m_opponent;
    Hooks m_hooks;
    std::unique_ptr<MatchingFlow> m_flow;

    e2d::Sprite* m_panel = nullptr;
    TouchSprite* m_cancel = nullptr;
    e2d::Sprite* m_myFlag = nullptr;
    e2d::Sprite* m_oppFlag = nullptr;
    e2d::Label* m_myName = nullptr;
    e2d::Label* m_oppName = nullptr;
    e2d::ClippingNode* m_reel = nullptr;
    e2d::Node* m_strip = nullptr;
    float m_flagHeight = 56.0f;
    bool m_registered = false;
};

}  // namespace menu
