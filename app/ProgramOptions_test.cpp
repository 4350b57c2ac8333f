/*
 * Runs the option parser, the config text, the data folder and the embedded address through
 * accepted and refused input, and checks the resulting fields and messages. Most checks are tables
 * of cases in which each row gets a fresh ProgramOptions, because the parser writes into the
 * object it is given and values would otherwise carry over. The config tests first parse a command
 * line where precedence matters, since the flags it leaves behind decide what the file may change.
 * The environment is replaced by a map, so results do not depend on the machine.
 */
#include "app/ProgramOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using janggi::desktop::ProgramOptions;

// Takes the words as they follow the program's name, so a test can write them as a plain braced
// list.
bool parse(std::vector<std::string> args, ProgramOptions* options, std::string* error) {
    return janggi::desktop::parseProgramOptions(args, options, error);
}

// With no words at all the address check still runs, so this also shows that the default
// "embedded" passes it.
TEST(ProgramOptionsTest, DefaultsAreAWindowOfTheDesignAspectOnTheEmbeddedService) {
    ProgramOptions options;
    std::string error;
    ASSERT_TRUE(parse({}, &options, &error));
    EXPECT_FALSE(options.offscreen);
    EXPECT_EQ(options.width, 504);
    EXPECT_EQ(options.height, 896);
    EXPECT_FALSE(options.sizeGiven);
    EXPECT_FALSE(options.fullscreen);
    EXPECT_EQ(options.server, "embedded");
    EXPECT_FALSE(options.seed.has_value());
    EXPECT_FALSE(options.fixedStep);
    EXPECT_EQ(options.timeScale, 1.0);
}

// Flags stand between options with values, which shows that a flag takes no word from its
// neighbour. The seed is the largest that 32 bits hold, and the time scale has a fraction to show
// that it is not read as a whole number.
TEST(ProgramOptionsTest, EveryOptionIsRead) {
    ProgramOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--offscreen",
                       "--size",
                       "720x1280",
                       "--data-dir",
                       "/tmp/d",
                       "--lang",
                       "ko",
                       "--server",
                       "embedded:0",
                       "--version-server",
                       "http://127.0.0.1:1",
                       "--seed",
                       "4294967295",
                       "--fixed-step",
                       "--script",
                       "s.txt",
                       "--shots",
                       "shots",
                       "--trace",
                       "t.jsonl",
                       "--assets",
                       "/a",
                       "--time-scale",
                       "2.5",
                       "--fullscreen"},
                      &options, &error))
        << error;
    EXPECT_TRUE(options.offscreen);
    EXPECT_EQ(options.width, 720);
    EXPECT_EQ(options.height, 1280);
    EXPECT_TRUE(options.sizeGiven);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.lang, "ko");
    EXPECT_EQ(options.server, "embedded:0");
    EXPECT_EQ(options.versionServer, "http://127.0.0.1:1");
    // The optional is compared directly with a number; an empty one would be unequal, so this also
    // proves that the seed was set.
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_TRUE(options.fixedStep);
    EXPECT_EQ(options.script, "s.txt");
    EXPECT_EQ(options.shots, "shots");
    EXPECT_EQ(options.trace, "t.jsonl");
    EXPECT_EQ(options.assets, "/a");
    // 2.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(options.timeScale, 2.5);
}

