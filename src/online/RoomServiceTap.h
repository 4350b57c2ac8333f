// For tests: a TCP relay between room clients and a real room service on
// loopback that decodes every frame the clients send, so a test can see what
// the service received (the lobby filters of random joins, the rooms asked
// for) while the service itself answers. Client frames are read from the
// WebSocket stream after the upgrade request; the service's side is copied
// through untouched.
//
// Owner: the test. Thread: relays on threads of its own; the accessors may be
// called from any thread. Destroying it closes every relayed connection.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "messaging/wire/Frame.h"

namespace janggi::online {

class RoomServiceTap {
  public:
    // Listens on 127.0.0.1 (any free port) and relays to `servicePort`.
    explicit RoomServiceTap(std::uint16_t servicePort);
    ~RoomServiceTap();
    RoomServiceTap(const RoomServiceTap&) = delete;
    RoomServiceTap& operator=(const RoomServiceTap&) = delete;

    bool listening() const { return m_listenFd >= 0; }
    std::uint16_t port() const { return m_port; }
    std::string address() const { return "ws://127.0.0.1:" + std::to_string(m_port); }

    // Every decoded client frame, in the order received.
    std::vector<wire::Frame> requests() const;
    // The lobby filters of the random joins received.
    std::vector<std::string> joinFilters() const;
    // The room creations received.
    std::vector<wire::CreateRoom> roomsCreated() const;

  private:
    struct Link;
    void acceptLoop();
    void relayUp(Link& link);
    void record(const std::vector<std::uint8_t>& payload);

    const std::uint16_t m_servicePort;
    int m_listenFd = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;

    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<Link>> m_links;
    std::vector<wire::Frame> m_requests;
};

}  // namespace janggi::online
