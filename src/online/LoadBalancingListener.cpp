/*
 * Routes each result of the messaging client into the session and keeps no state of its own beyond
 * the session reference. In the connect, join and create handlers an error code of zero moves the
 * session forward. "No matching room" and "try again" keep a search alive, and any other code ends
 * the session, because the search has no further answer to wait for.
 */
#include "online/LoadBalancingListener.h"

#include "base/Log.h"
#include "online/PhotonSession.h"

namespace janggi::online {

namespace {
constexpr const char* kTag = "online";

// Both codes count as passing refusals: the callers hand them to onTryAgain() instead of ending
// the session.
bool isTryAgain(int errorCode) {
    return errorCode == PhotonSession::kTryAgain || errorCode == PhotonSession::kBusy;
}
}  // namespace

void LoadBalancingListener::connectReturn(int errorCode, const std::string&, const std::string&,
                                          const std::string&) {
    if (errorCode == 0) {
        m_session.onConnected();
        return;
    }
    JLOG_WARN(kTag, "the room service refused the connection (%d)", errorCode);
    m_session.endSession();
}

void LoadBalancingListener::connectionErrorReturn(int errorCode) {
    JLOG_INFO(kTag, "connection to the room service failed or was lost (%d)", errorCode);
    // Runs before endSession(), which can change the session's state, so this call still sees the
    // state in which the connection was lost.
    m_session.onConnectionLost(errorCode);
    m_session.endSession();
}

void LoadBalancingListener::clientErrorReturn(int errorCode) {
    JLOG_WARN(kTag, "room client error %d", errorCode);
    m_session.endSession();
}

void LoadBalancingListener::serverErrorReturn(int errorCode) {
    JLOG_WARN(kTag, "room service error %d", errorCode);
    m_session.endSession();
}

void LoadBalancingListener::disconnectReturn() { m_session.onDisconnected(); }

void LoadBalancingListener::onAvailableRegions(const std::vector<std::string>& regions,
                                               const std::vector<std::string>&) {
    m_session.onRegions(regions);
}

void LoadBalancingListener::joinRandomRoomReturn(int localPlayerNr, const messaging::Properties&,
                                                 const messaging::Properties&, int errorCode,
                                                 const std::string&) {
    // An ordinary result of a search, so it is neither logged nor ends the session. With grade 3
    // and a limit of 3, the session asks for grade 3, then 2 to 4, then 1 to 5 before it creates a
    // room.
    if (errorCode == PhotonSession::kNoMatchingRoom) {
        m_session.onNoMatchingRoom();
    } else if (errorCode == 0) {
        // The joined-room handling that follows needs this side's number.
        m_session.onRoomEntered(localPlayerNr, false);
    } else if (isTryAgain(errorCode)) {
        // The flag tells the session which request was refused: false for the plain random join,
        // true for join-or-create.
        m_session.onTryAgain(false, errorCode);
    } else {
        // No later answer would come: the search could never end.
        JLOG_WARN(kTag, "random join refused (%d)", errorCode);
        m_session.endSession();
    }
}

void LoadBalancingListener::createRoomReturn(int localPlayerNr, const messaging::Properties&,
                                             const messaging::Properties&, int errorCode,
                                             const std::string&) {
    if (errorCode == 0) {
        m_session.onRoomEntered(localPlayerNr, true);
        return;
    }
    // Without a room of its own the search could never end.
    JLOG_WARN(kTag, "room creation refused (%d)", errorCode);
    m_session.endSession();
}

void LoadBalancingListener::joinRandomOrCreateRoomReturn(int localPlayerNr,
                                                         const messaging::Properties&,
                                                         const messaging::Properties&,
                                                         int errorCode, const std::string&) {
    if (errorCode == 0) {
        // This answer comes whether the service found a room or made one; the flag is true in both
        // cases, as after createRoomReturn().
        m_session.onRoomEntered(localPlayerNr, true);
        return;
    }
    if (isTryAgain(errorCode)) {
        m_session.onTryAgain(true, errorCode);
        return;
    }
    JLOG_WARN(kTag, "room search refused (%d)", errorCode);
    m_session.endSession();
}

// The error code is ignored: a refused leave finishes the session's leave step just as a granted
// one does.
void LoadBalancingListener::leaveRoomReturn(int, const std::string&) { m_session.onLeaveDone(); }

void LoadBalancingListener::joinRoomEventAction(int playerNr, const std::vector<int>&,
                                                const messaging::Player& player) {
    m_session.onPlayerEntered(playerNr, player.getName());
}

void LoadBalancingListener::leaveRoomEventAction(int, bool) {
    // Posted before the session ends, so that the game reads "oppout" ahead of the closing
    // "disconroom" and can tell the opponent's leave from its own.
    m_session.postSetData("oppout");
    m_session.endSession();
}

void LoadBalancingListener::customEventAction(int, std::uint8_t eventCode,
                                              const std::vector<std::uint8_t>& content) {
    // Match data travels under event code 0; events with another code are dropped without a log.
    if (eventCode == 0) m_session.onReceived(content);
}

}  // namespace janggi::online
