// What a transport reports to the client that owns it: the connection is
// open, a frame arrived, the connection closed. `generation` tells the
// reports of an old connection from those of the current one. Implemented by
// the client; called on its servicing thread only.
#pragma once

#include <cstdint>
#include <span>

namespace janggi::messaging {

class TransportOwner {
  public:
    virtual void onOpen(std::uint64_t generation) = 0;
    virtual void onFrame(std::uint64_t generation, std::span<const std::uint8_t> bytes) = 0;
    virtual void onClosed(std::uint64_t generation, bool requested, bool wasOpen) = 0;

  protected:
    ~TransportOwner() = default;
};

}  // namespace janggi::messaging
