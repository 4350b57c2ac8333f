#include "app/ProgramOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using janggi::desktop::ProgramOptions;

bool parse(std::vector<std::string> args, ProgramOptions* options, std::string* error) {
    return janggi::desktop::parseProgramOptions(args, options, error);
}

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
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_TRUE(options.fixedStep);
    EXPECT_EQ(options.script, "s.txt");
    EXPECT_EQ(options.shots, "shots");
    EXPECT_EQ(options.trace, "t.jsonl");
    EXPECT_EQ(options.assets, "/a");
    EXPECT_EQ(options.timeScale, 2.5);
}

TEST(ProgramOptionsTest, BadArgumentsAreRefusedWithOneLine) {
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
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(ProgramOptionsTest, HelpNamesEveryOption) {
    const std::string usage = janggi::desktop::programUsage();
    for (const char* option :
         {"--offscreen", "--size", "--data-dir", "--lang", "--server", "--seed", "--fixed-step",
          "--time-scale", "--script", "--shots", "--trace"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

TEST(ProgramOptionsTest, DataFolderFollowsXdgThenHome) {
    std::map<std::string, std::string> env;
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
    std::uint16_t port = 1;
    EXPECT_TRUE(janggi::desktop::parseEmbeddedServer("embedded", &port));
    EXPECT_EQ(port, 9090);
    EXPECT_TRUE(janggi::desktop::parseEmbeddedServer("embedded:0", &port));
    EXPECT_EQ(port, 0);
    EXPECT_FALSE(janggi::desktop::parseEmbeddedServer("embedded:", &port));
    EXPECT_FALSE(janggi::desktop::parseEmbeddedServer("ws://127.0.0.1:9090", &port));
}

}  // namespace

namespace {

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
    ASSERT_TRUE(janggi::desktop::parseProgramOptions({"--server", "embedded:0"}, &given, &error));
    ASSERT_TRUE(
        janggi::desktop::applyConfigText(R"({"server":"ws://10.0.0.2:9090"})", &given, &error));
    EXPECT_EQ(given.server, "embedded:0");

    ProgramOptions empty;
    ASSERT_TRUE(janggi::desktop::applyConfigText("{}", &empty, &error));
    EXPECT_EQ(empty.server, "embedded");
}

TEST(ProgramConfigTest, ABadConfigFileIsRefusedAndChangesNothing) {
    for (const char* text : {"", "[1]", "{\"server\":5}", "{\"server\":\"tcp://x\"}",
                             "{\"version_server\":\"file:///etc/passwd\"}", "{\"server\":"}) {
        ProgramOptions options;
        std::string error;
        EXPECT_FALSE(janggi::desktop::applyConfigText(text, &options, &error)) << text;
        EXPECT_NE(error.find("config.json"), std::string::npos) << error;
        EXPECT_EQ(options.server, "embedded");
        EXPECT_EQ(options.versionServer, "");
    }
}

}  // namespace

namespace {

TEST(ProgramOptionsTest, RecordFilesToImportAndSlotsToExport) {
    ProgramOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--import", "a.gib", "b.pgn", "--export", "3", "out.gib", "--data-dir", "d"},
                      &options, &error))
        << error;
    EXPECT_EQ(options.imports, (std::vector<std::string>{"a.gib", "b.pgn"}));
    ASSERT_EQ(options.exports.size(), 1u);
    EXPECT_EQ(options.exports[0], (std::pair<int, std::string>{3, "out.gib"}));
    EXPECT_EQ(options.dataDir, "d");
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
