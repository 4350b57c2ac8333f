// One client connection after the WebSocket upgrade, for one stream type
// (plain TCP or TLS). Included only by the unit that instantiates it for its
// stream (PlainSession.cpp, TlsSession.cpp).
#pragma once

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <type_traits>

#include "base/Log.h"
#include "messaging/wire/Frame.h"
#include "server/HttpAnswer.h"
#include "server/RateLimiter.h"
#include "server/RequestCheck.h"
#include "server/ServerCore.h"

namespace janggi::server {

inline constexpr std::size_t kKeptReadBuffer = 16 * 1024;
inline constexpr std::size_t kMaxPendingSearches = 1024;

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace code = wire::code;

// One client connection after the upgrade. Everything it does runs on its
// strand; frames for it arrive through deliver() from any thread and are
// written in sequence order, one write in flight at a time. Kept alive by
// its pending operations and by the registry while it has a player there.
template <class Stream>
class WsSession final : public SessionBase, public std::enable_shared_from_this<WsSession<Stream>> {
  public:
    WsSession(ServerCore& core, Stream&& stream, ConnectionSlot slot)
        : m_core(core),
          m_ws(std::move(stream)),
          m_helloTimer(m_ws.get_executor()),
          m_rate(core.config.messagesPerSecond, core.config.messageBurst),
          m_slot(std::move(slot)) {}

    ~WsSession() override {
        for (const auto& frame : m_queue) account(frame, -1);
        for (const auto& [sequence, frame] : m_waiting) account(frame, -1);
        m_core.removeSession(this);
    }

