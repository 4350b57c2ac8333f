// The TLS (wss, https) connection: the TLS handshake under the handshake
// time-out, then the first request over the TLS stream.
#include <boost/beast/ssl.hpp>

#include "server/FirstRequest.h"
#include "server/TlsSession.h"

namespace janggi::server {

template <>
void StreamOps<TlsStream>::handshake(TlsStream& stream,
                                     std::function<void(beast::error_code)> done) {
    stream.async_handshake(boost::asio::ssl::stream_base::server, std::move(done));
}

// Stream, slot and request all move into the session, so the caller must not use them afterwards.
template <>
void StreamOps<TlsStream>::upgrade(ServerCore& core, TlsStream&& stream, ConnectionSlot slot,
                                   HttpRequest request) {
    startTlsSession(core, std::move(stream), std::move(slot), std::move(request));
}

template <>
void StreamOps<TlsStream>::shutdown(TlsStream& stream, std::function<void()> done) {
    // The error is dropped because a peer may cut the connection without answering the TLS close;
    // done runs either way.
    stream.async_shutdown([done = std::move(done)](beast::error_code) { done(); });
}

void startTlsConnection(ServerCore& core, boost::asio::ip::tcp::socket socket, ConnectionSlot slot,
                        bool refuse) {
    // core.tls is dereferenced, so it must be set before a TLS connection is started. The
    // temporary shared pointer ends with this statement; start() has to keep the object alive.
    std::make_shared<FirstRequest<TlsStream>>(
        core, TlsStream(beast::tcp_stream(std::move(socket)), *core.tls), std::move(slot), refuse)
        ->start();
}

}  // namespace janggi::server
