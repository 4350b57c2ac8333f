/*
 * Joins the match controller to two outgoing paths, the session manager for packets and the
 * command function for texts, and sorts what comes in by its "cmd". It keeps no match state, so
 * deliver() can be static.
 */
#include "online/OnlineMatchLink.h"

#include <cstdint>
#include <limits>
#include <string>

#include "base/Log.h"
#include "match/MatchPacket.h"
#include "match/StageSolver.h"
#include "online/GameServices.h"
#include "online/PhotonManager.h"
#include "online/SessionMessages.h"

namespace janggi::online {

void OnlineMatchLink::sendMultiByte(const std::uint8_t* bytes, std::size_t length) {
    // 32767 bytes still pass. At 32768 the cast below would give a negative count, which
    // sendData() drops without a word.
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
        JLOG_WARN("online", "packet of %zu bytes is too long to send", length);
        return;
    }
    m_sessions.sendData(bytes, static_cast<std::int16_t>(length));
}

void OnlineMatchLink::sendPeerMessage(const PeerMessage& message) {
    m_services.vkPlayGameMessage(peerMessageCommand(message));
}

void OnlineMatchLink::leaveMatch() { m_services.vkPlayGameMessage(leaveMatchCommand()); }

bool OnlineMatchLink::deliver(std::string_view received, StageSolver& solver) {
    PeerMessage message;
    std::string packetHex;
    if (!parsePeerMessage(received, &message, &packetHex)) {
        JLOG_WARN("online", "the opponent's message is not one of ours; dropped");
        return false;
    }
    if (message.cmd != "mg_byte") {
        solver.onPeerMessage(message);
        return true;
    }
    // The packet travels as hex text inside the JSON; text that does not decode never reaches the
    // solver.
    const auto packet = decodeMatchPacketHex(packetHex);
    if (!packet) {
        JLOG_WARN("online", "the opponent's packet is damaged; dropped");
        return false;
    }
    solver.onPacket(*packet);
    return true;
}

}  // namespace janggi::online