    void start(HttpRequest request) {
        m_core.addSession(this->shared_from_this());
        beast::get_lowest_layer(m_ws).expires_never();
        const auto& cfg = m_core.config;
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = cfg.handshakeTimeout;
        timeouts.idle_timeout = cfg.idleTimeout;
        timeouts.keep_alive_pings = true;
        m_ws.set_option(timeouts);
        m_ws.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& res) { res.set(http::field::server, "janggi-server"); }));
        m_ws.read_message_max(cfg.maxFrameBytes);
        m_ws.binary(true);
        // Pings and pongs cost a write or a wake-up each: they count against
        // the message rate like any frame.
        m_ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
            if (kind == websocket::frame_type::close ||
                m_rate.allow(std::chrono::steady_clock::now())) {
                return;
            }
            net::post(m_ws.get_executor(),
                      [self = this->shared_from_this()] { self->countRefusal(); });
        });
        m_ws.async_accept(
            request, beast::bind_front_handler(&WsSession::onAccept, this->shared_from_this()));
    }

    std::string source() const override { return m_slot.source(); }

    void deliver(std::uint64_t sequence, SharedBytes frame) override {
        net::post(m_ws.get_executor(),
                  [self = this->shared_from_this(), sequence, frame = std::move(frame)]() mutable {
                      self->onDeliver(sequence, std::move(frame));
                  });
    }

    void goAway(std::int32_t reasonCode, std::string reason) override {
        net::post(m_ws.get_executor(), [self = this->shared_from_this(), reasonCode,
                                        reason = std::move(reason)]() mutable {
            self->closeWith(reasonCode, std::move(reason));
        });
    }

  private:
    void onAccept(beast::error_code ec) {
        if (ec) return fail(ec, "accept");
        // A client that never says hello does not keep its connection.
        m_helloTimer.expires_after(m_core.config.handshakeTimeout);
        m_helloTimer.async_wait([self = this->shared_from_this()](beast::error_code tec) {
            if (!tec && !self->m_helloDone) self->closeWith(code::kNotConnected, "no hello");
        });
        readNext();
    }

    void readNext() {
        m_ws.async_read(m_buffer,
                        beast::bind_front_handler(&WsSession::onRead, this->shared_from_this()));
    }

    void onRead(beast::error_code ec, std::size_t) {
        if (ec) return fail(ec, "read");
        const auto data = m_buffer.cdata();
        const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(data.data()),
                                                  data.size());
        if (!m_closing) handle(bytes, m_ws.got_binary());
        m_buffer.consume(m_buffer.size());
        // A large message leaves a large buffer; thousands of idle
        // connections should not each keep one.
        if (m_buffer.capacity() > kKeptReadBuffer) m_buffer.shrink_to_fit();
        if (!m_searching) readNext();
    }

    void handle(std::span<const std::uint8_t> bytes, bool binary) {
        std::uint8_t type = 0;
        std::uint32_t requestId = 0;
        (void)wire::peekHeader(bytes, &type, &requestId);
        if (!m_rate.allow(std::chrono::steady_clock::now())) {
            // One notice per stretch of refusals, so a flood is not answered
            // with a flood.
            if (!m_rateLimited) sendError(type, requestId, code::kRateLimited, "slow down");
            m_rateLimited = true;
            countRefusal();
            return;
        }
        m_rateLimited = false;
        if (!binary) return refuse(type, requestId, code::kMalformedFrame, "binary frames only");
        wire::DecodeError err = wire::DecodeError::None;
        auto frame = wire::decodeFrame(bytes, &err);
        if (!frame) {
            if (err == wire::DecodeError::Version) {
                return refuse(type, requestId, code::kUnsupportedVersion,
                              "unsupported protocol version");
            }
            return refuse(type, requestId, code::kMalformedFrame, "malformed frame");
        }
        if (const auto refusal = checkRequest(frame->message)) {
            return refuse(type, requestId, refusal->code, refusal->reason);
        }
        dispatch(*frame);
    }

    // One switch over the requests a client may send.
    void dispatch(const wire::Frame& frame) {
        const std::uint32_t id = frame.requestId;
        const auto type = static_cast<std::uint8_t>(wire::typeOf(frame.message));
        auto& reg = *m_core.rooms;
        if (type >= static_cast<std::uint8_t>(wire::MessageType::Welcome)) {
            return refuse(type, id, code::kMalformedFrame, "not a request");
        }
        switch (wire::typeOf(frame.message)) {
            case wire::MessageType::Hello: {
                const auto& hello = std::get<wire::Hello>(frame.message);
                if (m_helloDone)
                    return refuse(type, id, code::kInvalidArgument, "already said hello");
                if (hello.protocolVersion != wire::kProtocolVersion) {
                    return refuse(type, id, code::kUnsupportedVersion,
                                  "unsupported protocol version");
                }
                if (!m_core.config.appId.empty() && hello.appId != m_core.config.appId) {
                    sendError(type, id, code::kWrongApplication, "unknown application");
                    return closeWith(code::kWrongApplication, "unknown application");
                }
                m_helloDone = true;
                m_helloTimer.cancel();
                m_slot.handshakeDone();
                reg.attach(this->shared_from_this(), id, hello);
                return;
            }
            case wire::MessageType::Ping:
                return sendFrame(
                    wire::Frame{id, wire::Pong{std::get<wire::Ping>(frame.message).clientTime}});
            default:
                break;
        }
        if (!m_helloDone) return refuse(type, id, code::kNotConnected, "say hello first");
        switch (wire::typeOf(frame.message)) {
            case wire::MessageType::SelectRegion:
                return reg.selectRegion(*this, id, std::get<wire::SelectRegion>(frame.message));
            case wire::MessageType::JoinRandom:
                return searchLater(id, type, std::get<wire::JoinRandom>(frame.message));
            case wire::MessageType::CreateRoom:
                return reg.createRoom(*this, id, std::get<wire::CreateRoom>(frame.message));
            case wire::MessageType::JoinRandomOrCreate:
                return searchLater(id, type, std::get<wire::JoinRandomOrCreate>(frame.message));
            case wire::MessageType::LeaveRoom:
                return reg.leaveRoom(*this, id);
            case wire::MessageType::RaiseEvent:
                return reg.raiseEvent(*this, id, std::get<wire::RaiseEvent>(frame.message));
            default:
                return refuse(type, id, code::kMalformedFrame, "not a request");
        }
    }

    // A random join searches on the matchmaking thread, so that no search
    // ever occupies a thread that relays events; a bounded number wait. The
    // connection reads its next request only once the search is done, so
    // its requests still reach the room service one at a time.
    template <class Request>
    void searchLater(std::uint32_t id, std::uint8_t type, Request request) {
        if (m_core.searchesPending.load() >= kMaxPendingSearches) {
            return refuse(type, id, code::kRateLimited, "matchmaking busy, try again");
        }
        ++m_core.searchesPending;
        m_searching = true;
        net::post(m_core.matchmaking,
                  [self = this->shared_from_this(), id, request = std::move(request)] {
                      auto& core = self->m_core;
                      if constexpr (std::is_same_v<Request, wire::JoinRandom>) {
                          core.rooms->joinRandom(*self, id, request);
                      } else {
                          core.rooms->joinRandomOrCreate(*self, id, request);
                      }
                      --core.searchesPending;
                      net::post(self->m_ws.get_executor(), [self] {
                          self->m_searching = false;
                          self->readNext();
                      });
                  });
    }

    void refuse(std::uint8_t type, std::uint32_t requestId, std::int32_t errorCode,
                const char* why) {
        sendError(type, requestId, errorCode, why);
        countRefusal();
    }

    void countRefusal() {
        if (++m_refused > m_core.config.maxRefusedMessages) {
            JLOG_WARN("server", "closing a connection after %zu refused messages", m_refused);
            closeWith(code::kRateLimited, "too many refused messages");
        }
    }

    void sendError(std::uint8_t type, std::uint32_t requestId, std::int32_t errorCode,
                   const char* why) {
        sendFrame(wire::Frame{requestId, wire::Error{type, errorCode, why}});
    }

    void sendFrame(const wire::Frame& frame) {
        auto bytes = wire::encodeFrame(frame);
        SharedBytes shared;
        if (!bytes.empty())
            shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        onDeliver(takeSequence(), std::move(shared));
    }

    // ---- [SECTION] WebSocket session: ordered writes and closing ----

    void onDeliver(std::uint64_t sequence, SharedBytes frame) {
        if (m_finished) return;
        account(frame, +1);
        m_waiting.emplace(sequence, std::move(frame));
        while (!m_waiting.empty() && m_waiting.begin()->first == m_nextToWrite) {
            if (m_waiting.begin()->second) m_queue.push_back(std::move(m_waiting.begin()->second));
            m_waiting.erase(m_waiting.begin());
            ++m_nextToWrite;
        }
        if (readsTooSlowly()) {
            JLOG_WARN("server",
                      "dropping a client that does not read its frames (%zu bytes queued)",
                      m_queuedBytes);
            dropQueued();
            m_core.memoryToReturn = true;
            beast::get_lowest_layer(m_ws).close();
            return;
        }
        writeNext();
    }

    // The client is dropped when what waits for it is over its own limit, or
    // over its share of the whole server's when that is full. One frame,
    // however large, may always wait.
    bool readsTooSlowly() const {
        const auto& cfg = m_core.config;
        const std::size_t frames = m_queue.size() + m_waiting.size();
        if (frames <= 1) return false;
        if (frames > cfg.maxQueuedFrames || m_queuedBytes > cfg.maxQueuedBytes) return true;
        if (m_core.queuedBytes.load() <= cfg.maxQueuedBytesTotal) return false;
        const std::size_t open = std::max<std::size_t>(1, m_core.connections.load());
        return m_queuedBytes > cfg.maxQueuedBytesTotal / open;
    }

    void account(const SharedBytes& frame, int sign) {
        if (!frame) return;
        const std::size_t n = frame->size();
        if (sign > 0) {
            m_queuedBytes += n;
            m_core.queuedBytes += n;
        } else {
            m_queuedBytes -= n;
            m_core.queuedBytes -= n;
        }
    }

    void writeNext() {
        if (m_writing || !isOpen()) return;
        if (m_queue.empty()) {
            // Close only once the going-away notice itself is written: it may
            // still wait for frames decided before it.
            if (m_closing && !m_closeSent && m_nextToWrite > m_noticeSequence) {
                m_closeSent = true;
                m_ws.async_close(websocket::close_code::going_away,
                                 [self = this->shared_from_this()](beast::error_code) {});
            }
            return;
        }
        m_writing = true;
        const SharedBytes& front = m_queue.front();
        m_ws.async_write(net::buffer(*front),
                         beast::bind_front_handler(&WsSession::onWrite, this->shared_from_this()));
    }

    void onWrite(beast::error_code ec, std::size_t) {
        m_writing = false;
        if (!m_queue.empty()) {
            account(m_queue.front(), -1);
            m_queue.pop_front();
        }
        if (ec) return fail(ec, "write");
        writeNext();
    }

    // Forgets the frames not yet written; the one being written stays alive
    // until its write completes.
    void dropQueued() {
        const auto keep = m_writing && !m_queue.empty() ? 1 : 0;
        for (auto it = m_queue.begin() + keep; it != m_queue.end(); ++it) account(*it, -1);
        m_queue.erase(m_queue.begin() + keep, m_queue.end());
        for (const auto& [sequence, frame] : m_waiting) account(frame, -1);
        m_waiting.clear();
    }

    bool isOpen() const { return m_ws.is_open(); }

    void closeWith(std::int32_t reasonCode, std::string reason) {
        if (m_closing || m_finished) return;
        auto bytes =
            wire::encodeFrame(wire::Frame{0, wire::GoingAway{reasonCode, std::move(reason)}});
        m_noticeSequence = takeSequence();
        m_closing = true;
        SharedBytes notice;
        if (!bytes.empty())
            notice = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        onDeliver(m_noticeSequence, std::move(notice));
    }

    void fail(beast::error_code ec, const char* what) {
        if (ec != websocket::error::closed && ec != net::error::operation_aborted &&
            ec != net::error::eof) {
            JLOG_DEBUG("server", "connection ended (%s): %s", what, ec.message().c_str());
        }
        if (m_finished) return;
        m_finished = true;
        m_helloTimer.cancel();
        dropQueued();
        // The player leaves its room; the others are told.
        m_core.rooms->detach(*this);
    }

    ServerCore& m_core;
    websocket::stream<Stream> m_ws;
    beast::flat_buffer m_buffer;
    net::steady_timer m_helloTimer;
    RateLimiter m_rate;
    ConnectionSlot m_slot;

    std::map<std::uint64_t, SharedBytes> m_waiting;  // arrived ahead of their turn
    std::deque<SharedBytes> m_queue;
    std::uint64_t m_nextToWrite = 0;
    std::uint64_t m_noticeSequence = 0;  // of the going-away notice, once closing
    std::size_t m_queuedBytes = 0;       // in m_queue and m_waiting
    std::size_t m_refused = 0;
    bool m_rateLimited = false;
    bool m_searching = false;  // a random join is on the matchmaking thread
    bool m_helloDone = false;
    bool m_writing = false;
    bool m_closing = false;
    bool m_closeSent = false;
    bool m_finished = false;
};

}  // namespace janggi::server
