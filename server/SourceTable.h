// Connections and unfinished handshakes per source address, so that one
// source cannot take every connection slot, nor hold slots with handshakes it
// never finishes. A source is an IPv4 address, or the /64 network of an IPv6
// one (what one host is usually given). Owned by the server's core; any
// thread.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

#include <boost/asio/ip/address.hpp>

namespace janggi::server {

class SourceTable {
  public:
    SourceTable(std::size_t maxConnections, std::size_t maxHandshakes)
        : m_maxConnections(maxConnections), m_maxHandshakes(maxHandshakes) {}

    static std::string keyOf(const boost::asio::ip::address& address);

    // Counts a new connection (in its handshake) from `source`; false, and
    // nothing counted, when the source is at one of its caps.
    [[nodiscard]] bool admit(const std::string& source);
    void handshakeDone(const std::string& source);
    void release(const std::string& source, bool inHandshake);

  private:
    struct Counts {
        std::size_t connections = 0;
        std::size_t handshakes = 0;
    };
    const std::size_t m_maxConnections;
    const std::size_t m_maxHandshakes;
    std::mutex m_mutex;
    std::map<std::string, Counts> m_counts;
};

}  // namespace janggi::server
