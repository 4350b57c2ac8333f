// One connected client as the room state sees it: something frames can be
// delivered to. Frames carry a sequence number taken from the peer itself, so
// a peer writes them in the order they were decided even when they are handed
// over from several threads; a null frame only fills its place in the order.
// Owned by shared pointers (the connection and the room state); thread-safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace janggi::server {

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class Peer {
  public:
    virtual ~Peer() = default;

    // Every number taken must be delivered exactly once (a null frame when
    // there is nothing to send), or later frames wait for it for ever.
    std::uint64_t takeSequence() { return m_nextSequence.fetch_add(1); }
    virtual void deliver(std::uint64_t sequence, SharedBytes frame) = 0;

    // Where the peer connects from (its address), so that the rooms of one
    // source can be counted together; empty: not counted.
    virtual std::string source() const { return {}; }

  private:
    std::atomic<std::uint64_t> m_nextSequence{0};
};

}  // namespace janggi::server
