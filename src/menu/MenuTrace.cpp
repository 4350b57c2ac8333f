/*
 * Builds the JSON objects that trace lines carry, keeping no state between calls; matchSetupFields
 * nests two playerJson results, one for each side of the match.
 */
#include "menu/MenuTrace.h"

#include <string>

#include "match/PlayerDataInfo.h"

namespace menu {

// Fields is taken by value, so the caller's object stays as it was; an "action" key already in it
// is overwritten.
Json::Value menuAction(std::string_view action, Json::Value fields) {
    fields["action"] = std::string(action);
    return fields;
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

Json::Value matchSetupFields(int mode, const PlayerDataInfo& me, const PlayerDataInfo& opp) {
    Json::Value fields(Json::objectValue);
    fields["mode"] = mode;
    fields["me"] = playerJson(me);
    fields["opp"] = playerJson(opp);
    return fields;
}

}  // namespace menu
