// One online session: its messaging client and listener, its state, the grade
// search, the receive queue and the service thread's loop. `PhotonManager`
// starts one per "startmatch"; a session never touches another, so a service
// thread that is still winding down after its session ended only ever releases
// its own client, even while the next session is already connecting.
//
// Owner: shared by the manager (while it is the current session) and its
// service thread (until the loop ends). Thread: the main thread calls the
// request operations (sendData, endSession, setRegion, askToStop); the service
// thread runs serviceLoop() and, from inside the client's service call, every
// listener handler. The state and the thread flag are atomics; the receive
// queue is under the receive lock; the client pointer is released only under
// the client lock, which the main thread's calls on the client also take.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "messaging/Client.h"
#include "online/EmbeddedServer.h"
#include "online/SessionHooks.h"

namespace janggi::online {

class LoadBalancingListener;

struct SessionSettings {
    std::string appId;
    std::string appVersion;
    std::string serverAddress;
    int grade = 0;
    int joinLimit = 3;
    std::string installationUuid;
    // How long a search keeps asking again after the service answered "try
    // again" (rooms full, directory unavailable, matchmaking busy) before it
    // gives up with the search's notice.
    int tryAgainWindowMs = 10000;
    // Whether the address is the room service inside this window, inside
    // another window, or neither.
    EmbeddedRole embeddedRole = EmbeddedRole::None;
};

class PhotonSession {
  public:
    // Session states.
    enum State : std::int8_t {
        kNoSession = 0,
        kConnecting = 1,
        kConnected = 2,
        kSearching = 3,  // looking for a room or in a room
        kDisconnecting = 6,
        kOver = 7,
    };
    // Values of the thread flag.
    enum ThreadFlag : std::int8_t { kThreadNone = 0, kThreadRunning = 1, kThreadStopping = 2 };

    // Passes between service calls, and passes to wait for a disconnect result.
    static constexpr int kServiceIntervalMs = 50;
    static constexpr int kDisconnectPasses = 100;
    static constexpr int kNoMatchingRoom = 32760;
    // Refusals the service marks as "try again": matchmaking busy, and rooms
    // full or the room directory unavailable.
    static constexpr int kBusy = 32743;
    static constexpr int kTryAgain = 32755;
    // The back-off between asks after such a refusal: doubling from the
    // first to the longest.
    static constexpr int kFirstRetryMs = 250;
    static constexpr int kLongestRetryMs = 2000;
    // Received events waiting to be decoded; more are dropped.
    static constexpr std::size_t kMaxQueuedEvents = 1024;

    // Creates the listener and the client; the state is "connecting" and the
    // thread flag "running" from here on, ready for serviceLoop().
    PhotonSession(SessionSettings settings, SessionHooks hooks);
    ~PhotonSession();
    PhotonSession(const PhotonSession&) = delete;
    PhotonSession& operator=(const PhotonSession&) = delete;

    // The service thread's body: connects as `userName`, services the client
    // every 50 ms, starts the room search, counts the disconnect wait, decodes
    // at most one received event per pass; at the end releases the client and
    // the listener and clears the thread flag.
    void serviceLoop(const std::string& userName);

    // [main thread] Raises one reliable event (code 0, to the other players)
    // while connected or in the search; dropped otherwise.
    void sendData(std::span<const std::uint8_t> bytes);
    // [any thread] Ends the session from states 2..5: leaves the room (the
    // leave result asks for the disconnect) or disconnects.
    void endSession();
    void setRegion(const std::string& region);
    // Asks the service thread to stop after its current pass.
    void askToStop();

    std::int8_t state() const { return m_state.load(); }
    std::int8_t threadFlag() const { return m_threadRunning.load(); }
    bool localIsMaster() const { return m_localIsMaster.load(); }
    int localPlayerNumber() const { return m_localPlayerNumber.load(); }
    int randomJoinsMade() const { return m_randomJoinsMade.load(); }

    // [service thread] What the listener's handlers do.
    void post(const std::string& reportText);
    void postSetData(const char* code);
    void onConnected();
    void onNoMatchingRoom();
    // A room request refused with a "try again" code: asks the same again
    // after the back-off, or ends the session once the window is spent.
    // `create`: the refused request was the search's join-or-create.
    void onTryAgain(bool create, int errorCode);
    void onRoomEntered(int localPlayerNumber, bool postCreateRoom);
    void onPlayerEntered(int playerNumber, const std::string& playerName);
    void onReceived(const std::vector<std::uint8_t>& content);
    void onLeaveDone();
    void onDisconnected();
    // The connection was lost without being asked to close: when the window
    // that ran the service was the opponent's own, the opponent has left.
    void onConnectionLost(int errorCode);
    void onRegions(const std::vector<std::string>& regions);

  private:
    void requestRandomRoom(const std::string& filter);
    void createGradeRoom();
    void sendMyData();
    bool popReceived(std::vector<std::uint8_t>* content);
    void giveUpDisconnect();
    void retryIfDue();

    const SessionSettings m_settings;
    const SessionHooks m_hooks;

    // The listener outlives the client that calls it.
    std::unique_ptr<LoadBalancingListener> m_listener;
    std::mutex m_clientLock;
    std::unique_ptr<messaging::Client> m_client;

    std::mutex m_receiveLock;
    std::deque<std::vector<std::uint8_t>> m_receiveQueue;

    std::atomic<std::int8_t> m_state{kConnecting};
    std::atomic<std::int8_t> m_threadRunning{kThreadRunning};
    std::atomic<bool> m_localIsMaster{false};
    std::atomic<int> m_localPlayerNumber{-1};
    std::atomic<int> m_randomJoinsMade{0};
    std::atomic<int> m_disconnectTicks{0};
    // The opponent said its own window runs the service this session is on.
    std::atomic<bool> m_opponentServes{false};
    // Service thread only.
    int m_retryInPasses = 0;  // 0: no ask waiting
    bool m_retryCreate = false;
    int m_retryDelayMs = kFirstRetryMs;
    int m_retrySpentMs = 0;
    std::string m_myName;
    std::string m_myId;
};

}  // namespace janggi::online
