/*
 * Checks the plist reader on each element kind it accepts, on malformed input and on deep nesting,
 * then sends a dictionary through the writer and back.
 */
#include "engine2d/base/Plist.h"

#include <gtest/gtest.h>

namespace e2d {
namespace {

TEST(Plist, ReadsEveryElementKind) {
    const char* text = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>name</key><string>BTN_CLICK.wav</string>
  <key>count</key><integer>-12</integer>
  <key>ratio</key><real>0.5</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>list</key><array><string>a</string><integer>2</integer></array>
  <key>empty</key><string></string>
</dict></plist>)";
    const ValueMap map = parsePlistDictionary(text, "test");
    ASSERT_EQ(map.size(), 7u);
    EXPECT_EQ(map.at("name").asString(), "BTN_CLICK.wav");
    EXPECT_EQ(map.at("count").asInt(), -12);
    EXPECT_DOUBLE_EQ(map.at("ratio").asDouble(), 0.5);
    EXPECT_TRUE(map.at("on").asBool());
    // The argument is the opposite of the expected value, so falling back to it would fail the
    // test.
    EXPECT_FALSE(map.at("off").asBool(true));
    ASSERT_EQ(map.at("list").asVector().size(), 2u);
    EXPECT_EQ(map.at("list").asVector()[1].asInt(), 2);
    EXPECT_EQ(map.at("empty").asString(), "");
}

TEST(Plist, RefusesMalformedDocuments) {
    // In order: empty text, no XML, a key without a value, a string in a key's place, a wrong
    // root, an unknown element and unclosed tags.
    const char* cases[] = {
        "",
        "not xml",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>a</string><string>b</string></dict></plist>",
        "<other><dict/></other>",
        "<plist><dict><key>a</key><blob/></dict></plist>",
        "<plist><dict><key>a</key><string>b</string>",
    };
    for (const char* text : cases) EXPECT_TRUE(parsePlistDictionary(text, "test").empty()) << text;
}

TEST(Plist, RefusesDeepNesting) {
    std::string text = "<plist>";
    for (int i = 0; i < 200; ++i) text += "<array>";
    for (int i = 0; i < 200; ++i) text += "</array>";
    text += "</plist>";
    // 200 levels exceed the limit of 64. parsePlist is called directly because
    // parsePlistDictionary would return an empty map for an array root anyway.
    EXPECT_FALSE(parsePlist(text, "test").has_value());
}

TEST(Plist, WriteThenReadGivesTheSameDictionary) {
    ValueMap map;
    // The characters < and & must be escaped by the writer to survive the trip.
    map["text"] = Value("a < b & c");
    map["n"] = Value(42);
    map["flag"] = Value(true);
    map["list"] = Value(ValueVector{Value(1.25), Value("x")});
    const ValueMap back = parsePlistDictionary(writePlist(Value(map)), "test");
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back.at("text").asString(), "a < b & c");
    EXPECT_EQ(back.at("n").asInt(), 42);
    EXPECT_TRUE(back.at("flag").asBool());
    EXPECT_DOUBLE_EQ(back.at("list").asVector()[0].asDouble(), 1.25);
}

}  // namespace
}  // namespace e2d
