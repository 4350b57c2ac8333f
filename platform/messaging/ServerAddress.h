// Where the room service is: "ws://host:port/path", "wss://host:port/path"
// (TLS) or plain "host:port" (ws). Pure parsing, any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace janggi::messaging {

struct ServerAddress {
    bool tls = false;
    std::string host;
    std::uint16_t port = 0;
    std::string target = "/";

    static constexpr std::uint16_t kDefaultPort = 9090;

    // Nothing for a text that is not an address (bad scheme, empty host, a
    // port out of range, spaces or control characters).
    static std::optional<ServerAddress> parse(std::string_view text);
};

}  // namespace janggi::messaging
