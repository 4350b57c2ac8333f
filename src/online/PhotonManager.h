// The one object that talks to the room-messaging service for the game. It
// starts a session per "startmatch" (connect, look for a two-player room of the
// same or a near grade, create one when none is found), raises the match
// packets as room events, and reports every step upward as JSON text through
// the game-message queue, where the reports arrive like the host's game-service
// replies. Each session runs on its own detached service thread (PhotonSession).
//
// Owner: the process; `getInstance()` creates it on first use and
// `closeInstance()` destroys it at teardown. Tests may build their own
// instances (two sessions in one process). Thread: main thread for every
// operation; the service threads post from their side.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "online/PhotonSession.h"
#include "online/SessionHooks.h"

namespace janggi::online {

class PhotonManager {
  public:
    explicit PhotonManager(SessionHooks hooks = {});
    ~PhotonManager();
    PhotonManager(const PhotonManager&) = delete;
    PhotonManager& operator=(const PhotonManager&) = delete;

    static PhotonManager* getInstance();
    // Ends the shared instance's session as the window quits (see quit(),
    // with the room service embedded in the game, when it runs, stopping
    // next), then destroys the instance and stops that service.
    static void closeInstance();

    // Ends the session as the window quits: asks the service thread to stop
    // and waits up to 100 ms for the service threads to end. When the room
    // service the session is on stops next (this window runs it),
    // `serviceStopsNext` makes a session in a room leave it first and wait, at
    // most kLeaveWaitMs, for the service's answer: the opponent is then told
    // of the leave before it is told that the service is going away.
    void quit(bool serviceStopsNext);
    static constexpr int kLeaveWaitMs = 1000;

    // Where sessions connect: "ws://host:port", "wss://host:port", or
    // "embedded" (the default), which starts the room service inside the game
    // on loopback when the first session starts. Used from the next session.
    void setServerAddress(std::string address);
    // The hooks (empty members take their defaults); used from the next session.
    void setHooks(SessionHooks hooks);
    const std::string& serverAddress() const { return m_serverAddress; }
    // How long a search asks again after "try again" refusals; from the next
    // session.
    void setTryAgainWindow(int milliseconds) { m_tryAgainWindowMs = milliseconds; }

    // Starts a session unless one is connecting or running (state 0 or 7
    // only). `joinLimit` random joins are made before a room is created.
    void connectPhotonSvr(const std::string& appId, const std::string& appVersion, int grade,
                          int joinLimit);
    // Ends the session from states 2..5.
    void disconnectPhotonSvr();
    // Raises the bytes as one event to the opponent in states 2 and 3; a
    // negative length or any other state drops them.
    void sendData(const std::uint8_t* bytes, std::int16_t length);
    void setRegion(const std::string& region);
    // Asks the current session's service thread to stop after its pass; the
    // connection closes with no further report.
    void stopServiceThread();
    // Posts {"cmd":"onsetdata","ret_code":"0","rmsg":text}.
    void setDataMessage(const std::string& text);

    // The current session's state (0 before the first session).
    std::int8_t getState() const;
    // The current session's thread flag: 0 none, 1 running, 2 asked to stop.
    std::int8_t threadRunning() const;
    bool localIsMaster() const;
    int localPlayerNumber() const;
    int randomJoinsMade() const;

    // "user<Unix seconds>", formed on the first connection of the process.
    static std::string userName();
    // Service threads of any session still running.
    static int liveServiceThreads();
    // Waits until no service thread runs; false after `timeout`.
    static bool waitForServiceThreads(std::chrono::milliseconds timeout);

  private:
    std::shared_ptr<PhotonSession> current() const;

    SessionHooks m_hooks;
    std::string m_serverAddress;
    int m_tryAgainWindowMs = SessionSettings{}.tryAgainWindowMs;
    mutable std::mutex m_lock;
    std::shared_ptr<PhotonSession> m_session;

    static PhotonManager* m_pInstance;
};

}  // namespace janggi::online
