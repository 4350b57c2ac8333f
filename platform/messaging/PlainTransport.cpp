/*
 * Builds the transport for unencrypted connections: a WsTransport over a bare TCP stream, whose
 * handshake step succeeds at once.
 */
#include "messaging/WsTransport.h"

namespace janggi::messaging {

// A plain stream has nothing to do between TCP and WebSocket.
template <>
void TransportLayer<beast::tcp_stream>::handshake(beast::tcp_stream&, const ServerAddress&,
                                                  Done done) {
    // The empty error code means success; done is called before handshake() returns, so the caller
    // must be ready for it by then.
    done({}, "connect");
}

std::shared_ptr<Transport> makePlainTransport(TransportOwner& owner, std::uint64_t generation,
                                              net::io_context& ioc, const ServerAddress& address,
                                              const ClientOptions& options) {
    return std::make_shared<WsTransport<beast::tcp_stream>>(owner, generation, ioc, address,
                                                            options, ioc);
}

}  // namespace janggi::messaging
