/*
 * Checks the JSON writers and the guarded reader against two kinds of reference: jsoncpp's own
 * output, byte for byte, and expected texts or values written out by hand. Where both forms can
 * express a document, it is built once as a Json::Value and once from ordered objects and arrays,
 * and the two texts are compared. The parsing test also confirms that a refused text leaves the
 * output alone, and the reader test takes typed members from one parsed object. Each test builds
 * its own data, so they can run in any order.
 */
#include "base/JsonText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The reference for the styled layout. jsoncpp marks StyledWriter as deprecated, so the warning is
// silenced around these lines only and stays on for the rest of the tests.
std::string jsoncppStyled(const Json::Value& value) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::StyledWriter writer;
    return writer.write(value);
#pragma GCC diagnostic pop
}

// One line as the trace has always written it: jsoncpp's stream writer with
// no indentation, UTF-8 kept, three decimals.
TEST(JsonText, CompactLinesAreTheTracesForm) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    // With "decimal", precision counts digits after the point, so 12.34567 becomes 12.346;
    // jsoncpp's default counts significant digits and would give 12.3.
    builder["precision"] = 3;
    builder["precisionType"] = "decimal";
    Json::Value nested(Json::objectValue);
    nested["b"] = Json::Value(Json::arrayValue);
    nested["b"].append(1);
    nested["b"].append("two");
    nested["a"] = Json::Value(Json::objectValue);
    // Edge values for the writer: -1e-4 rounds to zero at three decimals, and the integer is
    // -(2^53 + 1), which a double cannot hold, so a detour through double would change its last
    // digit. The explicit length 10 keeps the bytes after the NUL, where a plain literal would
    // end.
    const Json::Value values[] = {
        Json::Value(),
        Json::Value(12.34567),
        Json::Value(0.1),
        Json::Value(2.0),
        Json::Value(-1e-4),
        Json::Value(Json::Int64{-9007199254740993LL}),
        Json::Value("quote \" slash \\ tab \t korean \xea\xb0\x80 emoji \xF0\x9F\x98\x80"),
        Json::Value(std::string("nul\0inside", 10)),
        nested,
    };
    for (const Json::Value& value : values) {
        EXPECT_EQ(compactJson(value), Json::writeString(builder, value));
    }
    // A fixed text besides the comparison: "b" was set first, yet "a" comes first because
    // Json::Value sorts its members.
    EXPECT_EQ(compactJson(nested), R"({"a":{},"b":[1,"two"]})");
    Json::Value line(Json::objectValue);
    line["t"] = 1.23456;
    line["name"] = "\xea\xb0\x80";
    EXPECT_EQ(compactJson(line), "{\"name\":\"\xea\xb0\x80\",\"t\":1.235}");
}

// The same document twice, members already in sorted order, so jsoncpp's own
// styled writer and ours must agree byte for byte.
TEST(JsonText, LayoutMatchesJsoncppsStyledWriter) {
    // The names start with rising letters so that the order of the set calls below equals
    // jsoncpp's sorted order; a new member must keep to this or the texts differ.
    Json::Value expected(Json::objectValue);
    expected["a_name"] = "quote \" slash \\ tab \t korean \xea\xb0\x80";
    expected["b_flag"] = true;
    expected["c_big"] = Json::Int64{-9007199254740993LL};
    expected["d_float"] = 2.5;
    expected["e_empty"] = Json::Value(Json::arrayValue);
    Json::Value entry(Json::objectValue);
    entry["m"] = 0;
    entry["s"] = 1;
    entry["v"] = 3;
    // append stores a copy, so changing "s" afterwards gives a second, distinct element and leaves
    // the first at 1.
    expected["f_list"].append(entry);
    entry["s"] = 2;
    expected["f_list"].append(entry);
    expected["g_scalars"].append(1);
    expected["g_scalars"].append(2);
    expected["h_object"]["inner"] = "x";
    expected["i_emptyobj"] = Json::Value(Json::objectValue);
    expected["j_null"] = Json::Value();

    JsonObject ours;
    ours.set("a_name", "quote \" slash \\ tab \t korean \xea\xb0\x80")
        .set("b_flag", true)
        .set("c_big", Json::Int64{-9007199254740993LL})
        .set("d_float", 2.5)
        .set("e_empty", JsonArray())
        .set("f_list", JsonArray()
                           .add(JsonObject().set("m", 0).set("s", 1).set("v", 3))
                           .add(JsonObject().set("m", 0).set("s", 2).set("v", 3)))
        .set("g_scalars", JsonArray().add(1).add(2))
        .set("h_object", JsonObject().set("inner", "x"))
        .set("i_emptyobj", JsonObject())
        .set("j_null", Json::Value());
    EXPECT_EQ(ours.toStyledString(), jsoncppStyled(expected));
}

