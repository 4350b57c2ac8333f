// Where a node finds its Redis: redis://[[user]:password@]host[:port][/db].
// Parsed from the command line; the password is kept for AUTH and never
// printed (describe() leaves it out). Plain value type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace janggi::server::cluster {

struct RedisUrl {
    std::string host;
    std::uint16_t port = 6379;
    std::string user;      // empty: the default user
    std::string password;  // empty: no AUTH
    int database = 0;

    // "host:port/db", for log lines.
    std::string describe() const;
};

// Nothing (and a one-line reason) for anything but the form above.
std::optional<RedisUrl> parseRedisUrl(const std::string& text, std::string* error);

}  // namespace janggi::server::cluster
