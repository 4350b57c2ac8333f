/*
 * Peels an address from the left: the scheme sets TLS and the default port, the first slash starts
 * the target, and what lies between is host and port. The list form cuts at commas and hands each
 * piece to the single form, so one bad entry refuses the whole list. Failures come back as nullopt
 * without a reason.
 */
#include "messaging/ServerAddress.h"

#include <charconv>

namespace janggi::messaging {

std::optional<ServerAddress> ServerAddress::parse(std::string_view text) {
    for (const char c : text) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
        // refused as if they were control characters.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return std::nullopt;
    }
    ServerAddress a;
    std::uint16_t defaultPort = kDefaultPort;
    if (text.rfind("wss://", 0) == 0) {
        a.tls = true;
        defaultPort = 443;
        text.remove_prefix(6);
    } else if (text.rfind("ws://", 0) == 0) {
        defaultPort = 80;
        text.remove_prefix(5);
    } else if (text.find("://") != std::string_view::npos) {
        return std::nullopt;
    }
    // After the scheme is gone, "example.org:8443/rooms" splits into "example.org:8443" and
    // "/rooms". Without a slash, substr(0, npos) takes the whole text and target keeps its "/".
    const auto slash = text.find('/');
    std::string_view authority = text.substr(0, slash);
    if (slash != std::string_view::npos) a.target = std::string(text.substr(slash));

    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        a.host = std::string(authority.substr(1, close - 1));
        const auto rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            portText = rest.substr(1);
            if (portText.empty()) return std::nullopt;
        }
    } else {
        const auto colon = authority.rfind(':');
        a.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) return std::nullopt;
        }
    }
    if (a.host.empty() || a.host.find_first_of("@[]") != std::string::npos) return std::nullopt;
    a.port = defaultPort;
    if (!portText.empty()) {
        unsigned value = 0;
        const auto* end = portText.data() + portText.size();
        const auto [p, ec] = std::from_chars(portText.data(), end, value);
        // p != end refuses trailing text such as "80x"; 65536 still parses as unsigned and is
        // caught by the range check.
        if (ec != std::errc() || p != end || value == 0 || value > 65535) return std::nullopt;
        a.port = static_cast<std::uint16_t>(value);
    }
    return a;
}

std::optional<std::vector<ServerAddress>> ServerAddress::parseList(std::string_view text) {
    std::vector<ServerAddress> out;
    while (true) {
        const auto comma = text.find(',');
        auto address = parse(text.substr(0, comma));
        // The size is tested before the push, so a 17th entry refuses the list even when it is
        // valid.
        if (!address || out.size() == kMaxListed) return std::nullopt;
        out.push_back(std::move(*address));
        if (comma == std::string_view::npos) return out;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace janggi::messaging
