// The WebSocket transport over a stream type `Next`: a plain TCP stream (ws,
// PlainTransport.cpp) or a TLS stream (wss, TlsTransport.cpp). Each of those
// two units defines `TransportLayer<Next>`, the stream's own handshake after
// the TCP connection, and instantiates the template once, so the plain and
// the TLS code compile apart. Internal to the messaging library.
#pragma once

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "base/Log.h"
#include "messaging/Client.h"
#include "messaging/ServerAddress.h"
#include "messaging/Transport.h"
#include "messaging/TransportOwner.h"
#include "messaging/wire/Frame.h"

namespace janggi::messaging {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Room frames are small; this leaves room for the largest event.
inline constexpr std::size_t kMaxIncomingFrame = wire::kMaxEventBytes + 4096;

// What happens on a stream once its TCP connection stands, before the
// WebSocket handshake: `done(ec, what)` runs when it is over (what names the
// step that failed, for the log). Specialised by each transport unit.
template <class Next>
struct TransportLayer {
    using Done = std::function<void(beast::error_code, const char* what)>;
    static void handshake(Next& stream, const ServerAddress& address, Done done);
};

// Resolve, connect, the stream's own handshake (TLS for wss), WebSocket
// handshake, then a read always pending and one write in flight. Runs on the
// client's io_context, i.e. inside Client::service().
template <class Next>
class WsTransport final : public Transport, public std::enable_shared_from_this<WsTransport<Next>> {
  public:
    template <class... Args>
    WsTransport(TransportOwner& owner, std::uint64_t generation, net::io_context& ioc,
                ServerAddress address, const ClientOptions& options, Args&&... streamArgs)
        : m_owner(owner),
          m_generation(generation),
          m_resolver(ioc),
          m_ws(std::forward<Args>(streamArgs)...),
          m_address(std::move(address)),
          m_options(options) {}

    void start() override {
        m_resolver.async_resolve(
            m_address.host, std::to_string(m_address.port),
            [self = this->shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
                self->onResolve(ec, r);
            });
    }

    void send(SharedBytes frame) override {
        if (m_closed) return;
        m_queue.push_back(std::move(frame));
        writeNext();
    }

    void close() override {
        if (m_closed || m_closing) return;
        m_closing = true;
        if (!m_open) {
            m_resolver.cancel();
            beast::get_lowest_layer(m_ws).cancel();
            beast::get_lowest_layer(m_ws).close();
            return;
        }
        writeNext();
    }

  private:
    void onResolve(beast::error_code ec, const tcp::resolver::results_type& results) {
        if (ec || m_closing) return finish(ec, "resolve");
        beast::get_lowest_layer(m_ws).expires_after(m_options.connectTimeout);
        beast::get_lowest_layer(m_ws).async_connect(
            results, [self = this->shared_from_this()](
                         beast::error_code cec, const tcp::endpoint&) { self->onConnect(cec); });
    }

    void onConnect(beast::error_code ec) {
        if (ec || m_closing) return finish(ec, "connect");
        beast::error_code ignored;
        beast::get_lowest_layer(m_ws).socket().set_option(tcp::no_delay(true), ignored);
        TransportLayer<Next>::handshake(
            m_ws.next_layer(), m_address,
            [self = this->shared_from_this()](beast::error_code hec, const char* what) {
                self->onTransportReady(hec, what);
            });
    }

    void onTransportReady(beast::error_code ec, const char* what) {
        if (ec || m_closing) return finish(ec, what);
        beast::get_lowest_layer(m_ws).expires_never();
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = m_options.connectTimeout;
        timeouts.idle_timeout = m_options.idleTimeout;
        timeouts.keep_alive_pings = true;
        m_ws.set_option(timeouts);
        m_ws.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
            req.set(beast::http::field::user_agent, "janggi-messaging");
        }));
        m_ws.read_message_max(kMaxIncomingFrame);
        m_ws.binary(true);
        m_ws.async_handshake(
            m_address.host + ':' + std::to_string(m_address.port), m_address.target,
            [self = this->shared_from_this()](beast::error_code hec) { self->onHandshake(hec); });
    }

    void onHandshake(beast::error_code ec) {
        if (ec) return finish(ec, "websocket handshake");
        m_open = true;
        m_owner.onOpen(m_generation);
        readNext();
        writeNext();
    }

    void readNext() {
        m_ws.async_read(m_buffer, [self = this->shared_from_this()](
                                      beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec) {
        if (ec) return finish(ec, "read");
        const auto data = m_buffer.cdata();
        m_owner.onFrame(m_generation,
                        std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data.data()),
                                                      data.size()));
        m_buffer.consume(m_buffer.size());
        readNext();
    }

    void writeNext() {
        if (!m_open || m_writing || m_closed) return;
        if (m_queue.empty()) {
            if (m_closing && !m_closeSent) {
                m_closeSent = true;
                m_ws.async_close(websocket::close_code::normal,
                                 [self = this->shared_from_this()](beast::error_code) {});
            }
            return;
        }
        m_writing = true;
        m_ws.async_write(net::buffer(*m_queue.front()),
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             self->onWrite(ec);
                         });
    }

    void onWrite(beast::error_code ec) {
        m_writing = false;
        if (!m_queue.empty()) m_queue.pop_front();
        if (ec) return finish(ec, "write");
        writeNext();
    }

    void finish(beast::error_code ec, const char* what) {
        if (m_closed) return;
        m_closed = true;
        if (ec && !m_closing && ec != websocket::error::closed) {
            JLOG_INFO("messaging", "connection to %s ended (%s): %s", m_address.host.c_str(), what,
                      ec.message().c_str());
        }
        // The frame being written stays alive until its write completes.
        if (m_writing && !m_queue.empty()) {
            m_queue.erase(m_queue.begin() + 1, m_queue.end());
        } else {
            m_queue.clear();
        }
        beast::error_code ignored;
        beast::get_lowest_layer(m_ws).socket().close(ignored);
        const bool wasOpen = m_open;
        m_open = false;
        m_owner.onClosed(m_generation, m_closing, wasOpen);
    }

    TransportOwner& m_owner;
    const std::uint64_t m_generation;
    tcp::resolver m_resolver;
    websocket::stream<Next> m_ws;
    beast::flat_buffer m_buffer;
    std::deque<SharedBytes> m_queue;
    const ServerAddress m_address;
    const ClientOptions m_options;
    bool m_open = false;
    bool m_writing = false;
    bool m_closing = false;
    bool m_closeSent = false;
    bool m_closed = false;
};

}  // namespace janggi::messaging