TEST(ProgramOptionsTest, BadArgumentsAreRefusedWithOneLine) {
    // The rows fail at different steps: "504" has no 'x', "10x10" is below 64, "-504x896" has a
    // negative width, 4294967296 is one past the seed's range, "nan" is read as a number but lies
    // in no range, and "embedded:70000" is no valid port and has no ws scheme either.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "504"},
        {"--size", "10x10"},
        {"--size", "504x896x2"},
        {"--size", "-504x896"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", "12abc"},
        {"--time-scale", "0.5"},
        {"--time-scale", "21"},
        {"--time-scale", "nan"},
        {"--time-scale", "2x"},
        {"--script"},
        {"--data-dir", ""},
        {"--bogus"},
        {"--server", "tcp://x"},
        {"--server", "embedded:70000"},
        {"--version-server", "ftp://x"},
        {"offscreen"},
    };
    for (const auto& args : bad) {
        ProgramOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, &options, &error)) << args[0];
        EXPECT_FALSE(error.empty());
        // The message must stay on one line, so an argument quoted in it should not be followed by
        // a line break.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(ProgramOptionsTest, HelpNamesEveryOption) {
    const std::string usage = janggi::desktop::programUsage();
    // These names are kept by hand, apart from the parser's table, so renaming an option means
    // changing both.
    for (const char* option :
         {"--offscreen", "--size", "--data-dir", "--lang", "--server", "--seed", "--fixed-step",
          "--time-scale", "--script", "--shots", "--trace"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

// The steps build on each other: the map starts empty and gains one variable at a time, so each
// result shows what the latest change did. Reordering them changes the expected folders.
TEST(ProgramOptionsTest, DataFolderFollowsXdgThenHome) {
    std::map<std::string, std::string> env;
    // Captures the map by reference, so later changes are seen without a new lambda. The returned
    // pointer belongs to the map's string and is good until that entry changes, which is enough
    // because defaultDataFolder copies it at once.
    auto lookup = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(janggi::desktop::defaultDataFolder(lookup), "");
    env["HOME"] = "/home/p";
    EXPECT_EQ(janggi::desktop::defaultDataFolder(lookup), "/home/p/.local/share/ninefold-board");
    env["XDG_DATA_HOME"] = "relative";  // not absolute: ignored, as XDG says
    EXPECT_EQ(janggi::desktop::defaultDataFolder(lookup), "/home/p/.local/share/ninefold-board");
    env["XDG_DATA_HOME"] = "/data";
    EXPECT_EQ(janggi::desktop::defaultDataFolder(lookup), "/data/ninefold-board");
}

TEST(ProgramOptionsTest, EmbeddedServerNamesItsPort) {
    // Starts at 1, which none of the accepted addresses gives, so the checks prove that the port
    // was really written.
    std::uint16_t port = 1;
    EXPECT_TRUE(janggi::desktop::parseEmbeddedServer("embedded", &port));
    EXPECT_EQ(port, 9090);
    EXPECT_TRUE(janggi::desktop::parseEmbeddedServer("embedded:0", &port));
    EXPECT_EQ(port, 0);
    // A colon with no number after it is refused and does not fall back to the default port.
    EXPECT_FALSE(janggi::desktop::parseEmbeddedServer("embedded:", &port));
    EXPECT_FALSE(janggi::desktop::parseEmbeddedServer("ws://127.0.0.1:9090", &port));
}

}  // namespace

namespace {

// Three separate option objects show three cases: the file fills both addresses, the command
// line's server survives the file, and an empty object keeps the default.
TEST(ProgramConfigTest, TheConfigFileNamesTheServersUnlessTheCommandLineDid) {
    ProgramOptions options;
    std::string error;
    ASSERT_TRUE(janggi::desktop::applyConfigText(
        R"({"server":"ws://10.0.0.2:9090","version_server":"https://v.example:443"})", &options,
        &error))
        << error;
    EXPECT_EQ(options.server, "ws://10.0.0.2:9090");
    EXPECT_EQ(options.versionServer, "https://v.example:443");

    ProgramOptions given;
    // This call sets serverGiven, which makes the next one leave the server alone. Assigning the
    // server field by hand would not protect it.
    ASSERT_TRUE(janggi::desktop::parseProgramOptions({"--server", "embedded:0"}, &given, &error));
    ASSERT_TRUE(
        janggi::desktop::applyConfigText(R"({"server":"ws://10.0.0.2:9090"})", &given, &error));
    EXPECT_EQ(given.server, "embedded:0");

    ProgramOptions empty;
    ASSERT_TRUE(janggi::desktop::applyConfigText("{}", &empty, &error));
    EXPECT_EQ(empty.server, "embedded");
}

TEST(ProgramConfigTest, ABadConfigFileIsRefusedAndChangesNothing) {
    // The empty text and the cut-off object fail to parse, "[1]" is not an object, 5 is not a
    // text, and the other two are texts whose scheme is not accepted.
    for (const char* text : {"", "[1]", "{\"server\":5}", "{\"server\":\"tcp://x\"}",
                             "{\"version_server\":\"file:///etc/passwd\"}", "{\"server\":"}) {
        ProgramOptions options;
        std::string error;
        EXPECT_FALSE(janggi::desktop::applyConfigText(text, &options, &error)) << text;
        EXPECT_NE(error.find("config.json"), std::string::npos) << error;
        // The defaults must still be there even for rows that fail late, at the address check,
        // when the new value is already in the parser's working copy.
        EXPECT_EQ(options.server, "embedded");
        EXPECT_EQ(options.versionServer, "");
    }
}

}  // namespace

namespace {

TEST(ProgramOptionsTest, RecordFilesToImportAndSlotsToExport) {
    ProgramOptions options;
    std::string error;
    // --import takes two files and has to stop at --export, which in turn takes exactly two words
    // and leaves --data-dir to be read as an option.
    ASSERT_TRUE(parse({"--import", "a.gib", "b.pgn", "--export", "3", "out.gib", "--data-dir", "d"},
                      &options, &error))
        << error;
    EXPECT_EQ(options.imports, (std::vector<std::string>{"a.gib", "b.pgn"}));
    ASSERT_EQ(options.exports.size(), 1u);
    EXPECT_EQ(options.exports[0], (std::pair<int, std::string>{3, "out.gib"}));
    EXPECT_EQ(options.dataDir, "d");
    // The first row spells out its type because the loop deduces the element type from it; bare
    // braces have none. The slots 0 and 251 lie just outside the accepted range 1..250.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--import"},
                                                {"--import", "--offscreen"},
                                                {"--export", "0", "x"},
                                                {"--export", "251", "x.gib"},
                                                {"--export", "2"}}) {
        ProgramOptions o;
        EXPECT_FALSE(parse(bad, &o, &error)) << bad[0];
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace

namespace {

// Refused command lines and the one line each gets, word for word.
TEST(ProgramOptionsTest, RefusalsSayWhatIsWrong) {
    // The words "--offs" and "--size=720x1280" show that neither shortened names nor the equals
    // form is understood. "--export 2" lacks a value and "--export x a.gib" has a bad one, yet
    // both get the same text. In "--export 3 a.gib b" the option is full after two words, so "b"
    // is left over and is reported as unknown.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus' (see --help)"},
        {{"offscreen"}, "unknown option 'offscreen' (see --help)"},
        {{"--offscreen", "-x"}, "unknown option '-x' (see --help)"},
        {{"--"}, "unknown option '--' (see --help)"},
        {{"--offs"}, "unknown option '--offs' (see --help)"},
        {{"--size=720x1280"}, "unknown option '--size=720x1280' (see --help)"},
        {{"--offscreen=1"}, "unknown option '--offscreen=1' (see --help)"},
        {{"--script"}, "--script needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--autoplay", ""}, "--autoplay needs a value"},
        {{"--size", "10x10"}, "--size wants WxH, each 64..8192, not '10x10'"},
        {{"--size", ""}, "--size wants WxH, each 64..8192, not ''"},
        {{"--seed", "-1"}, "--seed wants a number 0..4294967295, not '-1'"},
        {{"--time-scale", "21"}, "--time-scale wants a number 1..20, not '21'"},
        {{"--import"}, "--import needs at least one file"},
        {{"--import", "--offscreen"}, "--import needs at least one file"},
        {{"--export", "2"}, "--export wants a record number 1..250 and a file"},
        {{"--export", "x", "a.gib"}, "--export wants a record number 1..250 and a file"},
        {{"--export", "3", ""}, "--export wants a record number 1..250 and a file"},
        {{"--export", "3", "a.gib", "b"}, "unknown option 'b' (see --help)"},
        {{"--server", "tcp://x"},
         "--server wants embedded, embedded:PORT, ws://host:port or wss://host:port"},
        {{"--version-server", "ftp://x"},
         "--version-server wants http://host:port or https://host:port"},
    };
    for (const auto& [args, message] : cases) {
        ProgramOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, &options, &error)) << message;
        // Compared whole, so rewording a message in the parser means changing its row here.
        EXPECT_EQ(error, message);
    }
}

// Accepted spellings: -h as well as --help, a value taken whatever it looks
// like, the later of two same options, files up to the next option.
TEST(ProgramOptionsTest, AcceptedSpellings) {
    // One accepted command line, a condition on the parsed options, and a label that tells the
    // rows apart in a failure report.
    struct Case {
        std::vector<std::string> args;
        std::function<bool(const ProgramOptions&)> holds;
        const char* what;
    };
    const Case cases[] = {
        {{"-h"}, [](const ProgramOptions& o) { return o.help; }, "-h"},
        {{"--help", "--offscreen"},
         [](const ProgramOptions& o) { return o.help && o.offscreen; },
         "--help with more"},
        {{"--script", "--offscreen"},
         [](const ProgramOptions& o) { return o.script == "--offscreen" && !o.offscreen; },
         "a value that looks like an option"},
        {{"--trace", "-"}, [](const ProgramOptions& o) { return o.trace == "-"; }, "a dash"},
        {{"--lang", "ko", "--lang", "en"},
         [](const ProgramOptions& o) { return o.lang == "en"; },
         "the later wins"},
        {{"--import", "a.gib", "-h", "--import", "c.sav"},
         [](const ProgramOptions& o) {
             // After --import a single-dash word counts as a file, so "-h" lands in the list and
             // help stays false. The second --import adds to the first one's files instead of
             // replacing them.
             return o.imports == std::vector<std::string>{"a.gib", "-h", "c.sav"} && !o.help;
         },
         "files up to the next option"},
        {{"--export", "1", "--a.gib", "--export", "250", "b.pgn"},
         [](const ProgramOptions& o) {
             // --export takes its two words whatever they look like, so "--a.gib" is a file name
             // here. 1 and 250 are the ends of the slot range.
             return o.exports ==
                    std::vector<std::pair<int, std::string>>{{1, "--a.gib"}, {250, "b.pgn"}};
         },
         "two exports"},
        {{"--seed", "0", "--time-scale", "20", "--size", "64x8192"},
         [](const ProgramOptions& o) {
             // Both ends of a range are accepted. Seed 0 is a real value, distinct from no seed
             // given.
             return o.seed == 0u && o.timeScale == 20.0 && o.width == 64 && o.height == 8192;
         },
         "the ends of the ranges"},
    };
    for (const Case& c : cases) {
        ProgramOptions options;
        std::string error;
        // A refused row ends the test here, because its options may be half filled and checking
        // them would mislead. A failed condition below lets the remaining rows run.
        ASSERT_TRUE(parse(c.args, &options, &error)) << c.what << ": " << error;
        EXPECT_TRUE(c.holds(options)) << c.what;
    }
}

}  // namespace
