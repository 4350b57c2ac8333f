/*
 * Takes a Redis address apart from the outside in: scheme, credentials, database, port, and what
 * remains is the host. Each step cuts its piece off rest, so the order matters. The first piece
 * that does not fit ends the parse with a reason.
 */
#include "server/cluster/RedisUrl.h"

#include <charconv>

namespace janggi::server::cluster {
namespace {

// Accepts the text only as a whole: empty text, a trailing letter as in "70x", overflow and values
// outside min to max are refused, and *out then keeps its value.
bool parseInt(const std::string& text, int min, int max, int* out) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || v < min || v > max) return false;
    *out = v;
    return true;
}

}  // namespace

std::string RedisUrl::describe() const {
    return host + ':' + std::to_string(port) + '/' + std::to_string(database);
}

std::optional<RedisUrl> parseRedisUrl(const std::string& text, std::string* error) {
    const auto refuse = [&](const char* why) -> std::optional<RedisUrl> {
        if (error) *error = why;
        return std::nullopt;
    };
    const std::string scheme = "redis://";
    if (text.rfind(scheme, 0) != 0) return refuse("the Redis address must start with redis://");
    std::string rest = text.substr(scheme.size());
    RedisUrl url;
    // The last '@' ends the credentials and their first ':' ends the user, so a password may
    // contain both: "u:p@s:s@h" gives user "u" and password "p@s:s".
    const auto at = rest.rfind('@');
    if (at != std::string::npos) {
        const std::string credentials = rest.substr(0, at);
        rest = rest.substr(at + 1);
        const auto colon = credentials.find(':');
        if (colon == std::string::npos) return refuse("Redis credentials must be user:password");
        url.user = credentials.substr(0, colon);
        url.password = credentials.substr(colon + 1);
    }
    const auto slash = rest.find('/');
    if (slash != std::string::npos) {
        const std::string db = rest.substr(slash + 1);
        if (!db.empty() && !parseInt(db, 0, 1000, &url.database)) {
            return refuse("bad Redis database number");
        }
        rest = rest.substr(0, slash);
    }
    // The database is already gone here; otherwise "h:7000/3" would offer "7000/3" as the port.
    // Without a colon the default port stays.
    const auto colon = rest.rfind(':');
    if (colon != std::string::npos) {
        int port = 0;
        if (!parseInt(rest.substr(colon + 1), 1, 65535, &port)) return refuse("bad Redis port");
        url.port = static_cast<std::uint16_t>(port);
        rest = rest.substr(0, colon);
    }
    if (rest.empty()) return refuse("the Redis address has no host");
    for (const char c : rest) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!plain) return refuse("bad character in the Redis host");
    }
    url.host = rest;
    return url;
}

}  // namespace janggi::server::cluster
