// What the server's connections share: the settings, the room registry, the
// TLS context, the count of open connections and the list of live WebSocket
// sessions (so that a shutdown can reach them). Owned by Server; sessions
// hold a reference and never outlive it (the io_context is destroyed first).
#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Peer.h"
#include "RoomRegistry.h"
#include "ServerConfig.h"

namespace janggi::server {

// A WebSocket connection as the shutdown sees it.
class SessionBase : public Peer {
  public:
    // Sends a going-away notice and closes; callable from any thread.
    virtual void goAway(std::int32_t code, std::string reason) = 0;
};

// Counts one open connection for as long as it lives.
class ConnectionSlot {
  public:
    explicit ConnectionSlot(std::atomic<std::size_t>& count) : m_count(&count) { ++*m_count; }
    ConnectionSlot(ConnectionSlot&& other) noexcept : m_count(other.m_count) {
        other.m_count = nullptr;
    }
    ConnectionSlot(const ConnectionSlot&) = delete;
    ConnectionSlot& operator=(const ConnectionSlot&) = delete;
    ConnectionSlot& operator=(ConnectionSlot&&) = delete;
    ~ConnectionSlot() {
        if (m_count) --*m_count;
    }

  private:
    std::atomic<std::size_t>* m_count;
};

struct ServerCore {
    explicit ServerCore(ServerConfig c);

    const ServerConfig config;
    RoomRegistry registry;
    std::unique_ptr<boost::asio::ssl::context> tls;  // null: plain ws
    std::atomic<std::size_t> connections{0};

    std::mutex sessionsMutex;
    std::map<SessionBase*, std::weak_ptr<SessionBase>> sessions;

    void addSession(const std::shared_ptr<SessionBase>& s);
    void removeSession(SessionBase* s);

    // Last members: destroyed first, releasing every connection while the
    // registry above still exists.
    boost::asio::io_context ioc;
    boost::asio::ip::tcp::acceptor acceptor{ioc};
    boost::asio::steady_timer upkeep{ioc};
    std::vector<std::thread> threads;
    bool running = false;
};

// Takes over an accepted socket: TLS handshake when configured, then one HTTP
// request that either upgrades to a WebSocket session or is answered.
void startConnection(ServerCore& core, boost::asio::ip::tcp::socket socket);

}  // namespace janggi::server
