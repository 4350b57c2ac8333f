// The trace: what happened in the game, one JSON object a line, for tests,
// bug reports and players' tools (`janggi --trace FILE`). Every line carries
// the game time in seconds ("t") and a kind ("scene", "popup_open",
// "popup_close", "sound", "save", "input", and what the screens add: match
// states, moves, results), plus the kind's own fields:
//
//   {"kind":"scene","name":"MenuScene","t":3.617}
//
// Lines are flushed as they are written, so a killed game leaves every line
// it wrote. Without an open trace or a listener every call returns at once.
//
// Owner: the process; the desktop program opens it before launch and closes
// it after teardown. Thread: any (one lock); the game time is set by the
// application manager every frame.
#pragma once

#include <json/json.h>

#include <functional>
#include <string>
#include <string_view>

namespace janggi::shell {

// Also hands every line to `listener` (the input script's until-trace), with
// or without an open file; an empty function stops it. The listener runs
// under the trace's lock on the writing thread and must not trace.
void setTraceListener(std::function<void(const Json::Value&)> listener);

// Opens (truncates) the trace file; false, with a log line, when it cannot.
[[nodiscard]] bool openTrace(const std::string& path);
void closeTrace();
bool traceOpen();

// The game time written with every line.
void setTraceTime(double seconds);
double traceTime();

// Writes {"kind": kind, "t": time, ...fields}. `fields` must be an object (or
// null); its members "kind" and "t" are overwritten.
void trace(std::string_view kind, const Json::Value& fields = Json::Value(Json::objectValue));

}  // namespace janggi::shell