// jsoncpp's styled writer keeps a short scalar array, such as the two numbers in g_scalars, on one
// line. Thirty numbers up to 29000 are too wide for that, so this covers the other branch of the
// layout.
TEST(JsonText, LongScalarArraysGoOnePerLine) {
    Json::Value expected(Json::objectValue);
    JsonArray array;
    for (int i = 0; i < 30; ++i) {
        expected["list"].append(i * 1000);
        array.add(i * 1000);
    }
    EXPECT_EQ(JsonObject().set("list", std::move(array)).toStyledString(), jsoncppStyled(expected));
}

// Values as jsoncpp's styled writer lays them out, so texts written by
// styledJson and by the ordered document read the same everywhere.
TEST(JsonText, StyledValuesMatchJsoncpp) {
    Json::Value nested(Json::objectValue);
    // An empty array, a scalar and a non-empty array share one list, because jsoncpp breaks a list
    // over several lines for a non-empty child but not for an empty one.
    nested["list"].append(Json::Value(Json::arrayValue));
    nested["list"].append(1);
    Json::Value inner(Json::arrayValue);
    inner.append("a");
    inner.append(Json::Value(Json::objectValue));
    nested["list"].append(inner);
    nested["obj"]["k"] = -2.25;
    Json::Value top(Json::arrayValue);
    top.append(nested);
    top.append(inner);
    const Json::Value cases[] = {
        nested, top, inner, Json::Value("text"), Json::Value(12), Json::Value(Json::objectValue),
    };
    for (const Json::Value& value : cases) {
        EXPECT_EQ(styledJson(value), jsoncppStyled(value)) << jsoncppStyled(value);
    }
}

// A NUL inside a string is data (a name typed on another device); it must be
// written whole, not cut where a C string would end.
TEST(JsonText, StringsAreWrittenWholeNulBytesIncluded) {
    // Five bytes: a, b, NUL, c, d. Without the length the string would be just "ab" and the test
    // would prove nothing.
    const std::string withNul("ab\0cd", 5);
    const std::string documents[] = {
        JsonObject().set("name", withNul).toStyledString(),
        JsonObject().set(withNul, "v").toStyledString(),
        styledJson([&] {
            Json::Value value(Json::objectValue);
            value["name"] = withNul;
            return value;
        }()),
    };
    // A round trip alone does not show how the NUL was written, so the text is also searched for
    // its escape.
    for (const std::string& text : documents) {
        Json::Value back;
        ASSERT_TRUE(parseJsonText(text, &back)) << text;
        EXPECT_NE(text.find("\\u0000"), std::string::npos) << text;
        // Tells the documents apart: two hold the NUL in the value of "name", the other holds it
        // in the key itself.
        if (back.isMember("name")) {
            EXPECT_EQ(back["name"].asString(), withNul);
        } else {
            EXPECT_EQ(back.getMemberNames(), std::vector<std::string>{withNul});
        }
    }
}

// "z" before "a" is an order no sorted map can produce, so the expected text is spelled out
// instead of taken from jsoncpp.
TEST(JsonText, MembersKeepTheirOrder) {
    const std::string text = JsonObject().set("z", 1).set("a", 2).toStyledString();
    EXPECT_EQ(text, "{\n   \"z\" : 1,\n   \"a\" : 2\n}\n");
}

