// The search for an online opponent from the menu's online button to the
// loading of the play screen: it starts the session with the player's grade
// and a random-join limit that depends on the hour, follows the session's
// reports (connected, opponent left, disconnected), runs the start handshake
// with the opponent (identity, records and their acknowledgement, the start
// 1.5 s after both records are through, within a time limit) and ends the
// search on cancel, the back key, a lost session, a handshake that never
// completes or a game-services error with the notice the player sees. It draws nothing: the
// matching panel (MatchingPanel) and the menu do, through `MatchingView`.
//
// The opponent is not trusted: its record is read through the guarded JSON
// reader, its grade and totals are kept in range and its country is accepted
// only as a two-letter code (it names a flag image).
//
// Owner: the menu, while it is on screen. Thread: main thread.
#pragma once

#include <string>

#include "match/PlayerDataInfo.h"

namespace janggi::online {
class GameServices;
}

namespace menu {

// What the search shows and asks of the menu.
class MatchingView {
  public:
    virtual ~MatchingView() = default;
    // The panel (popup 4) with the reel running and both flags refreshed.
    virtual void showPanel() = 0;
    virtual void hidePanel() = 0;
    virtual void setCancelVisible(bool visible) = 0;
    virtual void setReelVisible(bool visible) = 0;
    // Both flags and names from the players' records.
    virtual void refreshFlags() = 0;
    // Every button of the menu, the panel's cancel button included.
    virtual void setMenuTouch(bool enabled) = 0;
    // A notice popup with the string-table text of `key`.
    virtual void showNotice(const std::string& key) = 0;
    // A notice popup with a game-services error text as it came.
    virtual void showErrorNotice(const std::string& text) = 0;
    // Loads the play screen for an online match.
    virtual void startOnlineGame() = 0;
};

class MatchingFlow {
  public:
    static constexpr float kResendSeconds = 0.5f;
    static constexpr float kStartDelaySeconds = 1.5f;
    // From the opponent's first word to both records through: past this the
    // search ends with its notice (a peer that never acknowledges would
    // otherwise keep the panel, and the menu's touch, for ever).
    static constexpr float kHandshakeSeconds = 10.0f;
    // The only record format this game speaks.
    static constexpr int kRecordVersion = 1;
    // Opponent texts longer than this are cut (they are shown on the panel).
    static constexpr std::size_t kMaxNameLength = 32;

    MatchingFlow(janggi::online::GameServices& services, MatchingView& view, PlayerDataInfo& me,
                 PlayerDataInfo& opponent);

    // Random joins allowed before a room is created, by the local hour 0..23.
    static int randomJoinLimit(int hour);
    // A country text as a flag name: two lower-case letters, else "none".
    static std::string flagCode(const std::string& country);

    // The online button: opens the panel and starts the session.
    void start(int hour);
    // The panel's cancel button.
    void cancel();
    // The back key while the panel shows: true when the flow took it (it
    // cancels once connected and is swallowed before).
    bool onBackKey();

    // What the menu hears while it is alive.
    void onMessage(const std::string& text);
    void onSetData(const std::string& text);
    void onError(const std::string& text);
    // The menu's frame: the record's repetition and the scheduled start.
    void update(float dt);

    bool panelShown() const { return m_panelShown; }
    bool connected() const { return m_connected; }
    bool startScheduled() const { return m_startScheduled; }
    bool resending() const { return m_resending; }
    bool opponentKnown() const { return m_opponentKnown; }
    bool accepted() const { return m_accepted; }

  private:
    void leaveMatch();
    void hide();
    void endWithNotice(const std::string& key);
    void sendMyRecord();
    void scheduleStart();
    void onOpponentRecord(const std::string& text);

    janggi::online::GameServices& m_services;
    MatchingView& m_view;
    PlayerDataInfo& m_me;
    PlayerDataInfo& m_opponent;

    bool m_panelShown = false;
    bool m_connected = false;
    bool m_opponentKnown = false;
    bool m_accepted = false;
    // The handshake's three flags.
    bool m_started = false;
    bool m_oppDataReceived = false;
    bool m_myDataAcked = false;
    bool m_resending = false;
    float m_resendTime = 0.0f;
    bool m_startScheduled = false;
    float m_startTime = 0.0f;
    bool m_handshaking = false;
    float m_handshakeTime = 0.0f;
};

}  // namespace menu
