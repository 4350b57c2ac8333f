// One WebSocket connection to the room service, as the client drives it:
// start, queue frames, close. Made by `makePlainTransport` (ws) or
// `makeTlsTransport` (wss, TlsTransport.h); both run on the client's
// io_context, i.e. inside Client::service(), and report to their owner.
//
// Owned (shared) by the client and by its own pending operations, so it
// outlives a close until its last handler ran. Servicing thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace janggi::messaging {

struct ClientOptions;
struct ServerAddress;
class TransportOwner;

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class Transport {
  public:
    virtual ~Transport() = default;
    virtual void start() = 0;
    virtual void send(SharedBytes frame) = 0;
    // Flushes what is queued, then closes; a connection still being set up
    // is cancelled.
    virtual void close() = 0;
};

// A plain WebSocket connection (ws).
std::shared_ptr<Transport> makePlainTransport(TransportOwner& owner, std::uint64_t generation,
                                              boost::asio::io_context& ioc,
                                              const ServerAddress& address,
                                              const ClientOptions& options);

}  // namespace janggi::messaging
