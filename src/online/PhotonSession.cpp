/*
 * Runs one online match session on its own service thread. serviceLoop connects, services the
 * messaging client pass by pass and starts the room search; the client's results come back through
 * the listener into the on... handlers, which move the atomic state forward and post reports
 * through the hooks. Received events wait in a locked queue and are posted from the loop. Leaving
 * is a chain: endSession asks to leave the room, onLeaveDone disconnects and onDisconnected ends
 * the loop, with a pass count as the fallback when no result comes.
 */
#include "online/PhotonSession.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "base/Log.h"
#include "online/LoadBalancingListener.h"
#include "online/SessionMessages.h"
#include "util/ClockScale.h"

namespace janggi::online {

namespace {

constexpr const char* kTag = "online";

messaging::ClientOptions clientOptions() {
    messaging::ClientOptions options;
    options.protocol = messaging::ConnectionProtocol::WebSocket;
    options.autoLobbyStats = true;
    options.regionSelectionMode = messaging::RegionSelectionMode::Select;
    options.useAlternativePorts = false;
    // A test run's faster clock cuts the time-outs too.
    options.connectTimeout = util::scaledWallLimit(options.connectTimeout);
    options.idleTimeout = util::scaledWallLimit(options.idleTimeout);
    return options;
}

}  // namespace

PhotonSession::PhotonSession(SessionSettings settings, SessionHooks hooks)
    : m_settings(std::move(settings)), m_hooks(completeHooks(std::move(hooks))) {
    m_listener = std::make_unique<LoadBalancingListener>(*this);
    // Built after the listener because the client is given a reference to it.
    m_client = std::make_unique<messaging::Client>(*m_listener, m_settings.appId,
                                                   m_settings.appVersion, clientOptions());
}

PhotonSession::~PhotonSession() {
    // The client goes first: it holds a reference to the listener.
    m_client.reset();
    m_listener.reset();
}

// ---- The service thread ----

void PhotonSession::serviceLoop(const std::string& userName) {
    const messaging::AuthenticationValues auth{std::to_string(std::time(nullptr))};
    if (!m_client->connect(auth, userName, m_settings.serverAddress)) {
        // No connection can be made to this address: the session is over at
        // once, and the game learns it the usual way.
        JLOG_WARN(kTag, "cannot connect to the room service at %s",
                  m_settings.serverAddress.c_str());
        // Reported before the state allows a new session, so the report can
        // never be taken for the new one's.
        postSetData("disconroom");
        // Makes the loop below be skipped, so control falls straight to the release of client and
        // listener.
        m_threadRunning.store(kThreadStopping);
        m_state.store(kOver);
    }
    // A test run's faster clock services the connection as often in game time.
    const auto serviceInterval =
        util::scaledWallLimit(std::chrono::milliseconds(kServiceIntervalMs));
    while (m_threadRunning.load() == kThreadRunning) {
        // Called without the client lock: the handlers run from inside this call, and several of
        // them (onLeaveDone, onRegions, onTryAgain, onPlayerEntered) reach code that takes that
        // lock. It is not recursive, so holding it here would deadlock.
        m_client->service(true);
        std::this_thread::sleep_for(serviceInterval);
        // A handler or the main thread may have asked for a stop during the pass; a search must
        // not start then.
        if (m_threadRunning.load() != kThreadRunning) break;

        std::int8_t connected = kConnected;
        // The exchange succeeds once per session and cannot overwrite a disconnect begun meanwhile
        // by endSession. The state changes before the request because onNoMatchingRoom and
        // onTryAgain ignore answers outside the search.
        if (m_state.compare_exchange_strong(connected, kSearching)) {
            requestRandomRoom(gradeFilter(m_settings.grade, 0));
        } else if (m_state.load() == kDisconnecting) {
            // fetch_add returns the old count, so the hundredth pass in this state gives up: 100
            // passes of 50 ms, about 5 s before clock scaling.
            if (m_disconnectTicks.fetch_add(1) + 1 >= kDisconnectPasses) giveUpDisconnect();
        } else {
            retryIfDue();
        }

        if (m_threadRunning.load() == kThreadRunning) {
            std::vector<std::uint8_t> content;
            if (popReceived(&content)) post(receivedEventEnvelope(content));
        }
    }
    {
        // The main thread may be inside sendData or endSession; the lock lets that call finish,
        // and later calls find a null client and return.
        const std::lock_guard lock(m_clientLock);
        m_client.reset();
    }
    m_listener.reset();
    // However the loop ended, this session can do nothing more.
    m_state.store(kOver);
    // Cleared last, so kThreadNone means the client and listener are already gone.
    m_threadRunning.store(kThreadNone);
}

void PhotonSession::giveUpDisconnect() {
    JLOG_WARN(kTag, "no disconnect result after %d passes; closing the connection",
              kDisconnectPasses);
    m_threadRunning.store(kThreadStopping);
    {
        // Held just for the disconnect, so the report below is posted without the lock.
        const std::lock_guard lock(m_clientLock);
        if (m_client) m_client->disconnect();
    }
    // The client is released without a further result, so the session is
    // over here: the game is told, then a new one may start.
    postSetData("disconroom");
    m_state.store(kOver);
}

bool PhotonSession::popReceived(std::vector<std::uint8_t>* content) {
    // The lock covers only the move out of the queue; the caller posts the event after it is
    // released. On an empty queue, content stays untouched.
    const std::lock_guard lock(m_receiveLock);
    if (m_receiveQueue.empty()) return false;
    *content = std::move(m_receiveQueue.front());
    m_receiveQueue.pop_front();
    return true;
}

// ---- Requests ----

void PhotonSession::sendData(std::span<const std::uint8_t> bytes) {
    const std::lock_guard lock(m_clientLock);
    if (!m_client) return;
    const std::int8_t s = m_state.load();
    // kSearching also covers being in a room, so the state alone does not prove there is an
    // opponent; opRaiseEvent reports that case below.
    if (s != kConnected && s != kSearching) return;
    messaging::RaiseEventOptions options;
    options.receiverGroup = messaging::ReceiverGroup::Others;
    if (!m_client->opRaiseEvent(true, bytes, 0, options)) {
        JLOG_DEBUG(kTag, "event of %zu bytes not raised (not in a room)", bytes.size());
    }
}

void PhotonSession::endSession() {
    const std::lock_guard lock(m_clientLock);
    if (!m_client) return;
    std::int8_t s = m_state.load();
    do {
        // A failed exchange reloads s, so the range is tested again on the newest state. A second
        // call finds kDisconnecting and returns, which keeps the running pass count from being
        // reset.
        if (s < kConnected || s > 5) return;
    } while (!m_state.compare_exchange_weak(s, kDisconnecting));
    m_disconnectTicks.store(0);
    // Inside a room only the leave is asked for here, and onLeaveDone disconnects afterwards.
    // Outside one, or when the leave cannot be asked, the disconnect follows at once.
    if (m_client->getIsInRoom() && m_client->opLeaveRoom(false, false)) return;
    m_client->disconnect();
}

void PhotonSession::setRegion(const std::string& region) {
    const std::lock_guard lock(m_clientLock);
    if (m_client) m_client->selectRegion(region);
}

void PhotonSession::askToStop() {
    // Changes the flag only from running, so a late call cannot turn a finished thread's
    // kThreadNone back into stopping.
    std::int8_t running = kThreadRunning;
    m_threadRunning.compare_exchange_strong(running, kThreadStopping);
}

// Uses the client without the lock: this runs on the service thread, whose own loop releases the
// client, so the pointer cannot vanish midway.
void PhotonSession::requestRandomRoom(const std::string& filter) {
    const messaging::Properties props{
        {kGradeProperty, messaging::PropertyValue(std::int64_t{m_settings.grade})}};
    if (!m_client->opJoinRandomRoom(props, 2, messaging::MatchmakingMode::SerialMatching,
                                    kLobbyName, messaging::LobbyType::SqlLobby, filter)) {
        JLOG_WARN(kTag, "random join could not be asked");
    }
}

void PhotonSession::createGradeRoom() {
    messaging::RoomOptions options;
    options.isVisible = true;
    options.isOpen = true;
    options.maxPlayers = 2;
    options.customRoomProperties = {
        {kGradeProperty, messaging::PropertyValue(std::int64_t{m_settings.grade})}};
    // The grade is listed in the lobby so that the filters of other searching players can match
    // it.
    options.propsListedInLobby = {kGradeProperty};
    options.lobbyName = kLobbyName;
    options.lobbyType = messaging::LobbyType::SqlLobby;
    options.emptyRoomTtlMs = 0;
    // Joined-or-created in one request: a player who made a room of this grade
    // while this side was still looking is met instead of two rooms waiting
    // side by side for ever.
    const messaging::Properties props{
        {kGradeProperty, messaging::PropertyValue(std::int64_t{m_settings.grade})}};
    if (!m_client->opJoinRandomOrCreateRoom("", options, props, 2,
                                            messaging::MatchmakingMode::SerialMatching,
                                            gradeFilter(m_settings.grade, 0))) {
        JLOG_WARN(kTag, "room creation could not be asked");
    }
}

void PhotonSession::sendMyData() {
    const std::string text =
        myDataMessage(m_myName, m_myId, m_settings.embeddedRole == EmbeddedRole::ServesHere);
    sendData(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// ---- Listener steps (service thread) ----

void PhotonSession::post(const std::string& text) { m_hooks.post(text); }

void PhotonSession::postSetData(const char* code) { post(setDataEnvelope(sessionReport(code))); }

void PhotonSession::onConnected() {
    std::int8_t connecting = kConnecting;
    // Only a connecting session may become connected, so a late result cannot revive one that is
    // over. The next loop pass sees kConnected and starts the search.
    if (!m_state.compare_exchange_strong(connecting, kConnected)) return;
    postSetData("conserver");
}

void PhotonSession::onNoMatchingRoom() {
    if (m_state.load() != kSearching) return;
    // The service answers again: a later refusal starts its back-off afresh.
    m_retryDelayMs = kFirstRetryMs;
    m_retrySpentMs = 0;
    // With a join limit of 3, the loop asks with filter step 0, the first two misses ask with
    // steps 1 and 2, and the third miss goes to createGradeRoom.
    const int n = m_randomJoinsMade.fetch_add(1) + 1;
    if (n < m_settings.joinLimit) {
        requestRandomRoom(gradeFilter(m_settings.grade, n));
    } else {
        createGradeRoom();
    }
}

void PhotonSession::onTryAgain(bool create, int errorCode) {
    if (m_state.load() != kSearching) return;
    // Only the planned waits count towards the window, not the time the requests take. With 10000
    // ms the waits are 250, 500, 1000 and four times 2000, 9750 in all; the eighth refusal would
    // exceed the window and ends the session.
    if (m_retrySpentMs + m_retryDelayMs > m_settings.tryAgainWindowMs) {
        JLOG_WARN(kTag, "the room service kept answering %d for %d ms; the search ends", errorCode,
                  m_retrySpentMs);
        endSession();
        return;
    }
    JLOG_WARN(kTag, "room request refused (%d); asking again in %d ms", errorCode, m_retryDelayMs);
    m_retryCreate = create;
    // Rounded up to whole passes: 250 ms gives 5, and 260 ms would give 6. Counting passes makes
    // the wait follow the scaled service interval.
    m_retryInPasses = (m_retryDelayMs + kServiceIntervalMs - 1) / kServiceIntervalMs;
    m_retrySpentMs += m_retryDelayMs;
    m_retryDelayMs = m_retryDelayMs * 2 < kLongestRetryMs ? m_retryDelayMs * 2 : kLongestRetryMs;
}

void PhotonSession::retryIfDue() {
    // Zero means nothing is waiting and must not be decremented; otherwise only the step from 1 to
    // 0 goes on to ask.
    if (m_retryInPasses == 0 || --m_retryInPasses > 0) return;
    if (m_state.load() != kSearching) return;
    if (m_retryCreate) {
        createGradeRoom();
    } else {
        // A refusal does not raise the join count, so this repeats the filter step that was
        // refused.
        requestRandomRoom(gradeFilter(m_settings.grade, m_randomJoinsMade.load()));
    }
}

void PhotonSession::onRoomEntered(int localPlayerNumber, bool postCreateRoom) {
    // The state stays kSearching inside a room, so a waiting retry would otherwise still fire
    // there.
    m_retryInPasses = 0;
    m_localPlayerNumber.store(localPlayerNumber);
    if (postCreateRoom) postSetData("createroom");
}

void PhotonSession::onPlayerEntered(int playerNumber, const std::string& playerName) {
    const messaging::Player local = m_client->getLocalPlayer();
    const bool master = local.getIsMasterClient();
    m_localIsMaster.store(master);
    m_hooks.masterFlags(master);
    if (m_localPlayerNumber.load() <= 0) m_localPlayerNumber.store(local.getNumber());

    if (playerNumber == m_localPlayerNumber.load()) {
        // Stored before sendMyData, which builds its message from both fields.
        m_myName = playerName;
        m_myId = m_settings.installationUuid;
        post(setDataEnvelope(setMyReport(m_myName, m_myId)));
        // Player 2 finds the opponent already present and sends at once. Player 1 enters alone and
        // sends from the other branch when player 2 arrives.
        if (playerNumber == 2) sendMyData();
    } else {
        sendMyData();
    }
}

void PhotonSession::onReceived(const std::vector<std::uint8_t>& content) {
    // Checked on arrival rather than when the event leaves the queue, so the fact is known to
    // onConnectionLost even if the event is still waiting or gets dropped.
    if (m_settings.embeddedRole == EmbeddedRole::ServedElsewhere && !m_opponentServes.load() &&
        saysItServesTheRoom(content)) {
        m_opponentServes.store(true);
    }
    const std::lock_guard lock(m_receiveLock);
    if (m_receiveQueue.size() >= kMaxQueuedEvents) {
        JLOG_WARN(kTag, "receive queue full; event dropped");
        return;
    }
    m_receiveQueue.push_back(content);
}

void PhotonSession::onLeaveDone() {
    const std::lock_guard lock(m_clientLock);
    if (m_client) m_client->disconnect();
}

void PhotonSession::onConnectionLost(int errorCode) {
    // Has an effect only before onDisconnected, which sets kOver. It only reports; ending the
    // session is left to that handler.
    if (!m_opponentServes.load() || m_state.load() != kSearching) return;
    JLOG_INFO(kTag, "the opponent's window ran the room service and is gone (%d)", errorCode);
    postSetData("oppout");
}

void PhotonSession::onDisconnected() {
    postSetData("disconroom");
    askToStop();
    // Set after the report, for the same reason as in serviceLoop's failed connect.
    m_state.store(kOver);
}

void PhotonSession::onRegions(const std::vector<std::string>& regions) {
    // clientOptions leaves the region choice to this side, and the first one offered is taken.
    if (!regions.empty()) setRegion(regions.front());
}

}  // namespace janggi::online
