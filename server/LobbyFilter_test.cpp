/*
 * Checks the lobby filter through its public calls, parse() and matches(). Tables pair filter
 * texts with a C0 value and the expected result, or list texts that must be refused with a reason.
 * Further tests pin the limits on nesting and length at their exact edges, and a seeded random run
 * feeds in mixtures of valid pieces and noise.
 */
#include "server/LobbyFilter.h"

#include <gtest/gtest.h>

#include <random>

namespace janggi::server {
namespace {

// Only C0 is set; C1 to C9 stay absent, which the test of absent properties depends on.
LobbyValues grade(std::int64_t c0) {
    LobbyValues v;
    v[0] = c0;
    return v;
}

struct MatchCase {
    const char* filter;
    std::int64_t c0;
    bool matches;
};

// The two rows with OR and AND show the precedence at C0 = 1. Without parentheses the text reads
// as `C0 = 1 OR (C0 = 2 AND C0 = 3)` and is true; with them, `C0 = 3` must hold as well and the
// result is false. The row with -9223372036854775808 shows that the smallest 64-bit value can be
// written.
TEST(LobbyFilter, EvaluatesTheGrammar) {
    const MatchCase cases[] = {
        {"C0 == 3 ", 3, true},
        {"C0 == 3 ", 4, false},
        {"C0 >= 2  AND C0 <= 4 ", 2, true},
        {"C0 >= 2  AND C0 <= 4 ", 4, true},
        {"C0 >= 2  AND C0 <= 4 ", 5, false},
        {"C0 >= 0  AND C0 <= 2 ", 0, true},
        {"c0 = 3", 3, true},
        {"C0 != 3", 3, false},
        {"C0 <> 3", 4, true},
        {"C0 < 3 OR C0 > 10", 11, true},
        {"C0 < 3 OR C0 > 10", 5, false},
        {"NOT C0 = 5", 5, false},
        {"not (C0 = 1 or C0 = 2) and C0 < 4", 3, true},
        {"C0 = 1 OR C0 = 2 AND C0 = 3", 1, true},  // AND binds tighter
        {"(C0 = 1 OR C0 = 2) AND C0 = 3", 1, false},
        {"3 = C0", 3, true},
        {"C0 > -1", 0, true},
        {"1 = 1", 9, true},
        {"C0 = -9223372036854775808", 0, false},
        {"", 7, true},
        {"   ", 7, true},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto f = LobbyFilter::parse(c.filter, &error);
        // ASSERT and not EXPECT: the next line dereferences the filter, so the test has to stop if
        // there is none.
        ASSERT_TRUE(f.has_value()) << c.filter << ": " << error;
        EXPECT_EQ(f->matches(grade(c.c0)), c.matches) << c.filter << " with C0=" << c.c0;
    }
}

// For a present C1 one of the two comparisons must hold, whatever its value. The filter can
// therefore only fail if absence makes both of them false.
TEST(LobbyFilter, AnAbsentPropertyNeverCompares) {
    const auto f = LobbyFilter::parse("C1 = 0 OR C1 <> 0");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->matches(grade(0)));
    LobbyValues v;
    v[1] = 0;
    EXPECT_TRUE(f->matches(v));
}

// Anything beyond the grammar, SQL included, is refused rather than passed on.
TEST(LobbyFilter, RefusesEverythingOutsideTheGrammar) {
    // The texts fail at different stages. `C0 == 3; DROP TABLE rooms` stops in the lexer at the
    // semicolon, offset 7, while `C0 = 1 AND` splits into valid tokens and fails in the parser,
    // which finds the end where an operand should be.
    const char* refused[] = {
        "C0 == 3; DROP TABLE rooms",
        "C0 = 1 OR 1=1 --",
        "' OR ''='",
        "C0 = '3'",
        "C0 LIKE 3",
        "C0 IN (1,2)",
        "C10 = 1",
        "name = 1",
        "C0 = 1 /* x */",
        "C0 = 99999999999999999999",
        "C0 = 1 AND",
        "AND C0 = 1",
        "(C0 = 1",
        "C0 = 1)",
        "C0 =",
        "C0",
        "C0 = C1 = C2",
        "C0 ! 1",
        "C0 = 3x",
        "C0 = 1 UNION SELECT 1",
    };
    for (const char* text : refused) {
        std::string error;
        EXPECT_FALSE(LobbyFilter::parse(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // The explicit length of 7 takes in the NUL byte, which a plain C string would drop. The lexer
    // must refuse it and not treat it as the end of the text.
    EXPECT_FALSE(LobbyFilter::parse(std::string_view("C0 = 1\0", 7)));
}

// Each edge is tested from both sides, 32 accepted and 33 refused. In the mixed rows the outer
// parenthesis counts as one, so 31 more inside it reach the limit; the AND and OR around them add
// nothing.
TEST(LobbyFilter, NestsThirtyTwoDeepAndNoDeeper) {
    const auto parens = [](int n) {
        return std::string(static_cast<std::size_t>(n), '(') + "C0 = 1" +
               std::string(static_cast<std::size_t>(n), ')');
    };
    const auto nots = [](int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += "NOT ";
        return t + "C0 = 1";
    };
    // Parentheses and NOTs count alike, inside AND and OR too.
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {parens(32), true},
        {parens(33), false},
        {nots(32), true},
        {nots(33), false},
        {"(" + nots(31) + ")", true},
        {"(" + nots(32) + ")", false},
        {"C0 = 2 OR (C0 = 1 AND " + parens(31) + ")", true},
        {"C0 = 2 OR (C0 = 1 AND " + parens(32) + ")", false},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(LobbyFilter::parse(c.text, &error).has_value(), c.accepted) << c.text;
        if (!c.accepted) {
            // Makes sure that the nesting limit caused the refusal and not some other rule.
            EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
        }
    }
    // The nesting is evaluated, not just parsed.
    LobbyValues values;
    values[0] = 1;
    EXPECT_TRUE(LobbyFilter::parse(parens(32))->matches(values));
    // 31 is odd, so the NOTs turn the true `C0 = 1` into false. A parser that dropped or doubled
    // one of them would give true.
    EXPECT_FALSE(LobbyFilter::parse(nots(31))->matches(values));
}

// The chain starts at 6 characters and grows by 10 until it has at least 500, so it ends at 506,
// within the limit of 512. The second text is 513 blanks: blank text is accepted when short, so
// only its length can refuse it.
TEST(LobbyFilter, BoundsLength) {
    std::string longChain = "C0 = 1";
    while (longChain.size() < LobbyFilter::kMaxLength - 12) longChain += " OR C0 = 1";
    EXPECT_TRUE(LobbyFilter::parse(longChain));
    EXPECT_FALSE(LobbyFilter::parse(std::string(LobbyFilter::kMaxLength + 1, ' ')));
}

// Seeded random texts built from the grammar's own pieces and from noise: the
// parser must answer (accept or refuse with a reason) and never crash.
TEST(LobbyFilterFuzz, RandomTextsNeverCrash) {
    const char* pieces[] = {"C0",  "C9",
                            "c3",  "C",
                            "0",   "17",
                            "-",   "-5",
                            "=",   "==",
                            "!=",  "<>",
                            "<",   ">=",
                            "AND", "OR",
                            "NOT", "(",
                            ")",   " ",
                            "'",   ";",
                            "--",  "x",
                            "\t",  "999999999999999999999"};
    // The fixed seed gives the same texts on every run, so a failure can be reproduced.
    std::mt19937 rng(7);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int n = static_cast<int>(rng() % 24);
        for (int i = 0; i < n; ++i) {
            // About one piece in ten is a raw byte of any value, including NUL and values above
            // 127, which reach the lexer's character tests.
            if (rng() % 10 == 0) {
                text += static_cast<char>(rng() % 256);
            } else {
                text += pieces[rng() % std::size(pieces)];
                // Without the space neighbours may fuse, as `C0` and `17` into the unknown word
                // `C017`.
                if (rng() % 2 == 0) text += ' ';
            }
        }
        std::string error;
        const auto f = LobbyFilter::parse(text, &error);
        if (f) {
            ++accepted;
            LobbyValues v;
            for (std::size_t s = 0; s < v.size(); ++s) {
                // Leaves about half of the slots absent, so that evaluation meets missing values
                // too.
                if (rng() % 2 == 0) v[s] = static_cast<std::int64_t>(rng() % 20);
            }
            (void)f->matches(v);
        } else {
            EXPECT_FALSE(error.empty()) << text;
        }
    }
    // Guards the test itself: if nothing were accepted, matches() would not have run at all.
    EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace janggi::server
