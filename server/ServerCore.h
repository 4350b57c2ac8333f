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

#include "ConnectionSlot.h"
#include "RoomRegistry.h"
#include "RoomService.h"
#include "ServerConfig.h"
#include "SessionBase.h"

namespace janggi::server {

struct ServerCore {
    explicit ServerCore(ServerConfig c);

    const ServerConfig config;
    RoomRegistry registry;
    std::unique_ptr<RoomService> rooms;              // what the connections ask; over `registry`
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

// Take over an accepted socket (plain, or TLS with its handshake first): one
// HTTP request that either upgrades to a WebSocket session or is answered. One
// unit each (PlainConnection.cpp, TlsConnection.cpp), since each instantiates
// the whole WebSocket stack for its stream type.
void startPlainConnection(ServerCore& core, boost::asio::ip::tcp::socket socket,
                          ConnectionSlot slot);
void startTlsConnection(ServerCore& core, boost::asio::ip::tcp::socket socket, ConnectionSlot slot);

}  // namespace janggi::server
