// The janggi-match command line: what it accepts, and the one line each
// refusal gets.
#include "tools/janggi-match/MatchArgs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace janggi::match {
namespace {

// One long command line touches each option in the table, then a minimal one checks the defaults.
TEST(MatchArgs, EveryOptionIsRead) {
    Args args;
    std::string error;
    // Switches stand between valued options, and "--b" after --engine must be taken as a command
    // although it looks like an option. --movetime2 comes before --movetime, the order in which a
    // plain overwrite would lose the 7. 64 and 2 are the accepted limits of their options.
    ASSERT_TRUE(parse_args(
        {"--engine", "a uci",         "--quiet", "--engine",     "--b",     "--option1",
         "Level=5",  "--option1",     "Hash=8",  "--option2",    "Level=0", "--movetime2",
         "7",        "--movetime",    "300",     "--first-game", "3",       "--games",
         "+5",       "--concurrency", "64",      "--max-plies",  "2",       "--moves"},
        args, error))
        << error;
    EXPECT_EQ(args.engines[0].command, "a uci");
    EXPECT_EQ(args.engines[1].command, "--b");
    // A repeated --option1 adds to the list, in the order given.
    EXPECT_EQ(args.engines[0].options, (std::vector<std::string>{"Level=5", "Hash=8"}));
    EXPECT_EQ(args.engines[1].options, (std::vector<std::string>{"Level=0"}));
    EXPECT_EQ(args.engines[0].movetime_ms, 300);
    EXPECT_EQ(args.engines[1].movetime_ms, 7);  // its own wins over the shared one
    // Game 3 on the command line is index 2 in args.
    EXPECT_EQ(args.first_game, 2);
    // "+5" was given; the sign is accepted.
    EXPECT_EQ(args.games, 5);
    EXPECT_EQ(args.concurrency, 64);
    EXPECT_EQ(args.max_plies, 2);
    EXPECT_TRUE(args.quiet);
    EXPECT_TRUE(args.moves);

    // With just the engines given, the initial values in Args must come through. The usage text in
    // main.cpp quotes the same numbers, so a changed default has to be changed there too.
    Args defaults;
    ASSERT_TRUE(parse_args({"--engine", "a", "--engine", "b"}, defaults, error)) << error;
    EXPECT_EQ(defaults.games, 32);
    EXPECT_EQ(defaults.concurrency, 4);
    EXPECT_EQ(defaults.max_plies, 300);
    EXPECT_EQ(defaults.first_game, 0);
    EXPECT_EQ(defaults.engines[0].movetime_ms, 500);
    EXPECT_FALSE(defaults.quiet || defaults.moves);
}

// Messages are compared whole, so any change of wording in parse_args has to be made here as well.
TEST(MatchArgs, RefusalsSayWhatIsWrong) {
    // A lone unknown word is reported as lacking a value, and with a word after it both are
    // quoted, even when the second is itself an option ("stray --games"). Numbers are tried one
    // step outside their range: 0 games, 65 at once, 1 ply.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "two engines are needed (--engine CMD twice)"},
        {{"--engine", "a"}, "two engines are needed (--engine CMD twice)"},
        {{"--engine", "a", "--engine", "b", "--engine", "c"}, "--engine is given exactly twice"},
        {{"--engine"}, "option --engine needs a value"},
        {{"--bogus"}, "option --bogus needs a value"},
        {{"--bogus", "1"}, "bad option or value: --bogus 1"},
        {{"--help", "x"}, "bad option or value: --help x"},
        {{"--game", "3"}, "bad option or value: --game 3"},
        {{"stray"}, "option stray needs a value"},
        {{"stray", "x"}, "bad option or value: stray x"},
        {{"stray", "--games", "3"}, "bad option or value: stray --games"},
        {{"--games", "0"}, "bad option or value: --games 0"},
        {{"--games", "x"}, "bad option or value: --games x"},
        {{"--concurrency", "65"}, "bad option or value: --concurrency 65"},
        {{"--max-plies", "1"}, "bad option or value: --max-plies 1"},
        {{"--movetime", ""}, "bad option or value: --movetime "},
        {{"--option1", "Level"}, "--option1 takes NAME=VALUE"},
    };
    for (const auto& [words, message] : cases) {
        // Fresh for each case, since a refused line may leave args partly filled.
        Args args;
        std::string error;
        EXPECT_FALSE(parse_args(words, args, error)) << message;
        EXPECT_EQ(error, message);
    }
}

}  // namespace
}  // namespace janggi::match
