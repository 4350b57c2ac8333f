// The fields of the menu's and the record screen's trace lines that more
// than one place writes: what the player asked for on the menu ("menu" lines
// with their "action"), a player's match set-up, and the set-up a match
// starts with ("match_setup"). The lines themselves are written by the
// screens' `trace(kind, fields)`.
#pragma once

#include <json/json.h>

#include <string_view>

struct PlayerDataInfo;

namespace menu {

// {"action": action, ...fields}, the fields of a "menu" line.
Json::Value menuAction(std::string_view action,
                       Json::Value fields = Json::Value(Json::objectValue));
// A player's match set-up as the trace shows it.
Json::Value playerJson(const PlayerDataInfo& player);
// {"mode": mode, "me": ..., "opp": ...}, the fields of a "match_setup" line.
Json::Value matchSetupFields(int mode, const PlayerDataInfo& me, const PlayerDataInfo& opp);

}  // namespace menu
