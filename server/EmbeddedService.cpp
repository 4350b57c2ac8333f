/*
 * Decides whether this process serves rooms or joins a service already on the port. resolve()
 * tries to start a server first and probes the port only when that fails, so the bind itself
 * settles which process hosts. Asking again while hosting returns the same address without
 * starting another server.
 */
#include "EmbeddedService.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "util/Log.h"

namespace janggi::server {

namespace {

// Something accepts connections on the port (another game window, we trust:
// the session's hello tells for sure).
bool someoneListens(const std::string& address, std::uint16_t port) {
    boost::asio::io_context ioc;
    boost::asio::ip::tcp::socket socket(ioc);
    boost::system::error_code ec;
    const auto ip = boost::asio::ip::make_address(address, ec);
    if (ec) return false;
    // A blocking connect; the probe sends nothing, and its socket closes when the function
    // returns.
    socket.connect({ip, port}, ec);
    return !ec;
}

}  // namespace

ServerConfig EmbeddedService::loopbackConfig(std::uint16_t port) {
    ServerConfig c;
    c.bindAddress = "127.0.0.1";
    c.port = port;
    c.threads = 1;
    return c;
}

EmbeddedService::EmbeddedService(ServerConfig config) : m_config(std::move(config)) {}

EmbeddedService::~EmbeddedService() { stop(); }

std::string EmbeddedService::resolve(const std::string& setting) {
    if (setting != kSetting) return setting;
    const std::string address =
        "ws://" + m_config.bindAddress + ":" + std::to_string(m_config.port);
    // A server that has stopped running fails this check, so the call goes on to start a new one.
    if (hosting()) return address;
    auto server = std::make_unique<Server>(m_config);
    if (server->start()) {
        // Stored only after a successful start; a server that failed to start is destroyed when
        // this function returns.
        m_server = std::move(server);
        JLOG_INFO("server", "serving rooms in this window on port %u", unsigned{m_config.port});
        return address;
    }
    if (someoneListens(m_config.bindAddress, m_config.port)) {
        JLOG_INFO("server", "another window serves rooms on port %u; joining it",
                  unsigned{m_config.port});
        return address;
    }
    JLOG_WARN("server", "port %u can be neither bound nor reached", unsigned{m_config.port});
    return {};
}

bool EmbeddedService::hosting() const { return m_server && m_server->running(); }

void EmbeddedService::stop() {
    if (m_server) m_server->stop();
    m_server.reset();
}

}  // namespace janggi::server
