#include "app/ProgramOptions.h"

#include <charconv>
#include <cstdlib>
#include <tuple>

#include <json/json.h>

#include "base/JsonText.h"
#include "online/OnlineConfig.h"

namespace janggi::desktop {
namespace {

bool parseInt(const std::string& text, long long low, long long high, long long* out) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < low || value > high) return false;
    *out = value;
    return true;
}

bool parseScale(const std::string& text, double* out) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !(value >= 1.0 && value <= 20.0)) return false;
    *out = value;
    return true;
}

bool parseSize(const std::string& text, int* width, int* height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!parseInt(text.substr(0, x), 64, 8192, &w) || !parseInt(text.substr(x + 1), 64, 8192, &h)) {
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool checkAddresses(const ProgramOptions& options, const std::string& serverName,
                    const std::string& versionName, std::string* error) {
    std::uint16_t port = 0;
    const std::string& server = options.server;
    if (!parseEmbeddedServer(server, &port) && server.rfind("ws://", 0) != 0 &&
        server.rfind("wss://", 0) != 0) {
        *error = serverName + " wants embedded, embedded:PORT, ws://host:port or wss://host:port";
        return false;
    }
    const std::string& version = options.versionServer;
    if (!version.empty() && version.rfind("http://", 0) != 0 && version.rfind("https://", 0) != 0) {
        *error = versionName + " wants http://host:port or https://host:port";
        return false;
    }
    return true;
}

}  // namespace

std::string programUsage() {
    return "usage: janggi [options]\n"
           "Ninefold Board, a game of Janggi (Korean chess).\n"
           "\n"
           "  --offscreen          no window: render into an offscreen GLES2 surface\n"
           "  --size WxH           window size in pixels (default: the size it had last\n"
           "                       time, first the largest that fits the screen;\n"
           "                       offscreen 504x896)\n"
           "  --fullscreen         full screen (F11 switches in the game)\n"
           "  --data-dir DIR       where the game keeps its files\n"
           "                       (default $XDG_DATA_HOME/ninefold-board)\n"
           "  --lang CODE          the language instead of the device's (ko, en, ...)\n"
           "  --server ADDR        room service: embedded (default), embedded:PORT,\n"
           "                       ws://host:port or wss://host:port, or a list of\n"
           "                       nodes (ws://a:9090,ws://b:9090): the first that answers\n"
           "  --version-server URL where the version document is asked for\n"
           "                       (default: the room service)\n"
           "  --seed N             seeds the game's random generator and the\n"
           "                       computer's tie-break\n"
           "  --fixed-step         every frame advances exactly 1/60 s, as fast as the\n"
           "                       machine allows\n"
           "  --time-scale N       for tests: game time and the service's time-outs run\n"
           "                       N times as fast as the wall clock (1..20, default 1)\n"
           "  --script FILE        drives the game from an input script\n"
           "  --shots DIR          where the script's shot commands write PNG files\n"
           "  --trace FILE         writes what happens, one JSON object a line\n"
           "  --assets DIR         the asset root (default: the build's)\n"
           "  --start MATCH        skips the menu: computer:LEVEL:cho|han:ARRANGEMENT[:handicap]\n"
           "                       (LEVEL 0..5, or master)\n"
           "                       (LEVEL 0..5, ARRANGEMENT 0..3) or two-players\n"
           "  --autoplay S[:PLIES[:DELAY]] a test helper taps the local side's moves from S\n"
           "                       seconds on the play screen, taking no general before\n"
           "                       PLIES plies, DELAY seconds into each turn (default 0.3)\n"
           "  --import FILE...     puts each record file (.gib, .pgn or .sav) into a free\n"
           "                       record slot, says where or why not, and exits\n"
           "  --export N FILE      writes record N of the list to FILE (.gib, .pgn or\n"
           "                       .sav, by its extension) and exits\n"
           "  --help               this text\n"
           "\n"
           "The data folder may hold config.json: {\"server\": ADDR, \"version_server\": URL};\n"
           "options given here win over it.\n"
           "\n"
           "Script commands, one a line (# starts a comment; design pixels, origin at\n"
           "the top left of the 720 x 1280 design area):\n"
           "  wait S | tap X Y | drag X1 Y1 X2 Y2 S | key back | shot NAME |\n"
           "  until SCENE S | until-trace KIND [FIELD=VALUE ...] S | quit\n"
           "\n"
           "Exit status: 0 done, 2 bad arguments, script line or no display,\n"
           "3 an until or until-trace command timed out.\n";
}

