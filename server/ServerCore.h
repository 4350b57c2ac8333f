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
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/ConnectionSlot.h"
#include "server/RoomRegistry.h"
#include "server/RoomService.h"
#include "server/ServerConfig.h"
#include "server/SessionBase.h"
#include "server/SourceTable.h"

namespace janggi::server {

struct ServerCore {
    explicit ServerCore(ServerConfig c);

    const ServerConfig config;
    RoomRegistry registry;
    std::unique_ptr<RoomService> rooms;  // what the connections ask; over `registry`
    SourceTable sources;
    std::unique_ptr<boost::asio::ssl::context> tls;  // null: plain ws
    // config.maxConnections, or fewer when the descriptors allow fewer.
    std::size_t maxConnections = 0;
    std::atomic<std::size_t> connections{0};
    // Connections being answered 503 (over a limit); a few at a time.
    std::atomic<std::size_t> refusing{0};
    // Bytes waiting to be written, over all connections.
    std::atomic<std::size_t> queuedBytes{0};
    // Set when a slow client's frames were dropped: the upkeep hands the
    // freed memory back to the system.
    std::atomic<bool> memoryToReturn{false};
    // Held open so that, out of descriptors, one can be freed to accept and
    // refuse a waiting client instead of leaving it hanging.
    int spareDescriptor = -1;
    std::chrono::steady_clock::time_point lastDescriptorLog{};
    std::size_t descriptorRefusals = 0;

    std::mutex sessionsMutex;
    std::map<SessionBase*, std::weak_ptr<SessionBase>> sessions;

    void addSession(const std::shared_ptr<SessionBase>& s);
    void removeSession(SessionBase* s);

    // Last members: destroyed first, releasing every connection while the
    // registry above still exists.
    boost::asio::io_context ioc;
    // Random joins run here, off the threads that relay events (a search
    // over a full lobby takes a while even with its cost capped).
    boost::asio::thread_pool matchmaking{1};
    std::atomic<std::size_t> searchesPending{0};
    boost::asio::ip::tcp::acceptor acceptor{ioc};
    boost::asio::steady_timer upkeep{ioc};
    boost::asio::steady_timer acceptPause{ioc};
    std::vector<std::thread> threads;
    bool running = false;
};

// Take over an accepted socket (plain, or TLS with its handshake first): one
// HTTP request that either upgrades to a WebSocket session or is answered. One
// unit each (PlainConnection.cpp, TlsConnection.cpp), since each instantiates
// the whole WebSocket stack for its stream type.
// `refuse`: the connection is over a limit; its request is answered 503.
void startPlainConnection(ServerCore& core, boost::asio::ip::tcp::socket socket,
                          ConnectionSlot slot, bool refuse);
void startTlsConnection(ServerCore& core, boost::asio::ip::tcp::socket socket, ConnectionSlot slot,
                        bool refuse);

}  // namespace janggi::server
