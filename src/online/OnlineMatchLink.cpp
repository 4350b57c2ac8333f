#include "online/OnlineMatchLink.h"

#include <cstdint>
#include <limits>

#include "online/GameServices.h"
#include "online/PhotonManager.h"
#include "online/SessionMessages.h"
#include "util/Log.h"

namespace janggi::online {

void OnlineMatchLink::sendMultiByte(const std::uint8_t* bytes, std::size_t length) {
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
        JLOG_WARN("online", "packet of %zu bytes is too long to send", length);
        return;
    }
    m_sessions.sendData(bytes, static_cast<std::int16_t>(length));
}

void OnlineMatchLink::sendGameCommand(const std::string& json) {
    Json::Value command;
    if (!parseJsonText(json, &command) || !command.isObject()) {
        JLOG_WARN("online", "game command is not a JSON object; not sent");
        return;
    }
    m_services.vkPlayGameMessage(command);
}

}  // namespace janggi::online
