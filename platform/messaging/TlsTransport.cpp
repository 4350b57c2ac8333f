/*
 * Supplies the TLS half of the WebSocket transport: a shared context with the trusted authorities,
 * the TLS handshake that runs between TCP connect and WebSocket handshake, and the factory that
 * joins them. The context is made first and then passed to each transport.
 */
#include "messaging/TlsTransport.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "messaging/WsTransport.h"

namespace janggi::messaging {

using TlsStream = beast::ssl_stream<beast::tcp_stream>;

class TlsContext {
  public:
    net::ssl::context context{net::ssl::context::tls_client};
};

std::shared_ptr<TlsContext> makeTlsContext(const ClientOptions& options) {
    auto tls = std::make_shared<TlsContext>();
    beast::error_code ec;
    tls->context.set_default_verify_paths(ec);
    // Skipped after a failed first step, so ec still holds that error for the log below.
    if (!ec && !options.tlsCaFile.empty()) tls->context.load_verify_file(options.tlsCaFile, ec);
    if (ec) {
        JLOG_ERROR("messaging", "TLS trust store does not load: %s", ec.message().c_str());
        return nullptr;
    }
    tls->context.set_verify_mode(net::ssl::verify_peer);
    return tls;
}

// Names the server (SNI) and checks that the certificate is its own, then
// shakes hands.
template <>
void TransportLayer<TlsStream>::handshake(TlsStream& tls, const ServerAddress& address, Done done) {
    // The name goes out in the first handshake message, so it has to be set before
    // async_handshake. On failure done runs at once, before this function returns.
    if (SSL_ctrl(tls.native_handle(), SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                 const_cast<char*>(address.host.c_str())) != 1) {
        done(beast::error_code(static_cast<int>(::ERR_get_error()), net::error::get_ssl_category()),
             "tls name");
        return;
    }
    tls.set_verify_mode(net::ssl::verify_peer);
    // verify_peer alone accepts a trusted certificate issued for another host; this callback ties
    // it to address.host.
    tls.set_verify_callback(net::ssl::host_name_verification(address.host));
    tls.async_handshake(
        net::ssl::stream_base::client,
        [done = std::move(done)](beast::error_code ec) { done(ec, "tls handshake"); });
}

std::shared_ptr<Transport> makeTlsTransport(TransportOwner& owner, std::uint64_t generation,
                                            net::io_context& ioc, const ServerAddress& address,
                                            const ClientOptions& options, TlsContext& tls) {
    // The first ioc serves the resolver; the second, with the context, constructs the TLS stream.
    return std::make_shared<WsTransport<TlsStream>>(owner, generation, ioc, address, options, ioc,
                                                    tls.context);
}

}  // namespace janggi::messaging