bool parseProgramOptions(const std::vector<std::string>& args, ProgramOptions* options,
                         std::string* error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) {
                *error = arg + " needs a value";
                return false;
            }
            *out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options->help = true;
        } else if (arg == "--offscreen") {
            options->offscreen = true;
        } else if (arg == "--fixed-step") {
            options->fixedStep = true;
        } else if (arg == "--time-scale") {
            if (!value(&text)) return false;
            if (!parseScale(text, &options->timeScale)) {
                *error = "--time-scale wants a number 1..20, not '" + text + "'";
                return false;
            }
        } else if (arg == "--size") {
            if (!value(&text)) return false;
            if (!parseSize(text, &options->width, &options->height)) {
                *error = "--size wants WxH, each 64..8192, not '" + text + "'";
                return false;
            }
            options->sizeGiven = true;
        } else if (arg == "--fullscreen") {
            options->fullscreen = true;
        } else if (arg == "--seed") {
            if (!value(&text)) return false;
            long long seed = 0;
            if (!parseInt(text, 0, 0xffffffffLL, &seed)) {
                *error = "--seed wants a number 0..4294967295, not '" + text + "'";
                return false;
            }
            options->seed = static_cast<std::uint32_t>(seed);
        } else if (arg == "--data-dir") {
            if (!value(&options->dataDir)) return false;
        } else if (arg == "--lang") {
            if (!value(&options->lang)) return false;
        } else if (arg == "--server") {
            if (!value(&options->server)) return false;
            options->serverGiven = true;
        } else if (arg == "--version-server") {
            if (!value(&options->versionServer)) return false;
            options->versionServerGiven = true;
        } else if (arg == "--script") {
            if (!value(&options->script)) return false;
        } else if (arg == "--shots") {
            if (!value(&options->shots)) return false;
        } else if (arg == "--trace") {
            if (!value(&options->trace)) return false;
        } else if (arg == "--assets") {
            if (!value(&options->assets)) return false;
        } else if (arg == "--start") {
            if (!value(&options->start)) return false;
        } else if (arg == "--autoplay") {
            if (!value(&options->autoplay)) return false;
        } else if (arg == "--import") {
            const std::size_t before = options->imports.size();
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                options->imports.push_back(args[++i]);
            }
            if (options->imports.size() == before) {
                *error = "--import needs at least one file";
                return false;
            }
        } else if (arg == "--export") {
            long long slot = 0;
            if (i + 2 >= args.size() || !parseInt(args[i + 1], 1, 250, &slot) ||
                args[i + 2].empty()) {
                *error = "--export wants a record number 1..250 and a file";
                return false;
            }
            options->exports.emplace_back(static_cast<int>(slot), args[i + 2]);
            i += 2;
            continue;
        } else {
            *error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
        if ((arg == "--data-dir" || arg == "--script" || arg == "--shots" || arg == "--trace" ||
             arg == "--assets" || arg == "--lang" || arg == "--server" ||
             arg == "--version-server" || arg == "--start" || arg == "--autoplay") &&
            args[i].empty()) {
            *error = arg + " needs a value";
            return false;
        }
    }
    return checkAddresses(*options, "--server", "--version-server", error);
}

bool applyConfigText(std::string_view text, ProgramOptions* options, std::string* error) {
    Json::Value root;
    if (!parseJsonText(text, &root) || !root.isObject()) {
        *error = std::string(kConfigFileName) + " is not a JSON object";
        return false;
    }
    ProgramOptions merged = *options;
    for (const auto& [key, given, field] :
         {std::tuple<const char*, bool, std::string*>{"server", options->serverGiven,
                                                      &merged.server},
          {"version_server", options->versionServerGiven, &merged.versionServer}}) {
        if (!root.isMember(key)) continue;
        if (!root[key].isString()) {
            *error = std::string(kConfigFileName) + ": \"" + key + "\" must be a text";
            return false;
        }
        if (!given) *field = root[key].asString();
    }
    const std::string where = std::string(kConfigFileName) + ": ";
    if (!checkAddresses(merged, where + "\"server\"", where + "\"version_server\"", error)) {
        return false;
    }
    *options = merged;
    return true;
}

std::string defaultDataFolder(const std::function<const char*(const char*)>& getEnv) {
    auto env = [&](const char* name) -> std::string {
        const char* value = getEnv ? getEnv(name) : std::getenv(name);
        return value != nullptr ? value : "";
    };
    const std::string xdg = env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/ninefold-board";
    const std::string home = env("HOME");
    if (!home.empty()) return home + "/.local/share/ninefold-board";
    return {};
}

bool parseEmbeddedServer(const std::string& server, std::uint16_t* port) {
    const std::string embedded = online::kEmbeddedServer;
    if (server == embedded) {
        *port = online::kEmbeddedPort;
        return true;
    }
    if (server.rfind(embedded + ":", 0) != 0) return false;
    long long value = 0;
    if (!parseInt(server.substr(embedded.size() + 1), 0, 65535, &value)) return false;
    *port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace janggi::desktop
