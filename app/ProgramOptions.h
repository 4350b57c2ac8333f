// The command line of the desktop game `janggi`. Pure parsing; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace janggi::desktop {

struct ProgramOptions {
    bool help = false;
    bool offscreen = false;
    int width = 504;
    int height = 896;
    bool sizeGiven = false;  // --size: a window of exactly that size, not the remembered one
    bool fullscreen = false;
    std::string dataDir;  // empty: the XDG data folder of the game
    std::string lang;     // empty: the device language
    std::string server = "embedded";
    std::string versionServer;  // empty: the room service's own address
    bool serverGiven = false;   // on the command line (it then wins over the config file)
    bool versionServerGiven = false;
    std::optional<std::uint32_t> seed;
    bool fixedStep = false;
    // Test runs: game time and the service's time-outs run this many times as
    // fast as the wall clock (1..20; see util/ClockScale.h).
    double timeScale = 1.0;
    std::string script;
    std::string shots;
    std::string trace;
    std::string assets;    // empty: next to the program, else the build's asset root
    std::string start;     // a match to start at the menu (StartShortcut.h); empty: none
    std::string autoplay;  // the test helper playing the local side; empty: none
    // Record files to put into free record slots (--import FILE...), and record
    // slots (1-based, as the list numbers them) to write out (--export N FILE);
    // either makes the program do that and exit without a window.
    std::vector<std::string> imports;
    std::vector<std::pair<int, std::string>> exports;
};

// Parses argv[1..]; false with a one-line message in *error on a bad option.
[[nodiscard]] bool parseProgramOptions(const std::vector<std::string>& args,
                                       ProgramOptions* options, std::string* error);

// The desktop game's config file, "config.json" in the data folder:
//   {"server": "ws://host:port", "version_server": "http://host:port"}
// Both members are optional; what the command line gave wins. False with a
// one-line message when the text is not such an object or an address is not
// one the options accept.
inline constexpr const char* kConfigFileName = "config.json";
[[nodiscard]] bool applyConfigText(std::string_view text, ProgramOptions* options,
                                   std::string* error);

// The text of --help.
std::string programUsage();

// $XDG_DATA_HOME/ninefold-board, else $HOME/.local/share/ninefold-board; empty
// when neither is set. `getEnv` defaults to std::getenv.
std::string defaultDataFolder(const std::function<const char*(const char*)>& getEnv = {});

// "embedded" and "embedded:PORT" name the room service run inside the game;
// *port gets 9090 or PORT (0: any free port). False for any other address.
[[nodiscard]] bool parseEmbeddedServer(const std::string& server, std::uint16_t* port);

}  // namespace janggi::desktop
