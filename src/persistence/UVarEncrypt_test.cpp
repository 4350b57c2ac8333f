/*
 * Checks storing, replacing and reading of values, and when a getter answers with the fallback and
 * when with 0. Integers are also compared as raw text, because other code may read the same entry
 * as a string.
 */
#include "persistence/UVarEncrypt.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

TEST(UVarEncrypt, StoresAndReplacesValues) {
    UVarEncrypt vars;
    vars.SetVarString("SVDT_SVNAME", "player");
    EXPECT_EQ(vars.GetVarString("SVDT_SVNAME"), "player");
    vars.SetVarString("SVDT_SVNAME", "other");
    EXPECT_EQ(vars.GetVar("SVDT_SVNAME"), "other");
    // Replacing must reuse the entry, not add a second one.
    EXPECT_EQ(vars.size(), 1u);
    // The zero in the middle shows that the length decides where a value ends, not a terminator.
    const char bytes[] = {'a', '\0', 'b'};
    vars.SetVar("BIN", bytes, 3);
    EXPECT_EQ(vars.GetVar("BIN"), std::string(bytes, 3));
}

TEST(UVarEncrypt, AbsentAndEmptyValuesAndDefaults) {
    UVarEncrypt vars;
    EXPECT_EQ(vars.GetVar("missing"), "");
    EXPECT_EQ(vars.GetVarString("missing", "local"), "local");
    vars.SetVarString("empty", "");
    EXPECT_EQ(vars.GetVarString("empty", "local"), "local");
    EXPECT_EQ(vars.GetVarInt32("missing"), 0);
    EXPECT_EQ(vars.GetVarInt32("missing", 7), 7);
    // A stored empty text takes the fallback just like a missing name.
    EXPECT_EQ(vars.GetVarInt32("empty", 7), 7);
    EXPECT_EQ(vars.GetVarInt64("missing", -9), -9);
}

TEST(UVarEncrypt, IntegersAreDecimalText) {
    UVarEncrypt vars;
    // The two ends of the range also exercise the longest text that the setter has to format.
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    for (int v : ints) {
        vars.SetVarInt32("i", v);
        EXPECT_EQ(vars.GetVarInt32("i"), v);
        EXPECT_EQ(vars.GetVar("i"), std::to_string(v));
    }
    const std::int64_t longs[] = {0, 1700000000123LL, INT64_MAX, INT64_MIN};
    for (std::int64_t v : longs) {
        vars.SetVarInt64("l", v);
        EXPECT_EQ(vars.GetVarInt64("l"), v);
    }
}

TEST(UVarEncrypt, TextThatIsNotAWholeNumberReadsAsZero) {
    UVarEncrypt vars;
    const char* texts[] = {"abc", "12abc", "99999999999", " 5", "1.5"};
    for (const char* text : texts) {
        vars.SetVarString("i", text);
        // The fallback 7 must not appear, since the variable exists and is not empty.
        // "99999999999" is too large for 32 bits, and " 5" fails on its leading space.
        EXPECT_EQ(vars.GetVarInt32("i", 7), 0) << text;
    }
    // Twenty nines exceed the largest 64-bit value, about 9.2e18.
    vars.SetVarString("l", "99999999999999999999");
    EXPECT_EQ(vars.GetVarInt64("l"), 0);
}

}  // namespace
