// The input script of the desktop game: one command a line, so tests, bug
// reports and players' tools can drive the real game.
//
//   wait S                 let S seconds of game time pass
//   tap X Y                press and release there
//   drag X1 Y1 X2 Y2 S     press, move over S seconds, release
//   key back               the back key
//   shot NAME              write the current frame to SHOTS/NAME.png
//   until SCENE S          wait until SCENE runs, at most S seconds of game time
//   until-trace KIND [FIELD=VALUE ...] S
//                          wait until the game writes a trace line of that kind
//                          whose fields hold those values, at most S seconds
//   quit                   close the game (the full teardown)
//
// "#" starts a comment. Coordinates are design pixels with the origin at the
// top left of the 720 x 1280 design area. The script ends with quit implied.
//
// `ScriptRunner` plays a parsed script against a `ScriptTarget` (the real
// game, or a test's recording target), one step before every frame.
// Main thread.
#pragma once

#include <json/json.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace janggi::desktop {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Drag, KeyBack, Shot, Until, UntilTrace, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // design pixels, y down
    double seconds = 0;
    std::string name;  // shot file name, scene name or trace kind
    // until-trace: FIELD=VALUE pairs; a FIELD may name a member of an object
    // member with a dot ("me.host").
    std::vector<std::pair<std::string, std::string>> fields;
};

struct InputScript {
    std::string file;
    std::vector<ScriptCommand> commands;
};

// The scene names `until` accepts.
bool isKnownSceneName(std::string_view name);

// Whether a trace line is of that kind and its fields hold those values: a
// text field equals VALUE, a number equals VALUE read as a number, a truth
// value is "true" or "false".
bool traceLineMatches(const Json::Value& line, const std::string& kind,
                      const std::vector<std::pair<std::string, std::string>>& fields);

// Parses script text; false with "FILE:LINE: message" in *error.
[[nodiscard]] bool parseInputScript(std::string_view text, const std::string& file,
                                    InputScript* script, std::string* error);

// What the runner drives. Points are design pixels with y down.
class ScriptTarget {
  public:
    virtual ~ScriptTarget() = default;
    virtual void touchDown(float x, float y) = 0;
    virtual void touchMove(float x, float y) = 0;
    virtual void touchUp(float x, float y) = 0;
    virtual void backKey(bool pressed) = 0;
    // Writes the last drawn frame; false when it could not.
    virtual bool screenshot(const std::string& name) = 0;
    virtual std::string runningScene() = 0;
    // The trace lines the game wrote since the last call, oldest first.
    virtual std::vector<Json::Value> takeTraceLines() = 0;
};

class ScriptRunner {
  public:
    enum class Status { Running, Quit, Failed, TimedOut };

    ScriptRunner(InputScript script, ScriptTarget& target);

    // Called before each frame with the game time at its start. Performs what
    // is due and says whether to go on.
    Status beforeFrame(double gameTime);
    // The one line that explains a Failed or TimedOut status.
    const std::string& message() const { return m_message; }

  private:
    std::string where(const ScriptCommand& command) const;

    InputScript m_script;
    ScriptTarget& m_target;
    std::size_t m_next = 0;
    // The command in progress and when it started (-1: not started).
    double m_started = -1;
    int m_phase = 0;
    std::string m_message;
};

}  // namespace janggi::desktop
