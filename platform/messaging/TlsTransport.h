// WebSocket connections over TLS (wss): the client's trust settings (the
// system's certificate authorities and an optional extra one) and the
// transport that names the server (SNI) and checks its certificate against
// the host name. Servicing thread only; the context must outlive the
// io_context that runs its transports.
#pragma once

#include <cstdint>
#include <memory>

#include "messaging/Transport.h"

namespace janggi::messaging {

// The TLS trust settings of one client (boost::asio::ssl::context inside).
class TlsContext;

// Null (logged) when the trust store does not load.
std::shared_ptr<TlsContext> makeTlsContext(const ClientOptions& options);

std::shared_ptr<Transport> makeTlsTransport(TransportOwner& owner, std::uint64_t generation,
                                            boost::asio::io_context& ioc,
                                            const ServerAddress& address,
                                            const ClientOptions& options, TlsContext& tls);

}  // namespace janggi::messaging
