/*
 * Turns a list of arguments into a filled ServerConfig and holds the usage text.
 * parseServerOptions cuts the arguments at the first help request, has splitCommandLine sort the
 * rest into items by the kOptions table, then hands the items in order to applyOption, which
 * checks each value and stores it in its field. The rule that ties two options together is checked
 * last, on the filled config. Fields are written as the items go by, so a refusal can leave the
 * config partly filled.
 */
#include "server/ServerOptions.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>

#include "base/CommandLine.h"

namespace janggi::server {
namespace {

// Accepts text only when the whole of it is one decimal number from min to max, both ends
// included. `*out` is written on success alone, so a refused value leaves the caller's number as
// it was.
template <class T>
bool parseNumber(const std::string& text, T min, T max, T* out) {
    T value{};
    const auto* end = text.data() + text.size();
    // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" fail here. Empty text
    // and a number too large for T come back through ec.
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    // The test on p refuses trailing text: "80x" parses as 80 but stops before the x.
    if (ec != std::errc() || p != end || value < min || value > max) return false;
    *out = value;
    return true;
}

// Cuts text at its commas and drops empty pieces, so ",kr,,eu," gives "kr" and "eu". Spaces are
// kept as part of a name.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // start may equal the size after a trailing comma; find then reports no comma, the piece is
    // empty and the break ends the loop. Empty text takes the same way out and gives an empty
    // list.
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const auto end = comma == std::string::npos ? text.size() : comma;
        if (end > start) out.push_back(text.substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Node ids name Redis keys and channels: short and plain.
bool validNodeId(const std::string& id) {
    if (id.empty() || id.size() > 32) return false;
    for (const char c : id) {
        // Explicit ranges keep the test to ASCII whatever the locale, which the isalnum family
        // would not.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

// Every option but --help takes one value.
constexpr vkutils::CommandLineOption kOptions[] = {
    {"help"},
    {"bind", 1, 1},
    {"port", 1, 1},
    {"threads", 1, 1},
    {"app-id", 1, 1},
    {"regions", 1, 1},
    {"version-file", 1, 1},
    {"tls-cert", 1, 1},
    {"tls-key", 1, 1},
    {"max-connections", 1, 1},
    {"connections-per-address", 1, 1},
    {"handshakes-per-address", 1, 1},
    {"rooms-per-address", 1, 1},
    {"max-queued-bytes", 1, 1},
    {"max-frame-bytes", 1, 1},
    {"rate", 1, 1},
    {"burst", 1, 1},
    {"max-refused", 1, 1},
    {"max-rooms", 1, 1},
    {"rooms-per-connection", 1, 1},
    {"idle-timeout-ms", 1, 1},
    {"redis", 1, 1},
    {"node-id", 1, 1},
    {"heartbeat-ms", 1, 1},
};

// False when the value does not suit the option.
bool applyOption(const std::string& name, const std::string& value, ServerConfig* config) {
    // Shared by the numeric branches: number() fills it, and the cast after it reads it only once
    // the range has been checked. Each upper limit must therefore fit the field's type, as 65535
    // does for the 16-bit port.
    long long n = 0;
    const auto number = [&](long long min, long long max) {
        return parseNumber<long long>(value, min, max, &n);
    };
    if (name == "--bind") {
        config->bindAddress = value;
    } else if (name == "--port") {
        // Zero passes because it asks for any free port, as the usage text says.
        if (!number(0, 65535)) return false;
        config->port = static_cast<std::uint16_t>(n);
    } else if (name == "--threads") {
        if (!number(1, 64)) return false;
        config->threads = static_cast<int>(n);
    } else if (name == "--app-id") {
        config->appId = value;
    } else if (name == "--regions") {
        config->regions = splitList(value);
        // A value made only of commas, or an empty one, leaves no region and is refused, though
        // the field has already been overwritten.
        return !config->regions.empty();
    } else if (name == "--version-file") {
        config->versionFile = value;
    } else if (name == "--tls-cert") {
        config->tlsCertificateFile = value;
    } else if (name == "--tls-key") {
        config->tlsPrivateKeyFile = value;
    } else if (name == "--max-connections") {
        if (!number(1, 1000000)) return false;
        config->maxConnections = static_cast<std::size_t>(n);
    } else if (name == "--connections-per-address") {
        if (!number(1, 1000000)) return false;
        config->maxConnectionsPerSource = static_cast<std::size_t>(n);
    } else if (name == "--handshakes-per-address") {
        if (!number(1, 1000000)) return false;
        config->maxHandshakesPerSource = static_cast<std::size_t>(n);
    } else if (name == "--rooms-per-address") {
        if (!number(1, 10000000)) return false;
        config->rooms.maxRoomsPerSource = static_cast<std::size_t>(n);
    } else if (name == "--max-queued-bytes") {
        // From 1 KiB up to 1 GiB (1073741824), both included.
        if (!number(1024, 1LL << 30)) return false;
        config->maxQueuedBytes = static_cast<std::size_t>(n);
    } else if (name == "--max-frame-bytes") {
        // The upper end is 1048576, so 1048577 is the first size refused.
        if (!number(256, 1 << 20)) return false;
        config->maxFrameBytes = static_cast<std::size_t>(n);
    } else if (name == "--rate") {
        if (!number(1, 1000000)) return false;
        // The field is a double, but the option takes whole numbers only: "2.5" stops parsing at
        // the point and is refused.
        config->messagesPerSecond = static_cast<double>(n);
    } else if (name == "--burst") {
        if (!number(1, 1000000)) return false;
        config->messageBurst = static_cast<double>(n);
    } else if (name == "--max-refused") {
        if (!number(0, 1000000)) return false;
        config->maxRefusedMessages = static_cast<std::size_t>(n);
    } else if (name == "--max-rooms") {
        if (!number(1, 10000000)) return false;
        config->rooms.maxRooms = static_cast<std::size_t>(n);
    } else if (name == "--rooms-per-connection") {
        if (!number(1, 1000000)) return false;
        config->rooms.maxRoomsCreatedPerConnection = static_cast<std::size_t>(n);
    } else if (name == "--idle-timeout-ms") {
        if (!number(100, 3600000)) return false;
        config->idleTimeout = std::chrono::milliseconds(n);
    } else if (name == "--redis") {
        config->cluster.redisUrl = value;
        return !value.empty();
    } else if (name == "--node-id") {
        config->cluster.nodeId = value;
        // The id is stored before it is checked, so after a refusal the config still holds the bad
        // one.
        return validNodeId(value);
    } else if (name == "--heartbeat-ms") {
        if (!number(200, 600000)) return false;
        config->cluster.heartbeatTimeout = std::chrono::milliseconds(n);
    }
    // A name that matches no branch also ends here and counts as accepted. A new row in kOptions
    // therefore needs its own branch above, or its value is dropped without a word.
    return true;
}

}  // namespace

// The defaults are written out by hand in this text, not read from ServerConfig, so a changed
// default has to be changed here as well.
std::string serverUsage() {
    return "usage: janggi-server [options]\n"
           "  --bind ADDRESS            listen address (default 127.0.0.1)\n"
           "  --port N                  port, 0 for any free one (default 9090)\n"
           "  --threads N               network threads (default 2)\n"
           "  --app-id ID               accept only this application id\n"
           "  --regions a,b             region names offered to clients (default kr)\n"
           "  --version-file PATH       served at /versioncheck/version.json\n"
           "  --tls-cert PATH           certificate chain (PEM); with --tls-key: wss only\n"
           "  --tls-key PATH            private key (PEM)\n"
           "  --max-connections N       open connections (default 5000; fewer when the\n"
           "                            descriptor limit allows fewer)\n"
           "  --connections-per-address N  open connections from one address (default 128)\n"
           "  --handshakes-per-address N   connections from one address that have not\n"
           "                            said hello yet (default 16)\n"
           "  --max-frame-bytes N       largest accepted frame (default 66560)\n"
           "  --rate N                  messages per second per connection (default 50)\n"
           "  --burst N                 message burst per connection (default 100)\n"
           "  --max-refused N           refused messages before a flood is cut (default 200)\n"
           "  --max-rooms N             rooms on the server (default 10000)\n"
           "  --rooms-per-connection N  rooms one connection may create (default 32)\n"
           "  --rooms-per-address N     rooms the connections of one address may hold\n"
           "                            (default 1000)\n"
           "  --max-queued-bytes N      bytes waiting for one client before it is dropped\n"
           "                            as a slow reader (default 266240)\n"
           "  --idle-timeout-ms N       silence before a client counts as gone (default 20000)\n"
           "  --redis URL               run as one node of several sharing rooms through Redis\n"
           "                            (redis://[:password@]host[:port][/db]; or the\n"
           "                            password in JANGGI_REDIS_PASSWORD)\n"
           "  --node-id ID              this node's name among them (letters, digits, - _)\n"
           "  --heartbeat-ms N          a silent node counts as gone after this (default 3000)\n";
}

bool parseServerOptions(const std::vector<std::string>& args, ServerConfig* config, bool* wantsHelp,
                        std::string* error) {
    *wantsHelp = false;
    // Every other option takes a value, so options stand at even places; the
    // first --help there ends the command line.
    std::size_t end = 0;
    while (end < args.size() && args[end] != "--help" && args[end] != "-h") end += 2;
    // The loop moves by two and can step past the end: with the single argument "--port", end
    // becomes 2 while the size is 1. The min keeps the range inside args, and the lone option
    // still reaches the splitter to be reported as lacking its value.
    const std::vector<std::string> given(
        args.begin(), args.begin() + static_cast<std::ptrdiff_t>(std::min(end, args.size())));
    std::vector<vkutils::CommandLineItem> items;
    vkutils::CommandLineFault fault;
    // The split covers all the given arguments before any is applied, so a fault found here leaves
    // the config untouched.
    if (!vkutils::splitCommandLine(given, kOptions, false, &items, &fault)) {
        *error = fault.kind == vkutils::CommandLineFault::Kind::MissingValue
                     ? fault.option + " needs a value"
                     : "unknown option " + fault.option;
        return false;
    }
    for (const vkutils::CommandLineItem& item : items) {
        // An item without an option name is a stray word, such as "extra" in "--port 1 extra". It
        // is reported as an unknown option, with the word itself in the message.
        if (item.option.empty()) {
            *error = "unknown option " + item.values.front();
            return false;
        }
        if (item.option == "--help") {
            *wantsHelp = true;
            return true;
        }
        // Items are applied in the order given, so a repeated option keeps its last value. A
        // refusal stops here with the earlier items already stored.
        if (!applyOption(item.option, item.values.front(), config)) {
            *error = "bad value for " + item.option + ": " + item.values.front();
            return false;
        }
    }
    // Help wins only after the options before it have passed, so "--port x --help" is refused
    // while "--port 1 --help" succeeds. Returning here also skips the check on the pair below,
    // which lets "--redis URL --help" through.
    if (end < args.size()) {
        *wantsHelp = true;
        return true;
    }
    // This waits until all items are applied because the two options may come in either order. It
    // looks at the config rather than the arguments, so a node id the caller had set beforehand
    // counts too.
    if (!config->cluster.redisUrl.empty() && config->cluster.nodeId.empty()) {
        *error = "--redis needs --node-id";
        return false;
    }
    return true;
}

}  // namespace janggi::server
