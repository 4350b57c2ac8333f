/*
 * Runs one table of texts through parseRecordText and checks the three things a caller sees: the
 * result, the parsed object and the count of ignored bytes. The refused rows include a wrong
 * start, an object that never closes and one that closes but is not valid JSON.
 */
#include "persistence/RecordText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RecordText, TheLeadingObjectIsReadAndWhatFollowsCounted) {
    // The "too deep" row is well-formed JSON, so its nesting alone gets it refused.
    struct Case {
        const char* why;
        std::string text;
        bool read;
        std::size_t ignored;
    } const cases[] = {
        {"plain", R"({"a":1})", true, 0},
        {"white space around", " \n{\"a\":1}\r\n\t ", true, 0},
        {"a second object", R"({"a":1}{"a":2})", true, 7},
        {"a stray bracket", R"({"a":1}})", true, 1},
        {"brackets inside strings", R"({"a":"}{]\"["} x)", true, 1},
        {"nested", R"({"a":[{"b":{}}]}zz)", true, 2},
        {"empty", "", false, 0},
        {"an array", "[1]", false, 0},
        {"text first", R"(x{"a":1})", false, 0},
        {"never closes", R"({"a":[1,2)", false, 0},
        {"not valid inside", R"({"a" 1})", false, 0},
        {"a comment inside", R"({"a":1 /* } */})", false, 0},
        {"too deep", "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}", false, 0},
    };
    for (const Case& c : cases) {
        Json::Value out;
        std::size_t ignored = 99;
        EXPECT_EQ(parseRecordText(c.text, &out, &ignored), c.read) << c.why;
        if (c.read) {
            EXPECT_EQ(ignored, c.ignored) << c.why;
            EXPECT_TRUE(out.isObject()) << c.why;
            EXPECT_TRUE(out.isMember("a")) << c.why;
        } else {
            // Still null, so a refused text has written nothing to out.
            EXPECT_TRUE(out.isNull()) << c.why;
        }
    }
}

}  // namespace
