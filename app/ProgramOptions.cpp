/*
 * Turns the words of the command line, and then the text of the config file, into a
 * ProgramOptions, and reports the first problem found as a one-line message. The words are split
 * by splitCommandLine against the table kOptions, applied one item at a time by applyOption, and
 * the resulting addresses are checked last. The config text has to be applied after the command
 * line, because serverGiven and versionServerGiven decide which addresses it may replace. Both
 * routes end in checkAddresses, so they accept the same addresses. The helpers that read numbers
 * write their outputs only on success.
 */
#include "app/ProgramOptions.h"

#include <charconv>
#include <cstdlib>
#include <tuple>

#include <json/json.h>

#include "base/CommandLine.h"
#include "base/JsonText.h"
#include "online/OnlineConfig.h"

namespace janggi::desktop {
namespace {

// Both bounds are inclusive. std::from_chars skips no blanks and takes no plus sign, so "", " 5"
// and "+5" are refused, and a number too large for long long comes back as an error code instead
// of wrapping.
bool parseInt(const std::string& text, long long low, long long high, long long* out) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Comparing ptr with end refuses trailing text: "12abc" reads as 12 but stops at the 'a'.
    if (ec != std::errc() || ptr != end || value < low || value > high) return false;
    *out = value;
    return true;
}

bool parseScale(const std::string& text, double* out) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The range is tested as a negated "inside" on purpose: std::from_chars reads "nan" without an
    // error, and as every comparison with NaN is false, a test for value < 1.0 || value > 20.0
    // would let it through.
    if (ec != std::errc() || ptr != end || !(value >= 1.0 && value <= 20.0)) return false;
    *out = value;
    return true;
}

