#include "Server.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/strand.hpp>
#include <chrono>
#include <thread>

#include "ServerCore.h"
#include "util/Log.h"

namespace janggi::server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

ServerCore::ServerCore(ServerConfig c)
    : config(std::move(c)),
      registry(
          config.rooms, config.regions, [] { return std::chrono::steady_clock::now(); },
          std::random_device{}(), config.observer),
      rooms(config.roomService ? config.roomService(registry, config)
                               : std::make_unique<LocalRoomService>(registry)) {}

void ServerCore::addSession(const std::shared_ptr<SessionBase>& s) {
    std::lock_guard lock(sessionsMutex);
    sessions[s.get()] = s;
}

void ServerCore::removeSession(SessionBase* s) {
    std::lock_guard lock(sessionsMutex);
    sessions.erase(s);
}

namespace {

void startConnection(ServerCore& core, tcp::socket socket) {
    if (core.connections.load() >= core.config.maxConnections) {
        JLOG_WARN("server", "refusing a connection: %zu open", core.connections.load());
        boost::system::error_code ignored;
        socket.close(ignored);
        return;
    }
    ConnectionSlot slot(core.connections);
    boost::system::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    if (core.tls) {
        startTlsConnection(core, std::move(socket), std::move(slot));
    } else {
        startPlainConnection(core, std::move(socket), std::move(slot));
    }
}

void acceptNext(ServerCore& core) {
    core.acceptor.async_accept(net::make_strand(core.ioc),
                               [&core](boost::system::error_code ec, tcp::socket socket) {
                                   if (ec) {
                                       if (ec == net::error::operation_aborted) return;
                                       JLOG_WARN("server", "accept: %s", ec.message().c_str());
                                   } else {
                                       startConnection(core, std::move(socket));
                                   }
                                   if (core.acceptor.is_open()) acceptNext(core);
                               });
}

void scheduleUpkeep(ServerCore& core) {
    core.upkeep.expires_after(std::chrono::seconds(1));
    core.upkeep.async_wait([&core](boost::system::error_code ec) {
        if (ec) return;
        core.registry.expireRooms();
        scheduleUpkeep(core);
    });
}

bool loadTls(ServerCore& core) {
    const auto& cfg = core.config;
    if (cfg.tlsCertificateFile.empty() && cfg.tlsPrivateKeyFile.empty()) return true;
    if (cfg.tlsCertificateFile.empty() || cfg.tlsPrivateKeyFile.empty()) {
        JLOG_ERROR("server", "TLS needs both a certificate and a private key file");
        return false;
    }
    auto ctx = std::make_unique<net::ssl::context>(net::ssl::context::tls_server);
    boost::system::error_code ec;
    ctx->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                         net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 |
                         net::ssl::context::no_tlsv1_1,
                     ec);
    if (!ec) ctx->use_certificate_chain_file(cfg.tlsCertificateFile, ec);
    if (!ec) ctx->use_private_key_file(cfg.tlsPrivateKeyFile, net::ssl::context::pem, ec);
    if (ec) {
        JLOG_ERROR("server", "TLS files do not load: %s", ec.message().c_str());
        return false;
    }
    core.tls = std::move(ctx);
    return true;
}

}  // namespace

Server::Server(ServerConfig config) : m_core(std::make_unique<ServerCore>(std::move(config))) {}

Server::~Server() { stop(); }

bool Server::start() {
    ServerCore& core = *m_core;
    if (core.running) return true;
    if (!loadTls(core)) return false;
    boost::system::error_code ec;
    const auto address = net::ip::make_address(core.config.bindAddress, ec);
    if (ec) {
        JLOG_ERROR("server", "bad bind address %s", core.config.bindAddress.c_str());
        return false;
    }
    const tcp::endpoint endpoint(address, core.config.port);
    core.acceptor.open(endpoint.protocol(), ec);
    // Reuse lets a restarted service bind while old connections linger; it
    // does not let two services share a port that is being listened on.
    if (!ec) core.acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) core.acceptor.bind(endpoint, ec);
    if (!ec) core.acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        JLOG_WARN("server", "cannot listen on %s:%u: %s", core.config.bindAddress.c_str(),
                  unsigned{core.config.port}, ec.message().c_str());
        boost::system::error_code ignored;
        core.acceptor.close(ignored);
        return false;
    }
    if (!core.rooms->start()) {
        boost::system::error_code ignored;
        core.acceptor.close(ignored);
        return false;
    }
    acceptNext(core);
    scheduleUpkeep(core);
    core.running = true;
    const int threads = std::max(1, core.config.threads);
    for (int i = 0; i < threads; ++i) {
        core.threads.emplace_back([&core] { core.ioc.run(); });
    }
    JLOG_INFO("server", "room service listening on %s:%u%s", core.config.bindAddress.c_str(),
              unsigned{port()}, core.tls ? " (TLS)" : "");
    return true;
}

void Server::stop() {
    ServerCore& core = *m_core;
    if (!core.running) return;
    core.running = false;
    net::post(core.acceptor.get_executor(), [&core] {
        boost::system::error_code ignored;
        core.acceptor.close(ignored);
        core.upkeep.cancel();
    });
    std::vector<std::shared_ptr<SessionBase>> live;
    {
        std::lock_guard lock(core.sessionsMutex);
        for (auto& [raw, weak] : core.sessions) {
            if (auto s = weak.lock()) live.push_back(std::move(s));
        }
    }
    for (auto& s : live) s->goAway(0, "server shutting down");
    live.clear();
    // Give the clients a moment to read the notice and close.
    for (int i = 0; i < 200 && core.connections.load() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    core.ioc.stop();
    for (auto& t : core.threads) t.join();
    core.threads.clear();
    // The posted close may not have run before the threads stopped.
    boost::system::error_code ignored;
    core.acceptor.close(ignored);
    core.rooms->stop();
    core.registry.clear();
}

bool Server::running() const { return m_core->running; }

std::uint16_t Server::port() const {
    boost::system::error_code ec;
    const auto ep = m_core->acceptor.local_endpoint(ec);
    return ec ? 0 : ep.port();
}

RoomRegistry::Stats Server::stats() const { return m_core->registry.stats(); }

}  // namespace janggi::server
