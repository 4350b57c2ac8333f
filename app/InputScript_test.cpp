/*
 * Checks the parser with short texts and the runner with a recording target and a made-up clock,
 * so no game or window is needed. RecordingTarget notes the input and shot calls it gets as
 * strings in events, while the tests set its scene, lines and shotsWork to play the game's part.
 * run steps the clock and reports how many frames passed, which the tests compare with what the
 * script should take.
 */
#include "app/InputScript.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using janggi::desktop::InputScript;
using janggi::desktop::ScriptRunner;

// Records what the runner does, frame by frame.
class RecordingTarget final : public janggi::desktop::ScriptTarget {
  public:
    void touchDown(float x, float y) override { log("down", x, y); }
    void touchMove(float x, float y) override { log("move", x, y); }
    void touchUp(float x, float y) override { log("up", x, y); }
    void backKey(bool pressed) override { events.push_back(pressed ? "back+" : "back-"); }
    bool screenshot(const std::string& name) override {
        events.push_back("shot " + name);
        return shotsWork;
    }
    std::string runningScene() override { return scene; }
    // Swapping hands each line over once, as the ScriptTarget contract asks; a line returned twice
    // would let an old event satisfy a later wait.
    std::vector<Json::Value> takeTraceLines() override {
        std::vector<Json::Value> out;
        out.swap(lines);
        return out;
    }

    std::vector<std::string> events;
    std::vector<Json::Value> lines;  // what the game "traced" in the last frame
    // Differs from the MenuScene the tests wait for, so an until has to wait until a test changes
    // it.
    std::string scene = "Logo";
    bool shotsWork = true;

  private:
    // Coordinates are cut to whole numbers, which keeps the expected strings short. A position
    // between pixels loses its fraction.
    void log(const char* what, float x, float y) {
        events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(x)) + "," +
                         std::to_string(static_cast<int>(y)));
    }
};

InputScript parsed(const std::string& text) {
    InputScript script;
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns one.
    EXPECT_TRUE(janggi::desktop::parseInputScript(text, "s.txt", &script, &error)) << error;
    return script;
}

// Runs frames of 1/60 s until the runner stops; returns the status and the
// frame count through *frames.
ScriptRunner::Status run(ScriptRunner& runner, int* frames, int limit = 100000) {
    // Adding 1/60 again and again gathers rounding errors as a real frame clock does, which is
    // what the runner's small tolerance is for.
    double t = 0;
    // *frames gets the index of the call that stopped, which is the number of calls before it that
    // returned Running. The limit keeps a script that does not finish from hanging the test.
    for (int f = 0; f < limit; ++f) {
        const auto status = runner.beforeFrame(t);
        if (status != ScriptRunner::Status::Running) {
            *frames = f;
            return status;
        }
        t += 1.0 / 60.0;
    }
    *frames = limit;
    return ScriptRunner::Status::Running;
}

TEST(InputScriptParseTest, BadLinesNameTheFileAndLine) {
    // Several entries sit just past a rule: 721 and 1281 are one pixel outside, and 4000 is above
    // the 3600 s limit. "nan" is read as a number but is not finite. In "match_state state=10" the
    // last word is the pair, so the seconds are missing; "state 10" has no '=', and "=10 10" has
    // an empty field name.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"wait", "s.txt:1:"},
        {"\n\nwait -1", "s.txt:3:"},
        {"tap 10", "s.txt:1:"},
        {"tap 721 10", "s.txt:1:"},
        {"tap 10 1281", "s.txt:1:"},
        {"tap x 10", "s.txt:1:"},
        {"drag 0 0 10 10", "s.txt:1:"},
        {"key home", "s.txt:1:"},
        {"shot ../etc/passwd", "s.txt:1:"},
        {"shot a/b", "s.txt:1:"},
        {"until Menu 5", "s.txt:1:"},
        {"until MenuScene", "s.txt:1:"},
        {"quit now", "s.txt:1:"},
        {"# fine\njump 1 2", "s.txt:2:"},
        {"wait nan", "s.txt:1:"},
        {"until-trace 5", "s.txt:1:"},
        {"until-trace match_state", "s.txt:1:"},
        {"until-trace match_state state=10", "s.txt:1:"},
        {"until-trace match_state state 10", "s.txt:1:"},
        {"until-trace match_state =10 10", "s.txt:1:"},
        {"until-trace a/b 10", "s.txt:1:"},
        {"until-trace move 4000", "s.txt:1:"},
    };
    for (const auto& [text, where] : bad) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(janggi::desktop::parseInputScript(text, "s.txt", &script, &error)) << text;
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix and leaves the wording of the message free.
        EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    }
}

