// How the play screen and its units write a trace line: its kind and fields,
// `trace(kind, fields)`, as every screen does.
#pragma once

#include <json/json.h>

#include <functional>
#include <string>

namespace play {

using PlayTrace = std::function<void(const std::string& kind, const Json::Value& fields)>;

}  // namespace play
