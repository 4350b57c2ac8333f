// The first request of an accepted connection, for one stream type: reads it
// (bounded, under the handshake time-out) and hands the stream to a WebSocket
// session or answers it over HTTP. Included only by the units that
// instantiate it (PlainConnection.cpp, TlsConnection.cpp), each of which also
// specialises StreamOps for its stream.
#pragma once

#include <algorithm>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "server/HttpAnswer.h"
#include "server/ServerCore.h"

namespace janggi::server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

// What differs between the stream types around the first request: the
// server's side of a handshake (none for plain TCP), handing the stream to its
// WebSocket session, and closing the server's side after an HTTP answer.
template <class Stream>
struct StreamOps {
    static void handshake(Stream& stream, std::function<void(beast::error_code)> done);
    static void upgrade(ServerCore& core, Stream&& stream, ConnectionSlot slot,
                        HttpRequest request);
    static void shutdown(Stream& stream, std::function<void()> done);
};

inline constexpr std::chrono::milliseconds kRefusalTimeout{2000};

template <class Stream>
class FirstRequest : public std::enable_shared_from_this<FirstRequest<Stream>> {
  public:
    FirstRequest(ServerCore& core, Stream&& stream, ConnectionSlot slot, bool refuse)
        : m_core(core), m_stream(std::move(stream)), m_slot(std::move(slot)), m_refuse(refuse) {}

    void start() {
        // A refused client gets a moment to send its request, no more.
        const auto limit = m_refuse ? std::min<std::chrono::milliseconds>(
                                          m_core.config.handshakeTimeout, kRefusalTimeout)
                                    : m_core.config.handshakeTimeout;
        beast::get_lowest_layer(m_stream).expires_after(limit);
        StreamOps<Stream>::handshake(m_stream,
                                     [self = this->shared_from_this()](beast::error_code ec) {
                                         if (ec) return;
                                         self->read();
                                     });
    }

  private:
    void read() {
        m_parser.emplace();
        m_parser->header_limit(8 * 1024);
        m_parser->body_limit(1024);
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             self->onRead(ec);
                         });
    }

    void onRead(beast::error_code ec) {
        if (ec) return;
        HttpRequest req = m_parser->release();
        if (m_refuse) {
            m_response = busyAnswer(req);
        } else if (websocket::is_upgrade(req)) {
            return StreamOps<Stream>::upgrade(m_core, std::move(m_stream), std::move(m_slot),
                                              std::move(req));
        } else {
            m_response = answerHttp(m_core.config, req);
        }
        http::async_write(m_stream, m_response,
                          [self = this->shared_from_this()](beast::error_code, std::size_t) {
                              StreamOps<Stream>::shutdown(self->m_stream, [self] {});
                          });
    }

    ServerCore& m_core;
    Stream m_stream;
    ConnectionSlot m_slot;
    const bool m_refuse;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    HttpResponse m_response;
};

}  // namespace janggi::server
