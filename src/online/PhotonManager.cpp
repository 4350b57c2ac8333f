/*
 * Keeps the current session and starts one detached service thread for each session. The manager
 * and the thread share ownership of the session, so either may let go first. Calls from the game
 * take a copy of the session pointer under the lock and then work on the session itself. A
 * process-wide count of live threads lets teardown wait for threads that cannot be joined.
 */
#include "online/PhotonManager.h"

#include <cstdio>
#include <ctime>
#include <span>
#include <thread>

#include "base/Log.h"
#include "online/EmbeddedServer.h"
#include "online/OnlineConfig.h"
#include "online/SessionMessages.h"
#include "util/UThread.h"

namespace janggi::online {

namespace {

constexpr const char* kTag = "online";

// Raised by connectPhotonSvr() before a thread starts and lowered by that thread as it ends; it
// covers the sessions of all managers in the process.
std::atomic<int> s_liveThreads{0};

// The process's user name: 16 bytes, empty until the first connection.
std::mutex s_userNameLock;
// "user" plus at most ten digits and the closing zero is 15 bytes, so the name fits.
char s_userName[16] = {};

// The first call fixes the name; later sessions get the same one, even from another manager. The
// lock keeps two service threads from forming it at once.
std::string formUserName() {
    const std::lock_guard lock(s_userNameLock);
    if (s_userName[0] == '\0') {
        std::snprintf(s_userName, sizeof s_userName, "user%u",
                      static_cast<unsigned>(std::time(nullptr)));
    }
    return s_userName;
}

struct ThreadStart {
    std::shared_ptr<PhotonSession> session;
};

void serviceThread(void* argument) {
    // Takes ownership of the block connectPhotonSvr() allocated, so it is freed however this
    // function returns.
    const std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(argument));
    start->session->serviceLoop(formUserName());
    // Let go before the count drops: once the count reads zero, no service thread still holds a
    // session.
    start->session.reset();
    s_liveThreads.fetch_sub(1);
}

}  // namespace

PhotonManager* PhotonManager::m_pInstance = nullptr;

PhotonManager::PhotonManager(SessionHooks hooks)
    : m_hooks(completeHooks(std::move(hooks))), m_serverAddress(kDefaultServerAddress) {}

PhotonManager::~PhotonManager() {
    // A thread still running keeps its own session alive and releases it.
    stopServiceThread();
}

PhotonManager* PhotonManager::getInstance() {
    if (m_pInstance == nullptr) m_pInstance = new PhotonManager();
    return m_pInstance;
}

void PhotonManager::closeInstance() {
    if (m_pInstance == nullptr) return;
    // The order matters: the leave needs a running service to answer it, so the embedded server is
    // stopped last.
    m_pInstance->quit(EmbeddedServer::running());
    delete m_pInstance;
    m_pInstance = nullptr;
    EmbeddedServer::stop();
}

