/*
 * Runs WsSession over the TLS stream; the session lives on through the shared pointers start()
 * gives its pending operations.
 */
#include "server/TlsSession.h"

#include <boost/beast/websocket/ssl.hpp>

#include "server/WsSession.h"

namespace janggi::server {

void startTlsSession(ServerCore& core, TlsStream&& stream, ConnectionSlot slot,
                     HttpRequest upgrade) {
    std::make_shared<WsSession<TlsStream>>(core, std::move(stream), std::move(slot))
        ->start(std::move(upgrade));
}

}  // namespace janggi::server