// Splits at the first 'x' and lets parseInt refuse the rest: "504x896x2" leaves "896x2" as the
// height, which has trailing text, and "504x" leaves an empty one.
bool parseSize(const std::string& text, int* width, int* height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    // Both numbers go into locals first, so a good width with a bad height changes neither output.
    long long w = 0, h = 0;
    if (!parseInt(text.substr(0, x), 64, 8192, &w) || !parseInt(text.substr(x + 1), 64, 8192, &h)) {
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// The two names appear only in the messages: an option's name for the command line, the file name
// and key for the config text. The server is checked first, so its message wins when both
// addresses are bad.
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
    // Empty is the default and stands for the room service's own address, so it has to pass.
    if (!version.empty() && version.rfind("http://", 0) != 0 && version.rfind("https://", 0) != 0) {
        *error = versionName + " wants http://host:port or https://host:port";
        return false;
    }
    return true;
}

// Each row has the name without its dashes, then the fewest and the most values it takes;
// applyOption compares the name with the dashes. A row added here also needs a branch in
// applyOption or textOf, otherwise the option is accepted and has no effect.
constexpr vkutils::CommandLineOption kOptions[] = {
    {"help"},
    {"offscreen"},
    {"fixed-step"},
    {"fullscreen"},
    {"time-scale", 1, 1},
    {"size", 1, 1},
    {"seed", 1, 1},
    {"data-dir", 1, 1},
    {"lang", 1, 1},
    {"server", 1, 1},
    {"version-server", 1, 1},
    {"script", 1, 1},
    {"shots", 1, 1},
    {"trace", 1, 1},
    {"assets", 1, 1},
    {"start", 1, 1},
    {"autoplay", 1, 1},
    // The record files up to the next option, and a slot with its file.
    {"import", 1, 100000},
    {"export", 2, 2},
};

// These two texts are shared because the same mistake can surface in two places: as a missing
// value while splitting, or as an unusable value in applyOption.
constexpr const char* kImportNeedsFiles = "--import needs at least one file";
constexpr const char* kExportWants = "--export wants a record number 1..250 and a file";

std::string unknownOption(const std::string& word) {
    return "unknown option '" + word + "' (see --help)";
}

// The options that take one text, and where it goes.
std::string* textOf(const std::string& option, ProgramOptions* options) {
    if (option == "--data-dir") return &options->dataDir;
    if (option == "--lang") return &options->lang;
    if (option == "--server") return &options->server;
    if (option == "--version-server") return &options->versionServer;
    if (option == "--script") return &options->script;
    if (option == "--shots") return &options->shots;
    if (option == "--trace") return &options->trace;
    if (option == "--assets") return &options->assets;
    if (option == "--start") return &options->start;
    if (option == "--autoplay") return &options->autoplay;
    // Null tells applyOption that no text field belongs to this option.
    return nullptr;
}

// Writes straight into *options, so what earlier items set stays there when a later one fails. For
// a repeated option the later value replaces the earlier one, except that --import and --export
// add to their lists.
bool applyOption(const vkutils::CommandLineItem& item, ProgramOptions* options,
                 std::string* error) {
    const std::string& option = item.option;
    // Options without values have an empty list, on which front() would be undefined.
    const std::string text = item.values.empty() ? std::string() : item.values.front();
    if (option == "--help") {
        options->help = true;
    } else if (option == "--offscreen") {
        options->offscreen = true;
    } else if (option == "--fixed-step") {
        options->fixedStep = true;
    } else if (option == "--fullscreen") {
        options->fullscreen = true;
    } else if (option == "--time-scale") {
        if (!parseScale(text, &options->timeScale)) {
            *error = "--time-scale wants a number 1..20, not '" + text + "'";
            return false;
        }
    } else if (option == "--size") {
        if (!parseSize(text, &options->width, &options->height)) {
            *error = "--size wants WxH, each 64..8192, not '" + text + "'";
            return false;
        }
        options->sizeGiven = true;
    } else if (option == "--seed") {
        long long seed = 0;
        // Read as long long so that the whole 32-bit range fits with its sign: -1 and 4294967296
        // are both refused, and the cast below loses nothing.
        if (!parseInt(text, 0, 0xffffffffLL, &seed)) {
            *error = "--seed wants a number 0..4294967295, not '" + text + "'";
            return false;
        }
        options->seed = static_cast<std::uint32_t>(seed);
    } else if (option == "--import") {
        // A first value that is an option was taken only because one is needed.
        if (text.rfind("--", 0) == 0) {
            *error = kImportNeedsFiles;
            return false;
        }
        options->imports.insert(options->imports.end(), item.values.begin(), item.values.end());
    } else if (option == "--export") {
        long long slot = 0;
        // The size is tested first because the indexing after it relies on two values being there.
        if (item.values.size() != 2 || !parseInt(item.values[0], 1, 250, &slot) ||
            item.values[1].empty()) {
            *error = kExportWants;
            return false;
        }
        options->exports.emplace_back(static_cast<int>(slot), item.values[1]);
    } else if (std::string* field = textOf(option, options)) {
        // An empty field means "not given" to the rest of the program, so an explicit empty value
        // is refused instead of quietly turning into the default.
        if (text.empty()) {
            *error = option + " needs a value";
            return false;
        }
        *field = text;
        // Set even when the value equals the default, so "--server embedded" still wins over
        // another address in the config file.
        if (option == "--server") options->serverGiven = true;
        if (option == "--version-server") options->versionServerGiven = true;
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

// On failure *options may be partly filled and should not be used.
bool parseProgramOptions(const std::vector<std::string>& args, ProgramOptions* options,
                         std::string* error) {
    std::vector<vkutils::CommandLineItem> items;
    vkutils::CommandLineFault fault;
    if (!vkutils::splitCommandLine(args, kOptions, false, &items, &fault)) {
        using Kind = vkutils::CommandLineFault::Kind;
        // Any fault other than a missing value is reported as an unknown option, which covers
        // shortened names and the form "--size=720x1280".
        if (fault.kind != Kind::MissingValue) {
            *error = unknownOption(fault.option);
        } else if (fault.option == "--import") {
            *error = kImportNeedsFiles;
        } else if (fault.option == "--export") {
            *error = kExportWants;
        } else {
            *error = fault.option + " needs a value";
        }
        return false;
    }
    for (const vkutils::CommandLineItem& item : items) {
        // A word that belongs to no option arrives with an empty option name and the word as its
        // value. "-h" is the only such word accepted.
        if (item.option.empty()) {
            if (item.values.front() != "-h") {
                *error = unknownOption(item.values.front());
                return false;
            }
            options->help = true;
        } else if (!applyOption(item, options, error)) {
            return false;
        }
    }
    // Checked after the loop, so just the final addresses count: an address replaced by a later
    // --server is not looked at.
    return checkAddresses(*options, "--server", "--version-server", error);
}

bool applyConfigText(std::string_view text, ProgramOptions* options, std::string* error) {
    Json::Value root;
    // The object test has to come before the member look-ups: "[1]" is valid JSON but has no
    // members to ask for.
    if (!parseJsonText(text, &root) || !root.isObject()) {
        *error = std::string(kConfigFileName) + " is not a JSON object";
        return false;
    }
    // All changes go into a copy that is assigned back at the very end, so a refused config leaves
    // *options as it was.
    ProgramOptions merged = *options;
    // Each row holds the JSON key, whether the command line gave that address, and the field of
    // the copy it fills.
    for (const auto& [key, given, field] :
         {std::tuple<const char*, bool, std::string*>{"server", options->serverGiven,
                                                      &merged.server},
          {"version_server", options->versionServerGiven, &merged.versionServer}}) {
        if (!root.isMember(key)) continue;
        // The type is checked even if the command line wins, so {"server":5} is refused with
        // --server given too. An overridden text, however, is never copied and so its address is
        // not checked.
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
    // Turns an unset variable into an empty string, so unset and empty are treated alike below.
    auto env = [&](const char* name) -> std::string {
        const char* value = getEnv ? getEnv(name) : std::getenv(name);
        return value != nullptr ? value : "";
    };
    const std::string xdg = env("XDG_DATA_HOME");
    // A relative path is passed over and HOME is tried next, as the XDG rules ask.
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
    // The colon is part of the prefix, so a word such as "embeddedx" is no match.
    if (server.rfind(embedded + ":", 0) != 0) return false;
    long long value = 0;
    // "embedded:" leaves an empty text and "embedded:70000" is out of range; both return false
    // with *port untouched.
    if (!parseInt(server.substr(embedded.size() + 1), 0, 65535, &value)) return false;
    *port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace janggi::desktop
