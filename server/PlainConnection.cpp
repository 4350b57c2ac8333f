// The plain (ws, http) connection: the first request over a bare TCP stream.
#include "server/FirstRequest.h"
#include "server/PlainSession.h"

namespace janggi::server {

using PlainStream = beast::tcp_stream;

// A bare TCP stream has nothing to negotiate, so `done` runs at once with an empty error code,
// before this call returns.
template <>
void StreamOps<PlainStream>::handshake(PlainStream&, std::function<void(beast::error_code)> done) {
    done({});
}

// The stream, the slot and the request all move on to the session, so the caller must not use them
// afterwards.
template <>
void StreamOps<PlainStream>::upgrade(ServerCore& core, PlainStream&& stream, ConnectionSlot slot,
                                     HttpRequest request) {
    startPlainSession(core, std::move(stream), std::move(slot), std::move(request));
}

template <>
void StreamOps<PlainStream>::shutdown(PlainStream& stream, std::function<void()>) {
    // An error here changes nothing, since the other side may already have closed.
    beast::error_code ignored;
    stream.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
}

void startPlainConnection(ServerCore& core, boost::asio::ip::tcp::socket socket,
                          ConnectionSlot slot, bool refuse) {
    // The only reference held here ends with this statement.
    std::make_shared<FirstRequest<PlainStream>>(core, PlainStream(std::move(socket)),
                                                std::move(slot), refuse)
        ->start();
}

}  // namespace janggi::server