void PhotonManager::quit(bool serviceStopsNext) {
    if (const auto session = current(); session && serviceStopsNext) {
        // Left to the closing connection, the leave would reach the service
        // only as it noticed the connection end, which its going-away notice
        // to the opponent can overtake. Asked here, the service relays the
        // leave to the opponent before it answers it.
        session->endSession();
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kLeaveWaitMs);
        // Waits only if endSession() really began a leave. A session still connecting stays in its
        // state, so the loop is skipped at once.
        while (session->state() == PhotonSession::kDisconnecting &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    stopServiceThread();
    // 20 rounds of 5 ms give the 100 ms limit. Threads of other managers count too, and one that
    // outlasts the wait is left to finish alone.
    for (int i = 0; i < 20 && s_liveThreads.load() != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void PhotonManager::setServerAddress(std::string address) { m_serverAddress = std::move(address); }

void PhotonManager::setHooks(SessionHooks hooks) { m_hooks = completeHooks(std::move(hooks)); }

// Returns a shared copy, so the caller can use the session after the lock is released, even if a
// new one replaces it meanwhile.
std::shared_ptr<PhotonSession> PhotonManager::current() const {
    const std::lock_guard lock(m_lock);
    return m_session;
}

void PhotonManager::connectPhotonSvr(const std::string& appId, const std::string& appVersion,
                                     int grade, int joinLimit) {
    const std::int8_t state = getState();
    // A second start during a search is ignored along with its grade and limit; the first search
    // goes on unchanged.
    if (state != PhotonSession::kNoSession && state != PhotonSession::kOver) return;

    SessionSettings settings;
    settings.appId = appId;
    settings.appVersion = appVersion;
    settings.serverAddress = resolveServerAddress(m_serverAddress, &settings.embeddedRole);
    if (settings.serverAddress.empty()) {
        // No session can start: the search ends with the reason.
        m_hooks.post(errorEnvelope(
            "every port the built-in room service may use is held by another program"));
        return;
    }
    settings.grade = grade;
    settings.joinLimit = joinLimit;
    settings.installationUuid = m_hooks.installationUuid();
    settings.tryAgainWindowMs = m_tryAgainWindowMs;
    auto session = std::make_shared<PhotonSession>(std::move(settings), m_hooks);

    // The previous session's thread, if it is still winding down, holds its
    // own session and releases only that one.
    {
        const std::lock_guard lock(m_lock);
        m_session = session;
    }
    // Counted before the thread exists. Otherwise a waiter could read zero while a thread was
    // starting, or a quick thread could lower the count first.
    s_liveThreads.fetch_add(1);
    auto* start = new ThreadStart{std::move(session)};
    if (!UThread::StartThread(&serviceThread, start)) {
        JLOG_ERROR(kTag, "the online service thread could not be started");
        // The thread never ran, so nothing else will free the block or lower the count. Clearing
        // m_session afterwards returns getState() to "no session", which lets the next start
        // through.
        start->session->askToStop();
        delete start;
        s_liveThreads.fetch_sub(1);
        const std::lock_guard lock(m_lock);
        m_session.reset();
    }
}

void PhotonManager::disconnectPhotonSvr() {
    if (const auto session = current()) session->endSession();
}

void PhotonManager::sendData(const std::uint8_t* bytes, std::int16_t length) {
    // A negative length must stop here: cast to size_t, -1 would become a huge span. Zero passes.
    if (bytes == nullptr || length < 0) return;
    if (const auto session = current()) {
        session->sendData(std::span(bytes, static_cast<std::size_t>(length)));
    }
}

void PhotonManager::setRegion(const std::string& region) {
    if (const auto session = current()) session->setRegion(region);
}

void PhotonManager::stopServiceThread() {
    // The session stays in m_session, so its state and thread flag can still be read while the
    // thread winds down.
    if (const auto session = current()) session->askToStop();
}

void PhotonManager::setDataMessage(const std::string& text) { m_hooks.post(setDataEnvelope(text)); }

std::int8_t PhotonManager::getState() const {
    const auto session = current();
    return session ? session->state() : std::int8_t{PhotonSession::kNoSession};
}

std::int8_t PhotonManager::threadRunning() const {
    const auto session = current();
    return session ? session->threadFlag() : std::int8_t{PhotonSession::kThreadNone};
}

bool PhotonManager::localIsMaster() const {
    const auto session = current();
    return session && session->localIsMaster();
}

int PhotonManager::localPlayerNumber() const {
    const auto session = current();
    return session ? session->localPlayerNumber() : -1;
}

int PhotonManager::randomJoinsMade() const {
    const auto session = current();
    return session ? session->randomJoinsMade() : 0;
}

std::string PhotonManager::userName() {
    const std::lock_guard lock(s_userNameLock);
    return s_userName;
}

int PhotonManager::liveServiceThreads() { return s_liveThreads.load(); }

bool PhotonManager::waitForServiceThreads(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (s_liveThreads.load() != 0) {
        // Tested only while threads remain, so a zero timeout still returns true when none is
        // running.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace janggi::online
