// Counts one open connection for as long as it lives. Moved along with the
// connection from its first request into its WebSocket session; any thread.
#pragma once

#include <atomic>
#include <cstddef>

namespace janggi::server {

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

}  // namespace janggi::server
