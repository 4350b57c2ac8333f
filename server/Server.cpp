#include "server/Server.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/strand.hpp>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "base/Log.h"
#include "server/Descriptors.h"
#include "server/LogThrottle.h"
#include "server/ServerCore.h"

namespace janggi::server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

// The registry and the room service read the member `config`, not the moved-from parameter; this
// works because `config` is declared first in ServerCore and so is initialised first. The registry
// likewise exists before the factory receives a reference to it.
ServerCore::ServerCore(ServerConfig c)
    : config(std::move(c)),
      registry(
          config.rooms, config.regions, [] { return std::chrono::steady_clock::now(); },
          std::random_device{}(), config.observer),
      rooms(config.roomService ? config.roomService(registry, config)
                               : std::make_unique<LocalRoomService>(registry)),
      sources(config.maxConnectionsPerSource, config.maxHandshakesPerSource),
      maxConnections(config.maxConnections) {}

// The map holds weak pointers, so being listed does not keep a session alive. The raw pointer is
// only the key, which lets removeSession find the entry without owning the session.
void ServerCore::addSession(const std::shared_ptr<SessionBase>& s) {
    std::lock_guard lock(sessionsMutex);
    sessions[s.get()] = s;
}

void ServerCore::removeSession(SessionBase* s) {
    std::lock_guard lock(sessionsMutex);
    sessions.erase(s);
}

