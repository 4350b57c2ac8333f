// A bare WebSocket client for the service's tests on loopback: sends any
// bytes, reads frames with a time limit, connects from a chosen loopback
// address. Test code only; one thread per client.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "messaging/wire/Frame.h"

namespace janggi::server {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// A bare WebSocket client: sends any bytes, reads frames with a time limit.
class RawClient {
  public:
    // `from`: the loopback address to connect from (any of 127.0.0.0/8), so
    // that tests can play several sources.
    explicit RawClient(std::uint16_t port, const char* from = "127.0.0.1") {
        beast::error_code ec;
        auto& socket = beast::get_lowest_layer(m_ws).socket();
        socket.open(tcp::v4(), ec);
        if (!ec) socket.bind(tcp::endpoint(net::ip::make_address(from), 0), ec);
        if (!ec) socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), ec);
        if (!ec) m_ws.handshake("127.0.0.1", "/", ec);
        m_ok = !ec;
        // A closing handshake the server never finishes (it stopped) ends
        // after a moment instead of holding a read for ever.
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = std::chrono::seconds(2);
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        m_ws.set_option(timeouts);
        m_handshakeError = ec;
        m_ws.binary(true);
    }

    bool ok() const { return m_ok; }
    // Why the connection or the upgrade failed.
    beast::error_code handshakeError() const { return m_handshakeError; }

    // WebSocket control frames, which carry no protocol message.
    void sendPing() {
        beast::error_code ec;
        m_ws.ping({}, ec);
    }

    void sendBytes(const std::vector<std::uint8_t>& bytes, bool binary = true) {
        m_ws.binary(binary);
        beast::error_code ec;
        m_ws.write(net::buffer(bytes), ec);
        m_ws.binary(true);
    }

    void send(std::uint32_t id, wire::Message m) {
        sendBytes(wire::encodeFrame({id, std::move(m)}));
    }

    // The next frame, or nothing after `limit` or when the connection closed.
    std::optional<wire::Frame> read(
        std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
        if (m_closed) return std::nullopt;
        bool done = false;
        beast::error_code result;
        m_buffer.clear();
        m_ws.async_read(m_buffer, [&](beast::error_code ec, std::size_t) {
            done = true;
            result = ec;
        });
        m_ioc.restart();
        m_ioc.run_for(limit);
        if (!done) {
            beast::get_lowest_layer(m_ws).cancel();
            m_ioc.restart();
            m_ioc.run();
            return std::nullopt;
        }
        if (result) {
            m_closed = true;
            return std::nullopt;
        }
        const auto data = m_buffer.cdata();
        return wire::decodeFrame(
            std::span(static_cast<const std::uint8_t*>(data.data()), data.size()));
    }

    // Reads until a frame of type T arrives (others are skipped).
    template <class T>
    std::optional<T> readUntil(std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
        while (auto f = read(limit)) {
            if (auto* m = std::get_if<T>(&f->message)) return *m;
        }
        return std::nullopt;
    }

    // True when the server closes the connection within `limit`.
    bool closedWithin(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!m_closed && std::chrono::steady_clock::now() < deadline) {
            (void)read(std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()));
        }
        return m_closed;
    }

    bool hello(const std::string& name) {
        send(1, wire::Hello{wire::kProtocolVersion, "app", "1.0.1", "1", name});
        if (!readUntil<wire::Welcome>()) return false;
        send(2, wire::SelectRegion{"kr"});
        return readUntil<wire::Connected>().has_value();
    }

  private:
    net::io_context m_ioc;
    websocket::stream<beast::tcp_stream> m_ws{m_ioc};
    beast::flat_buffer m_buffer;
    bool m_ok = false;
    beast::error_code m_handshakeError;
    bool m_closed = false;
};

}  // namespace janggi::server