TEST(InputScriptParseTest, CommentsAndBlankLinesAreSkipped) {
    const InputScript script = parsed("# launch\n\n  wait 1.5 # hold\ntap 360 640\nkey back\n");
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[0].seconds, 1.5);
    EXPECT_EQ(script.commands[1].line, 4);
    EXPECT_EQ(script.commands[2].kind, janggi::desktop::ScriptCommand::Kind::KeyBack);
}

TEST(ScriptRunnerTest, WaitsLetGameTimePassAndTapsTakeTwoFrames) {
    RecordingTarget target;
    // The wait ends in call 60 and the press goes out in that same call. Call 61 releases, takes
    // the shot, finds the list used up and returns Quit.
    ScriptRunner runner(parsed("wait 1\ntap 100 200\nshot a\n"), target);
    int frames = 0;
    EXPECT_EQ(run(runner, &frames), ScriptRunner::Status::Quit);
    // 60 frames of waiting, the press, the release with the shot in its frame.
    EXPECT_EQ(frames, 61);
    EXPECT_EQ(target.events, (std::vector<std::string>{"down 100,200", "up 100,200", "shot a"}));
}

TEST(ScriptRunnerTest, DragMovesOverItsTimeThenReleasesAtTheEnd) {
    RecordingTarget target;
    ScriptRunner runner(parsed("drag 0 0 60 120 0.05\n"), target);
    int frames = 0;
    EXPECT_EQ(run(runner, &frames), ScriptRunner::Status::Quit);
    // Rounding of the summed clock can decide whether the end is reached on the third step or one
    // later. The test therefore fixes the first event and the last two, not the number of moves.
    ASSERT_GE(target.events.size(), 4u);
    EXPECT_EQ(target.events.front(), "down 0,0");
    EXPECT_EQ(target.events[target.events.size() - 2], "move 60,120");
    EXPECT_EQ(target.events.back(), "up 60,120");
}

TEST(ScriptRunnerTest, UntilWaitsForTheSceneOrTimesOutWithOneLine) {
    RecordingTarget target;
    ScriptRunner runner(parsed("until MenuScene 2\nkey back\n"), target);
    double t = 0;
    // Thirty frames are half a second, well inside the limit of 2 s, so the runner must still be
    // waiting.
    for (int f = 0; f < 30; ++f, t += 1.0 / 60.0) {
        ASSERT_EQ(runner.beforeFrame(t), ScriptRunner::Status::Running);
    }
    EXPECT_TRUE(target.events.empty());
    target.scene = "MenuScene";
    // The scene is found and the back key pressed in one call. The status is still Running because
    // the release waits for the next call.
    EXPECT_EQ(runner.beforeFrame(t), ScriptRunner::Status::Running);
    EXPECT_EQ(target.events, (std::vector<std::string>{"back+"}));

    RecordingTarget stuck;
    ScriptRunner late(parsed("\nuntil MenuScene 2\n"), stuck);
    int frames = 0;
    EXPECT_EQ(run(late, &frames), ScriptRunner::Status::TimedOut);
    // The limit must be passed, not just met: after 120 steps about 2 s have gone by, and step 121
    // is the first clearly beyond. The margin of 1 allows for rounding.
    EXPECT_NEAR(frames, 121, 1);
    EXPECT_EQ(late.message(), "s.txt:2: until MenuScene: still Logo after 2 s");
}

Json::Value line(const std::string& text) {
    Json::Value value;
    std::istringstream in(text);
    in >> value;
    return value;
}

TEST(InputScriptParseTest, UntilTraceKeepsTheKindTheFieldsAndTheSeconds) {
    const InputScript script = parsed("until-trace match_setup me.host=true mode=0 12.5\n");
    ASSERT_EQ(script.commands.size(), 1u);
    const auto& c = script.commands[0];
    EXPECT_EQ(c.kind, janggi::desktop::ScriptCommand::Kind::UntilTrace);
    EXPECT_EQ(c.name, "match_setup");
    // 12.5 has an exact binary form, so an exact comparison works.
    EXPECT_EQ(c.seconds, 12.5);
    EXPECT_EQ(c.fields, (std::vector<std::pair<std::string, std::string>>{{"me.host", "true"},
                                                                          {"mode", "0"}}));
}

