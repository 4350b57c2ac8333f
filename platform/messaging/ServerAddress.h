// Where the room service is: "ws://host:port/path", "wss://host:port/path"
// (TLS) or plain "host:port" (ws); or a comma-separated list of such
// addresses (the nodes of one service). Pure parsing, any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    static constexpr std::size_t kMaxListed = 16;
    // One address or several "a,b,c", tried in that order; nothing when any
    // entry is not an address, an entry is empty, or more than kMaxListed.
    static std::optional<std::vector<ServerAddress>> parseList(std::string_view text);
};

}  // namespace janggi::messaging
