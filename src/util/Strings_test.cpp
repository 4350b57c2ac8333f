/*
 * Checks the text helpers mostly through tables of inputs and expected results, with the inputs
 * printed when a table row fails. The rows favour the edges: empty text, empty search strings, and
 * delimiters at both ends.
 */
#include "util/Strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Strings, IequalsIgnoresAsciiCaseOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } const cases[] = {
        {"local", "LOCAL", true}, {"Local", "local", true}, {"loc", "local", false},
        {"local", "loc", false},  {"", "", true},           {"a1_Z", "A1_z", true},
        {"a", "b", false},        {"[", "{", false},  // differ by 0x20 but are not letters
    };
    for (const Case& c : cases) EXPECT_EQ(vkutils::iequals(c.a, c.b), c.equal) << c.a << "/" << c.b;
}

TEST(Strings, ReplaceStringTable) {
    struct Case {
        std::string text, find, replacement, expected;
    } const cases[] = {
        {"one|two|three", "|", "\n", "one\ntwo\nthree"},
        {"||", "|", "\n", "\n\n"},
        {"nothing here", "|", "\n", "nothing here"},
        {"abb", "ab", "a", "a"},       // the replacement forms find with what follows
        {"aaa", "a", "aa", "aaaaaa"},  // the replacement holds find: still ends
        {"text", "", "x", "text"},     // empty find changes nothing
        {"", "|", "x", ""},
    };
    for (const Case& c : cases) {
        // The call edits in place and the table is const, so each row works on a copy.
        std::string text = c.text;
        vkutils::ReplaceString(text, c.find, c.replacement);
        EXPECT_EQ(text, c.expected) << "'" << c.text << "' find '" << c.find << "'";
    }
}

TEST(Strings, ReplacingBarsGivesThreeLines) {
    std::string text = "first|second|third";
    vkutils::ReplaceString(text, "|", "\n");
    // split() drops empty tokens, so this counts the lines that hold text.
    EXPECT_EQ(vkutils::split(text, "\n").size(), 3u);
}

TEST(Strings, CaseChangeInPlace) {
    // An array, not a pointer to the literal, because the call writes into it. The dash, space,
    // digit and exclamation mark must survive both changes.
    char text[] = "Ninefold-Board 9!";
    EXPECT_EQ(vkutils::xstrlor(text), 17u);
    EXPECT_STREQ(text, "ninefold-board 9!");
    EXPECT_EQ(vkutils::xstrupr(text), 17u);
    EXPECT_STREQ(text, "NINEFOLD-BOARD 9!");
    EXPECT_EQ(vkutils::xstrlor(nullptr), 0u);
    char empty[] = "";
    EXPECT_EQ(vkutils::xstrupr(empty), 0u);
}

TEST(Strings, SplitTable) {
    using Tokens = std::vector<std::string>;
    struct Case {
        std::string text, delimiters;
        Tokens expected;
    } const cases[] = {
        {",a,,b,", ",", {"a", "b"}},
        {"a b\tc", " \t", {"a", "b", "c"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"single", ",", {"single"}},
        {"a,b", "", {"a,b"}},
        {"key=value;k2=v2", "=;", {"key", "value", "k2", "v2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vkutils::split(c.text, c.delimiters), c.expected) << "'" << c.text << "'";
    }
}

}  // namespace
