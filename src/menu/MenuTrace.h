// The menu's and the record screen's lines in the game's trace: what the
// player did (menu actions, popups, set-up choices, option and skin changes,
// record list actions, replay steps) and what the screens show after it, so
// tests and bug reports see the road a player took.
#pragma once

#include <json/json.h>

#include <string_view>

struct PlayerDataInfo;

namespace menu {

// {"kind": kind, ...fields} at the current game time.
void trace(std::string_view kind, Json::Value fields = Json::Value(Json::objectValue));
// {"kind":"menu","action":action, ...fields}
void traceAction(std::string_view action, Json::Value fields = Json::Value(Json::objectValue));
// A player's match set-up as the trace shows it.
Json::Value playerJson(const PlayerDataInfo& player);

}  // namespace menu
