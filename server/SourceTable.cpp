/*
 * Keeps two counts per source under one mutex: open connections and, among them, those still in
 * their handshake. admit() raises both, handshakeDone() lowers the second, and release() lowers
 * the first and drops the entry at zero.
 */
#include "server/SourceTable.h"

#include <cstdio>

namespace janggi::server {

std::string SourceTable::keyOf(const boost::asio::ip::address& address) {
    if (address.is_v4()) return address.to_v4().to_string();
    const auto v6 = address.to_v6();
    if (v6.is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
    }
    // The first 8 bytes are the 64 network bits. The text takes 19 characters plus 5 for the
    // suffix and a terminator, 25 of the 32.
    const auto bytes = v6.to_bytes();
    char key[32];
    std::snprintf(key, sizeof key, "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", bytes[0], bytes[1],
                  bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
    return key;
}

bool SourceTable::admit(const std::string& source) {
    std::lock_guard lock(m_mutex);
    Counts& c = m_counts[source];
    if (c.connections >= m_maxConnections || c.handshakes >= m_maxHandshakes) {
        // The lookup above inserts an entry for an unknown source; with a cap of 0 it would
        // otherwise stay behind.
        if (c.connections == 0) m_counts.erase(source);
        return false;
    }
    ++c.connections;
    ++c.handshakes;
    return true;
}

void SourceTable::handshakeDone(const std::string& source) {
    std::lock_guard lock(m_mutex);
    const auto it = m_counts.find(source);
    if (it != m_counts.end() && it->second.handshakes > 0) --it->second.handshakes;
}

void SourceTable::release(const std::string& source, bool inHandshake) {
    std::lock_guard lock(m_mutex);
    const auto it = m_counts.find(source);
    if (it == m_counts.end()) return;
    // inHandshake must be false once handshakeDone() has run, or another connection's handshake is
    // uncounted.
    if (inHandshake && it->second.handshakes > 0) --it->second.handshakes;
    if (it->second.connections > 0) --it->second.connections;
    if (it->second.connections == 0) m_counts.erase(it);
}

}  // namespace janggi::server
