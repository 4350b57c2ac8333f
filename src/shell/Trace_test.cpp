/*
 * Drives the trace functions from outside: events are traced, then read back from the file as one
 * JSON object per line or collected through a listener. The open file, the trace time and the
 * listener belong to janggi::shell and not to the fixture, so they can outlast a test. The
 * teardown therefore closes the file and sets the time back to zero, while the test that sets a
 * listener takes it off itself.
 */
#include "shell/Trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class TraceTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Closed first, so nothing still writes to the file when it is removed. Removing a path
        // that was never created only returns false, so a test without a file ends here too.
        janggi::shell::closeTrace();
        janggi::shell::setTraceTime(0.0);
        std::filesystem::remove(path_);
    }
    // A line that fails to parse fails the test but still adds an entry, so the size is the number
    // of lines and the indexes stay in step with the file.
    std::vector<Json::Value> lines() const {
        std::ifstream in(path_);
        std::vector<Json::Value> out;
        std::string line;
        while (std::getline(in, line)) {
            Json::Value value;
            Json::Reader reader;
            EXPECT_TRUE(reader.parse(line, value)) << line;
            out.push_back(value);
        }
        return out;
    }
    // The process id keeps test programs running side by side out of each other's file.
    std::string path_ = (std::filesystem::temp_directory_path() /
                         ("trace-" + std::to_string(::getpid()) + ".jsonl"))
                            .string();
};

TEST_F(TraceTest, EachEventIsOneFlushedLineWithKindTimeAndFields) {
    ASSERT_TRUE(janggi::shell::openTrace(path_));
    janggi::shell::setTraceTime(3.6171);
    Json::Value fields(Json::objectValue);
    fields["name"] = "MenuScene";
    // A field called "kind" must not replace the event's own: the line is expected to say "scene".
    fields["kind"] = "ignored";
    janggi::shell::trace("scene", fields);
    janggi::shell::setTraceTime(4.0);
    Json::Value text(Json::objectValue);
    text["message"] = "서버|오류";  // Korean stays readable, "|" stays as it is
    janggi::shell::trace("popup_open", text);
    janggi::shell::trace("sound");

    // Read while still open: every line is already on disk.
    const auto got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]["kind"].asString(), "scene");
    EXPECT_EQ(got[0]["name"].asString(), "MenuScene");
    // 3.6171 went in, so the time is written with three decimals.
    EXPECT_DOUBLE_EQ(got[0]["t"].asDouble(), 3.617);
    EXPECT_EQ(got[1]["message"].asString(), "서버|오류");
    EXPECT_DOUBLE_EQ(got[1]["t"].asDouble(), 4.0);
    EXPECT_EQ(got[2]["kind"].asString(), "sound");
    std::ifstream raw(path_);
    std::string first;
    std::getline(raw, first);
    EXPECT_NE(first.find("MenuScene"), std::string::npos);
    EXPECT_EQ(first.find('\n'), std::string::npos);
}

TEST_F(TraceTest, WithoutAnOpenTraceNothingIsWritten) {
    EXPECT_FALSE(janggi::shell::traceOpen());
    janggi::shell::trace("scene");
    EXPECT_FALSE(std::filesystem::exists(path_));
    // The folder does not exist, and a failed open must leave the trace closed.
    EXPECT_FALSE(janggi::shell::openTrace("/nonexistent-folder/x/trace.jsonl"));
    EXPECT_FALSE(janggi::shell::traceOpen());
}

TEST_F(TraceTest, AListenerHearsEveryLineWithOrWithoutAFile) {
    std::vector<Json::Value> heard;
    // The lambda holds the local vector by reference, so it must be taken off before the test
    // returns.
    janggi::shell::setTraceListener([&](const Json::Value& line) { heard.push_back(line); });
    janggi::shell::setTraceTime(2.5);
    Json::Value fields(Json::objectValue);
    fields["state"] = 10;
    janggi::shell::trace("match_state", fields);
    ASSERT_TRUE(janggi::shell::openTrace(path_));
    janggi::shell::trace("sound");
    // The file stays open: "scene" reaches only the file, just as "match_state" reached only the
    // listener.
    janggi::shell::setTraceListener({});
    janggi::shell::trace("scene");

    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0]["kind"].asString(), "match_state");
    EXPECT_EQ(heard[0]["state"].asInt(), 10);
    EXPECT_DOUBLE_EQ(heard[0]["t"].asDouble(), 2.5);
    EXPECT_EQ(heard[1]["kind"].asString(), "sound");
    // The file has what was traced while it was open, listener or not.
    const auto got = lines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1]["kind"].asString(), "scene");
}

}  // namespace