TEST(JsonText, ParseRejectsWhatIsNotOneJsonValue) {
    // The depth limit is inclusive: kMaxJsonDepth brackets pass and 200 fail. In the block comment
    // case, a count that took the quote for the start of a string would skip all 5000 brackets and
    // report a shallow text.
    struct Case {
        const char* why;
        std::string text;
        bool ok;
    } const cases[] = {
        {"object", "{\"a\":1}", true},
        {"number", "12", true},
        {"empty", "", false},
        {"truncated", "{\"a\":", false},
        {"trailing junk", "{\"a\":1} x", false},
        {"unterminated string", "{\"a\":\"abc", false},
        {"deep nesting", std::string(200, '[') + std::string(200, ']'), false},
        {"just deep enough", std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']'),
         true},
        {"brackets inside strings do not count", "{\"a\":\"" + std::string(100, '[') + "\"}", true},
        {"binary", std::string("\x01\x02\xff\0", 4), false},
        {"block comment hiding a quote from the depth count",
         "/* \" */" + std::string(5000, '[') + std::string(5000, ']'), false},
        {"line comment", "// x\n{\"a\":1}", false},
        {"comment after the value", "{\"a\":1}/* x */", false},
    };
    for (const Case& c : cases) {
        // 7 is a marker that no failing case could produce by accident, so a partial write to the
        // output shows up below.
        Json::Value value(7);
        EXPECT_EQ(parseJsonText(c.text, &value), c.ok) << c.why;
        if (!c.ok) {
            EXPECT_EQ(value, Json::Value(7)) << c.why << ": output changed on failure";
        }
    }
}

TEST(JsonText, ReadersCheckTypesAndRanges) {
    Json::Value root;
    ASSERT_TRUE(parseJsonText(R"({"i":5,"big":5000000000,"neg":-3,"f":2.5,"whole":3.0,
        "huge":1e300,"s":"t","b":true,"arr":[{"x":1}],"mixed":[{"x":1},2],"obj":{}})",
                              &root));
    // The same variable serves successive reads, so their order matters: "whole" stores 3, and the
    // absent member must then leave that 3 in place.
    int i = -1;
    EXPECT_TRUE(readInt32(root, "i", &i));
    EXPECT_EQ(i, 5);
    // 5000000000 is above the 32-bit maximum of 2147483647, yet fits the 64-bit read further down.
    EXPECT_FALSE(readInt32(root, "big", &i));
    EXPECT_FALSE(readInt32(root, "f", &i));
    EXPECT_FALSE(readInt32(root, "s", &i));
    EXPECT_TRUE(readInt32(root, "whole", &i));
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(readInt32(root, "absent", &i));
    EXPECT_EQ(i, 3);
    std::int64_t l = 0;
    EXPECT_TRUE(readInt64(root, "big", &l));
    EXPECT_EQ(l, 5000000000LL);
    // 1e300 is a whole number but far outside the 64-bit range, so the range must be checked as
    // well as the fraction.
    EXPECT_FALSE(readInt64(root, "huge", &l));
    bool b = false;
    EXPECT_TRUE(readBool(root, "b", &b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(readBool(root, "neg", &b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(readBool(root, "s", &b));
    std::string s;
    EXPECT_FALSE(readString(root, "i", &s));
    EXPECT_TRUE(readString(root, "s", &s));
    EXPECT_EQ(s, "t");
    double d = 0;
    EXPECT_TRUE(readNumber(root, "f", &d));
    EXPECT_EQ(d, 2.5);
    EXPECT_FALSE(readNumber(root, "s", &d));
    std::vector<const Json::Value*> list;
    EXPECT_TRUE(readObjectArray(root, "arr", &list));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(readObjectArray(root, "mixed", &list));
    EXPECT_FALSE(readObjectArray(root, "obj", &list));
    // Unlike the scalar readers, an absent member does not keep the old output here: the list that
    // held one element after "arr" must end up empty.
    EXPECT_TRUE(readObjectArray(root, "absent", &list));
    EXPECT_TRUE(list.empty());
    // Readers on a non-object find nothing instead of asserting.
    EXPECT_TRUE(readInt32(Json::Value(5), "i", &i));
    EXPECT_TRUE(readString(Json::Value(Json::arrayValue), "s", &s));
}

}  // namespace
