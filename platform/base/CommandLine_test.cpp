/*
 * Checks splitCommandLine against one small set of options. Two tables list command lines that
 * split and command lines that are refused, each with the exact items or fault expected. A third
 * test pins the positions of the items. The last one feeds random word mixes and checks rules that
 * hold for whatever split comes out, so it needs no expected results.
 */
#include "base/CommandLine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vkutils {
namespace {

// One option for each kind of count: none, exactly one, exactly two, and one or more. "files" is
// the one that goes on to take plain words after its first value.
constexpr CommandLineOption kOptions[] = {
    {"flag", 0, 0},
    {"size", 1, 1},
    {"pair", 2, 2},
    {"files", 1, 1000},
};

// The items as one line: options as written, values after a colon, plain
// words in brackets.
std::string shown(const std::vector<CommandLineItem>& items) {
    // The items "--pair" with 3 and x, then the plain word y, come out as "--pair:3:x [y]".
    std::string out;
    for (const CommandLineItem& item : items) {
        if (!out.empty()) out += ' ';
        out += item.option.empty() ? "[" : item.option;
        for (const std::string& value : item.values)
            out += (item.option.empty() ? "" : ":") + value;
        if (item.option.empty()) out += "]";
    }
    return out;
}

// A value an option still needs is taken whatever it looks like, so "--size --flag" gives size the
// value "--flag". Past the needed count the next option ends the list: "--files a b -c --flag"
// stops before "--flag".
TEST(CommandLine, SplitsOptionsAndWordsInOrder) {
    struct Case {
        std::vector<std::string> args;
        bool valueAfterEquals;
        std::string items;
    };
    const Case cases[] = {
        {{}, false, ""},
        {{"--flag"}, false, "--flag"},
        {{"--size", "3"}, false, "--size:3"},
        {{"--size", "--flag"}, false, "--size:--flag"},  // a needed value is taken as it is
        {{"--size", "-1"}, false, "--size:-1"},
        {{"--size", "--"}, false, "--size:--"},
        {{"--size", ""}, false, "--size:"},
        {{"--size", "1", "--size", "2"}, false, "--size:1 --size:2"},
        {{"--pair", "3", "x"}, false, "--pair:3:x"},
        {{"--pair", "3", "x", "y"}, false, "--pair:3:x [y]"},
        {{"--files", "a", "b", "-c", "--flag"}, false, "--files:a:b:-c --flag"},
        {{"--files", "--flag"}, false, "--files:--flag"},
        {{"word", "-h", "--flag", "-1"}, false, "[word] [-h] --flag [-1]"},
        {{"--size=3", "x"}, true, "--size:3 [x]"},
        {{"--size", "a=b"}, false, "--size:a=b"},
    };
    // The valueAfterEquals flag varies by case because "--size=3" splits only when it is true.
    for (const Case& c : cases) {
        std::vector<CommandLineItem> items;
        CommandLineFault fault;
        EXPECT_TRUE(splitCommandLine(c.args, kOptions, c.valueAfterEquals, &items, &fault))
            << shown({{{}, c.args}}) << " -> " << fault.option;
        EXPECT_EQ(shown(items), c.items);
    }
}

TEST(CommandLine, ItemsSayWhereTheyStand) {
    std::vector<CommandLineItem> items;
    CommandLineFault fault;
    ASSERT_TRUE(splitCommandLine({"w", "--files", "a", "b", "--pair", "1", "2", "--size=3", "x"},
                                 kOptions, true, &items, &fault));
    std::vector<std::size_t> places;
    for (const CommandLineItem& item : items) places.push_back(item.at);
    // "w" is word 0, "--files a b" takes 1 to 3, "--pair 1 2" takes 4 to 6, "--size=3" is the
    // single word 7, and "x" is 8.
    EXPECT_EQ(places, (std::vector<std::size_t>{0, 1, 4, 7, 8}));
}

TEST(CommandLine, RefusalsNameTheOptionAsWritten) {
    using Kind = CommandLineFault::Kind;
    struct Case {
        std::vector<std::string> args;
        bool valueAfterEquals;
        Kind kind;
        std::string option;
    };
    // The same word can fail in two ways: "--flag=1" is an unknown option as a whole where '=' is
    // not allowed, and a switch given a value where it is.
    const Case cases[] = {
        {{"--bogus"}, false, Kind::UnknownOption, "--bogus"},
        {{"--bogus=1"}, true, Kind::UnknownOption, "--bogus"},
        {{"--fla"}, false, Kind::UnknownOption, "--fla"},  // no abbreviations
        {{"--FLAG"}, false, Kind::UnknownOption, "--FLAG"},
        {{"--"}, false, Kind::UnknownOption, "--"},
        {{"--flag", "--", "x"}, true, Kind::UnknownOption, "--"},
        {{"--size=3"}, false, Kind::UnknownOption, "--size=3"},
        {{"--flag=1"}, false, Kind::UnknownOption, "--flag=1"},
        {{"--flag=1"}, true, Kind::ValueNotTaken, "--flag"},
        {{"--size"}, false, Kind::MissingValue, "--size"},
        {{"--size="}, true, Kind::MissingValue, "--size"},
        {{"--pair", "3"}, false, Kind::MissingValue, "--pair"},
        {{"--files"}, false, Kind::MissingValue, "--files"},
    };
    for (const Case& c : cases) {
        std::vector<CommandLineItem> items;
        CommandLineFault fault;
        EXPECT_FALSE(splitCommandLine(c.args, kOptions, c.valueAfterEquals, &items, &fault))
            << c.option;
        EXPECT_EQ(fault.kind, c.kind) << c.option;
        EXPECT_EQ(fault.option, c.option);
        // A refusal leaves no items, even when words before the fault were fine, as in "--flag --
        // x".
        EXPECT_TRUE(items.empty());
    }
}

// Any mix of words splits or is refused, never half: a split accounts for
// every word in order, each item starting at the word that names it.
TEST(CommandLine, EveryWordIsAccountedFor) {
    // The words mix declared and undeclared options, a lone "--", plain words, a bare "=" and the
    // empty string, so values, terminators and options meet in many orders.
    const std::vector<std::string> vocabulary = {
        "--flag", "--size", "--pair", "--files", "--bogus", "--", "-h", "x", "--size=3", "=", ""};
    // A fixed seed gives the same sequence of rounds on each run, so a failure can be repeated.
    std::mt19937 random(5);
    for (int round = 0; round < 20000; ++round) {
        // From 0 to 6 words, so the empty command line is drawn too.
        std::vector<std::string> args(random() % 7);
        for (std::string& word : args) word = vocabulary[random() % vocabulary.size()];
        const bool valueAfterEquals = random() % 2 == 0;
        std::vector<CommandLineItem> items;
        CommandLineFault fault;
        if (!splitCommandLine(args, kOptions, valueAfterEquals, &items, &fault)) {
            EXPECT_TRUE(items.empty());
            continue;
        }
        // The index where the next item must start. Each item moves it on by the words it covers,
        // so a gap or an overlap fails the comparison with item.at.
        std::size_t next = 0;
        for (const CommandLineItem& item : items) {
            ASSERT_EQ(item.at, next);
            if (item.option.empty()) {
                ASSERT_EQ(item.values.size(), 1u);
                EXPECT_EQ(args[item.at], item.values.front());
                ++next;
            } else {
                // The first word differs from the option name only when it carries the value
                // itself, as in "--size=3".
                const bool adjacent = args[item.at] != item.option;
                EXPECT_EQ(args[item.at].substr(0, item.option.size()), item.option);
                // "--files a b" covers 1 + 2 = 3 words; "--size=3" covers 1 + 1 - 1 = 1, since its
                // value is not a word of its own.
                next += 1 + item.values.size() - (adjacent ? 1 : 0);
            }
        }
        // Words left over at the end would mean the split lost them without a refusal.
        EXPECT_EQ(next, args.size());
    }
}

}  // namespace
}  // namespace vkutils
