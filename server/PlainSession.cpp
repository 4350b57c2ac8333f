/*
 * Makes the session for the bare TCP stream, hands it the stream and slot, then starts it with the
 * request.
 */
#include "server/PlainSession.h"

#include "server/WsSession.h"

namespace janggi::server {

void startPlainSession(ServerCore& core, boost::beast::tcp_stream&& stream, ConnectionSlot slot,
                       HttpRequest upgrade) {
    std::make_shared<WsSession<boost::beast::tcp_stream>>(core, std::move(stream), std::move(slot))
        ->start(std::move(upgrade));
}

}  // namespace janggi::server
