/*
 * Passes the menu's trace lines on to the shell's trace. traceAction fixes the kind to "menu", and
 * playerJson packs a player's set-up into an object that can travel as a field.
 */
#include "menu/MenuTrace.h"

#include <string>

#include "match/PlayerDataInfo.h"
#include "shell/Trace.h"

namespace menu {

void trace(std::string_view kind, Json::Value fields) { janggi::shell::trace(kind, fields); }

// A field already called "action" is overwritten; fields is a copy, so the caller's object stays
// as it was.
void traceAction(std::string_view action, Json::Value fields) {
    fields["action"] = std::string(action);
    janggi::shell::trace("menu", fields);
}

Json::Value playerJson(const PlayerDataInfo& p) {
    Json::Value v(Json::objectValue);
    v["name"] = p.name;
    v["level"] = p.level;
    v["team"] = p.team;
    v["arrangement"] = p.arrangement;
    v["computer"] = p.computer;
    v["aiLevel"] = p.aiLevel;
    v["handicap"] = p.handicap;
    v["ready"] = p.ready;
    v["host"] = p.host;
    v["country"] = p.country;
    return v;
}

}  // namespace menu