namespace {

// With 32 refusals already being answered, the next connection over a limit is closed without a
// reply, which bounds what a burst of refused clients can cost.
constexpr std::size_t kMaxRefusing = 32;
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
constexpr char kBusyResponse[] =
    "HTTP/1.1 503 Service Unavailable\r\nServer: janggi-server\r\nRetry-After: 5\r\n"
    "Content-Length: 0\r\nConnection: close\r\n\r\n";

// Takes whatever the client has sent so far off the socket, so that closing
// it sends a FIN after the answer rather than a reset that could drop it.
void drainWaiting(int fd) {
    char request[4096];
    while (::recv(fd, request, sizeof request, MSG_DONTWAIT) > 0) {
    }
}

// The busy answer written at once, without waiting for the request: for
// clients refused while many refusals are already in flight.
void answerBusyAtOnce(tcp::socket& socket) {
    const int fd = socket.native_handle();
    drainWaiting(fd);
    (void)::send(fd, kBusyResponse, sizeof kBusyResponse - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    drainWaiting(fd);
}

void startConnection(ServerCore& core, tcp::socket socket, LogThrottle& refusals) {
    boost::system::error_code ec;
    const auto remote = socket.remote_endpoint(ec);
    if (ec) return;  // gone already
    std::string source = SourceTable::keyOf(remote.address());
    socket.set_option(tcp::no_delay(true), ec);
    const char* over = nullptr;
    if (core.connections.load() >= core.maxConnections) {
        over = "connection limit";
    } else if (!core.sources.admit(source)) {
        over = "limit of its address";
    }
    if (over) {
        std::size_t suppressed = 0;
        if (refusals.due(std::chrono::steady_clock::now(), &suppressed)) {
            JLOG_WARN("server",
                      "refusing a connection at the %s (%zu open; %zu more refused before)", over,
                      core.connections.load(), suppressed);
        }
        // Answered 503 after reading the request while few refusals are in
        // flight; past that, answered at once.
        if (core.refusing.load() >= kMaxRefusing) {
            if (!core.tls) answerBusyAtOnce(socket);
            return;
        }
        ConnectionSlot slot(core.refusing, nullptr, {});
        if (core.tls) return startTlsConnection(core, std::move(socket), std::move(slot), true);
        return startPlainConnection(core, std::move(socket), std::move(slot), true);
    }
    ConnectionSlot slot(core.connections, &core.sources, std::move(source));
    if (core.tls) return startTlsConnection(core, std::move(socket), std::move(slot), false);
    startPlainConnection(core, std::move(socket), std::move(slot), false);
}

// Shortages that last until something is released, as opposed to errors that concern a single
// connection: the process's or the system's descriptor limit, socket buffers, memory.
bool outOfResources(const boost::system::error_code& ec) {
    return ec == net::error::no_descriptors ||
           ec == boost::system::errc::too_many_files_open_in_system ||
           ec == net::error::no_buffer_space || ec == net::error::no_memory;
}

// Out of descriptors, a waiting client would hang in the listen queue: the
// spare descriptor is freed for a moment to take it off the queue and tell it
// the service is busy.
void refuseOneWithSpare(ServerCore& core) {
    if (core.spareDescriptor < 0) return;
    ::close(core.spareDescriptor);
    const int fd =
        ::accept4(core.acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) {
        drainWaiting(fd);
        (void)::send(fd, kBusyResponse, sizeof kBusyResponse - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        drainWaiting(fd);
        ::close(fd);
    }
    core.spareDescriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// Refused connections and accept failures can come thousands a second; the
// log hears of them once per interval. Used by the accept handler only (one
// accept is in flight at a time).
struct AcceptState {
    // Two throttles, so that a stream of refusals does not silence the report of a failing accept.
    LogThrottle refusals{std::chrono::seconds(10)};
    LogThrottle failures{std::chrono::seconds(10)};
};

// Declared ahead because acceptNext and onAcceptFailed call each other.
void acceptNext(ServerCore& core, const std::shared_ptr<AcceptState>& state);

void onAcceptFailed(ServerCore& core, const std::shared_ptr<AcceptState>& state,
                    const boost::system::error_code& ec) {
    std::size_t suppressed = 0;
    // Asked once for both branches below, so the suppressed count covers failures of either kind.
    const bool due = state->failures.due(std::chrono::steady_clock::now(), &suppressed);
    if (!outOfResources(ec)) {
        if (due)
            JLOG_WARN("server", "accept: %s (%zu more before)", ec.message().c_str(), suppressed);
        return acceptNext(core, state);
    }
    // Retrying at once would spin: the condition lasts until connections
    // close. Refuse one waiting client, then pause accepting briefly.
    if (due) {
        JLOG_WARN("server",
                  "accept: %s with %zu connections open; pausing accepts (%zu more before)",
                  ec.message().c_str(), core.connections.load(), suppressed);
    }
    refuseOneWithSpare(core);
    // At 100 ms a pause, a lasting shortage costs about ten rounds a second, each refusing at most
    // one waiting client.
    core.acceptPause.expires_after(kAcceptPause);
    core.acceptPause.async_wait([&core, state](boost::system::error_code tec) {
        if (!tec) acceptNext(core, state);
    });
}

void acceptNext(ServerCore& core, const std::shared_ptr<AcceptState>& state) {
    if (!core.acceptor.is_open()) return;
    // Each accepted socket gets a strand of its own, so handlers run through it do not overlap
    // although several threads run the io_context.
    core.acceptor.async_accept(net::make_strand(core.ioc),
                               [&core, state](boost::system::error_code ec, tcp::socket socket) {
                                   // Closing the acceptor ends the chain here; any other error
                                   // goes on to a retry.
                                   if (ec == net::error::operation_aborted) return;
                                   if (ec) return onAcceptFailed(core, state, ec);
                                   startConnection(core, std::move(socket), state->refusals);
                                   acceptNext(core, state);
                               });
}

// Rearmed only after the work is done, so two passes never overlap. Cancelling the timer ends the
// chain. The memory flag is cleared before trimming, so a request arriving during the trim is kept
// for the next pass.
void scheduleUpkeep(ServerCore& core) {
    core.upkeep.expires_after(std::chrono::seconds(1));
    core.upkeep.async_wait([&core](boost::system::error_code ec) {
        if (ec) return;
        core.registry.expireRooms();
#ifdef __GLIBC__
        // The frames of a dropped slow client were freed in many places
        // at once; without this the process keeps their pages.
        if (core.memoryToReturn.exchange(false)) ::malloc_trim(0);
#endif
        scheduleUpkeep(core);
    });
}

// Neither file set leaves `core.tls` null, meaning plain connections; only one set is an error, so
// a half-made configuration does not quietly serve without encryption.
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
    // The first failure stays in `ec` and skips the later steps. The context reaches `core.tls`
    // only when complete.
    if (!ec) ctx->use_certificate_chain_file(cfg.tlsCertificateFile, ec);
    if (!ec) ctx->use_private_key_file(cfg.tlsPrivateKeyFile, net::ssl::context::pem, ec);
    if (ec) {
        JLOG_ERROR("server", "TLS files do not load: %s", ec.message().c_str());
        return false;
    }
    core.tls = std::move(ctx);
    return true;
}

// Each connection holds a descriptor: the connection limit must fit under
// the process's descriptor limit, raised as far as it may be.
void reserveDescriptors(ServerCore& core) {
    // For 5000 connections the process asks for 5000 plus kReservedDescriptors, and the limit
    // actually obtained decides how many connections are allowed.
    const std::size_t wanted = core.config.maxConnections;
    const auto limit = raiseDescriptorLimit(wanted + kReservedDescriptors);
    core.maxConnections = connectionsForDescriptors(wanted, limit);
    if (core.maxConnections < wanted) {
        JLOG_WARN("server", "descriptor limit %llu allows %zu connections, not the %zu configured",
                  static_cast<unsigned long long>(limit), core.maxConnections, wanted);
    }
    if (core.spareDescriptor < 0) core.spareDescriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

}  // namespace

Server::Server(ServerConfig config) : m_core(std::make_unique<ServerCore>(std::move(config))) {}

// Threads still joinable when destroyed would terminate the process, so a running server is
// stopped here first.
Server::~Server() { stop(); }

bool Server::start() {
    ServerCore& core = *m_core;
    if (core.running) return true;
    if (!loadTls(core)) return false;
    boost::system::error_code ec;
    // Accepts numeric addresses only; a host name such as "localhost" is not looked up and fails
    // here.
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
    // Started after the port is bound, so a taken port fails before the room service has begun
    // anything. On failure the acceptor is closed again, leaving no port held.
    if (!core.rooms->start()) {
        boost::system::error_code ignored;
        core.acceptor.close(ignored);
        return false;
    }
    // Done before any network thread exists, so the handlers see the final connection limit. The
    // accept and the timer are queued before the threads too: run() returns at once when it has no
    // work.
    reserveDescriptors(core);
    acceptNext(core, std::make_shared<AcceptState>());
    scheduleUpkeep(core);
    core.running = true;
    // Zero or a negative setting still gives one thread; with none, no handler would ever run.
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
        core.acceptPause.cancel();
    });
    // Strong references are collected under the lock and used after it is released, because
    // removeSession takes the same mutex. An entry whose lock() fails is a session already on its
    // way out.
    std::vector<std::shared_ptr<SessionBase>> live;
    {
        std::lock_guard lock(core.sessionsMutex);
        for (auto& [raw, weak] : core.sessions) {
            if (auto s = weak.lock()) live.push_back(std::move(s));
        }
    }
    for (auto& s : live) s->goAway(0, "server shutting down");
    // Dropped before the wait, so that these references do not keep finished sessions alive.
    live.clear();
    // Give the clients a moment to read the notice and close.
    for (int i = 0; i < 200 && core.connections.load() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The network threads are joined first, so they can post no further searches; then the
    // matchmaking pool is stopped and joined. Only after that are the room service and the
    // registry torn down, with no thread of either kind still using them.
    core.ioc.stop();
    for (auto& t : core.threads) t.join();
    core.threads.clear();
    core.matchmaking.stop();
    core.matchmaking.join();
    // The posted close may not have run before the threads stopped.
    boost::system::error_code ignored;
    core.acceptor.close(ignored);
    core.rooms->stop();
    core.registry.clear();
    if (core.spareDescriptor >= 0) ::close(core.spareDescriptor);
    // Marks the descriptor as not held, so it is not closed twice.
    core.spareDescriptor = -1;
}

bool Server::running() const { return m_core->running; }

// Asks the socket itself, which gives the real port when 0 was configured. Returns 0 while the
// acceptor is not open.
std::uint16_t Server::port() const {
    boost::system::error_code ec;
    const auto ep = m_core->acceptor.local_endpoint(ec);
    return ec ? 0 : ep.port();
}

RoomRegistry::Stats Server::stats() const { return m_core->registry.stats(); }

std::size_t Server::maxConnections() const { return m_core->maxConnections; }

std::size_t Server::queuedBytes() const { return m_core->queuedBytes.load(); }

}  // namespace janggi::server
