// One admitted connection, counted for as long as it lives: in the server's
// count of open connections (or of connections being refused) and, when it
// has one, in its source address's counts, as in its handshake until
// handshakeDone(). Moved along with the connection from its first request
// into its WebSocket session; used on that connection's strand.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <utility>

#include "server/SourceTable.h"

namespace janggi::server {

class ConnectionSlot {
  public:
    // `sources`: the table the source was admitted to, or null.
    ConnectionSlot(std::atomic<std::size_t>& count, SourceTable* sources, std::string source)
        : m_count(&count), m_sources(sources), m_source(std::move(source)) {
        ++*m_count;
    }
    ConnectionSlot(ConnectionSlot&& other) noexcept
        : m_count(std::exchange(other.m_count, nullptr)),
          m_sources(std::exchange(other.m_sources, nullptr)),
          m_source(std::move(other.m_source)),
          m_inHandshake(other.m_inHandshake) {}
    ConnectionSlot(const ConnectionSlot&) = delete;
    ConnectionSlot& operator=(const ConnectionSlot&) = delete;
    ConnectionSlot& operator=(ConnectionSlot&&) = delete;
    ~ConnectionSlot() {
        if (m_count) --*m_count;
        if (m_sources) m_sources->release(m_source, m_inHandshake);
    }

    const std::string& source() const { return m_source; }

    void handshakeDone() {
        if (!m_inHandshake) return;
        m_inHandshake = false;
        if (m_sources) m_sources->handshakeDone(m_source);
    }

  private:
    std::atomic<std::size_t>* m_count;
    SourceTable* m_sources;
    std::string m_source;
    bool m_inHandshake = true;
};

}  // namespace janggi::server