TEST(InputScriptTraceTest, LinesMatchOnKindTextsNumbersTruthAndNestedFields) {
    const Json::Value setup =
        line(R"({"kind":"match_setup","mode":0,"t":3.5,"me":{"host":true,"name":"a b"}})");
    struct Case {
        std::string kind;
        std::vector<std::pair<std::string, std::string>> fields;
        bool matches;
    };
    // "me" names an object, which equals no text; "opp.host" starts at a missing member, and
    // "mode.x" tries to go below a number. The last case has one right and one wrong field and
    // shows that every pair must hold.
    const std::vector<Case> cases = {
        {"match_setup", {}, true},
        {"match_state", {}, false},
        {"match_setup", {{"mode", "0"}}, true},
        {"match_setup", {{"mode", "0.0"}}, true},
        {"match_setup", {{"mode", "1"}}, false},
        {"match_setup", {{"mode", "zero"}}, false},
        {"match_setup", {{"me.host", "true"}}, true},
        {"match_setup", {{"me.host", "1"}}, false},
        {"match_setup", {{"me.name", "a b"}}, true},
        {"match_setup", {{"me.name", "a"}}, false},
        {"match_setup", {{"me", "x"}}, false},
        {"match_setup", {{"opp.host", "true"}}, false},
        {"match_setup", {{"mode.x", "0"}}, false},
        {"match_setup", {{"mode", "0"}, {"me.host", "false"}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(janggi::desktop::traceLineMatches(setup, c.kind, c.fields), c.matches)
            << c.kind << " " << (c.fields.empty() ? "" : c.fields[0].first);
    }
    // The root is an array, so it is turned down before its kind is looked up.
    EXPECT_FALSE(janggi::desktop::traceLineMatches(line("[1]"), "match_setup", {}));
}

TEST(ScriptRunnerTest, UntilTraceWaitsForALineWrittenAfterItStarted) {
    RecordingTarget target;
    ScriptRunner runner(parsed("until-trace match_state state=10 2\nkey back\n"), target);
    double t = 0;
    // A line already waiting when the command starts belongs to what came before.
    target.lines.push_back(line(R"({"kind":"match_state","state":10})"));
    ASSERT_EQ(runner.beforeFrame(t), ScriptRunner::Status::Running);
    t += 1.0 / 60.0;
    // Two near misses: the right kind with another state, then the right state under another kind.
    // Neither may end the wait.
    target.lines.push_back(line(R"({"kind":"match_state","state":2})"));
    target.lines.push_back(line(R"({"kind":"move","state":10})"));
    ASSERT_EQ(runner.beforeFrame(t), ScriptRunner::Status::Running);
    EXPECT_TRUE(target.events.empty());
    t += 1.0 / 60.0;
    target.lines.push_back(line(R"({"kind":"match_state","state":10})"));
    // The match lets key back start in the same call, which is why its press is already in events.
    EXPECT_EQ(runner.beforeFrame(t), ScriptRunner::Status::Running);
    EXPECT_EQ(target.events, (std::vector<std::string>{"back+"}));

    RecordingTarget quiet;
    ScriptRunner late(parsed("wait 1\nuntil-trace popup_open message=roomdisconnected 2\n"), quiet);
    int frames = 0;
    EXPECT_EQ(run(late, &frames), ScriptRunner::Status::TimedOut);
    // The wait ends in call 60 and until-trace starts there. Its 2 s are 120 more steps, and one
    // further step passes the limit: 60 + 120 + 1 = 181.
    EXPECT_NEAR(frames, 181, 1);
    EXPECT_EQ(late.message(),
              "s.txt:2: until-trace popup_open message=roomdisconnected: no such line after 2 s");
}

TEST(ScriptRunnerTest, QuitStopsBeforeTheRestAndAFailedShotFails) {
    RecordingTarget target;
    ScriptRunner runner(parsed("quit\ntap 1 1\n"), target);
    int frames = 0;
    EXPECT_EQ(run(runner, &frames), ScriptRunner::Status::Quit);
    // Quit is met in the very first call, so no frame goes by and the tap behind it is not sent.
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(target.events.empty());

    RecordingTarget broken;
    broken.shotsWork = false;
    ScriptRunner shots(parsed("shot x\n"), broken);
    // A failed shot ends the run at once, without a second try in a later frame.
    EXPECT_EQ(run(shots, &frames), ScriptRunner::Status::Failed);
    EXPECT_EQ(shots.message(), "s.txt:1: could not write the shot x");
}

}  // namespace
