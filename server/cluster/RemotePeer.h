// A player connected to another node, seated in a room of this one: the
// registry delivers its frames here like to any connection, and they are
// relayed to the player's node in the order the registry decided them.
// Owned by shared pointers (the registry and the cluster service); any thread.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "server/Peer.h"

namespace janggi::server::cluster {

class RemotePeer final : public Peer {
  public:
    using Relay = std::function<void(const RemotePeer&, const SharedBytes&)>;

    RemotePeer(std::string node, std::string instance, std::uint64_t ticket, Relay relay)
        : m_node(std::move(node)),
          m_instance(std::move(instance)),
          m_ticket(ticket),
          m_relay(std::move(relay)) {}

    const std::string& node() const { return m_node; }
    const std::string& instance() const { return m_instance; }
    std::uint64_t ticket() const { return m_ticket; }

    // While muted, frames keep their place in the order but are not relayed
    // (the greeting the registry gives every new player).
    void setMuted(bool muted) {
        std::lock_guard lock(m_mutex);
        m_muted = muted;
    }

    void deliver(std::uint64_t sequence, SharedBytes frame) override {
        std::lock_guard lock(m_mutex);
        m_waiting.emplace(sequence, std::move(frame));
        while (!m_waiting.empty() && m_waiting.begin()->first == m_next) {
            SharedBytes ready = std::move(m_waiting.begin()->second);
            m_waiting.erase(m_waiting.begin());
            ++m_next;
            // Relayed under the lock, so frames enter the relay in order.
            if (ready && !m_muted) m_relay(*this, ready);
        }
    }

  private:
    const std::string m_node;
    const std::string m_instance;
    const std::uint64_t m_ticket;
    const Relay m_relay;

    std::mutex m_mutex;
    std::map<std::uint64_t, SharedBytes> m_waiting;
    std::uint64_t m_next = 0;
    bool m_muted = false;
};

}  // namespace janggi::server::cluster
