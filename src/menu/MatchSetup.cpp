/*
 * Fills the two players' records for a match against the computer or between two people on one
 * device. The open functions reset a set-up's choices, the choose functions each change one
 * choice, and the start functions complete the records and return the game mode. No state is kept
 * here: everything lives in the records passed in, so opening must come before choosing, and
 * choosing before starting.
 */
#include "menu/MatchSetup.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/MasterPlay.h"

namespace menu {

// The menu has its own constant for the master strength, so the build stops if it drifts from the
// engine's.
static_assert(kMasterStrength == kMasterLevel, "the menu and the engine name the master alike");

namespace {

constexpr std::string_view kMe = "me";
constexpr std::string_view kOpponent = "opponent";
constexpr std::string_view kNoId = "0";

// An out-of-range code becomes 0 and is not moved to the nearest end: 4 gives 0, not 3.
int clampArrangement(int arrangement) {
    return arrangement >= 0 && arrangement < 4 ? arrangement : 0;
}

// What both start buttons write the same way.
void fillIdentities(PlayerDataInfo& me, PlayerDataInfo& opp) {
    // Texts are moved in: assigning a short literal trips a false overlap
    // warning of GCC 12 at -O3.
    me.realname = std::string(kMe);
    me.name = std::string(kMe);
    opp.realname = std::string(kOpponent);
    opp.name = std::string(kOpponent);
    me.id = std::string(kNoId);
    me.parid = std::string(kNoId);
    opp.id = std::string(kNoId);
    opp.parid = std::string(kNoId);
    // Results left in the opponent's record by an earlier match are cleared; my own are kept.
    opp.wins = opp.draws = opp.losses = 0;
    opp.country = me.country;
    me.host = true;
    opp.host = false;
    me.ready = opp.ready = 1;
}

}  // namespace

int mirrorArrangement(int arrangement) {
    // The clamp comes before the lookup, so a bad code reads as 0 and gives its mirror: -1 gives
    // 2.
    return kMirroredArrangement[static_cast<std::size_t>(clampArrangement(arrangement))];
}

int computerGrade(int level) {
    return kComputerGrades[static_cast<std::size_t>(std::clamp(level, 0, kComputerStrengths - 1))];
}

void openComputerSetup(PlayerDataInfo& me, PlayerDataInfo& opp) {
    opp.aiLevel = 0;
    opp.level = computerGrade(0);
    me.team = 0;
    opp.team = 1;
    me.arrangement = 0;
    opp.arrangement = mirrorArrangement(0);
    me.handicap = opp.handicap = 0;
}

void chooseHandicap(PlayerDataInfo& me, PlayerDataInfo& opp, int handicap) {
    me.handicap = opp.handicap = handicap != 0 ? 1 : 0;
}

void chooseComputerLevel(PlayerDataInfo& opp, int level) {
    // The grade is taken from the clamped strength so the two fields agree: level 9 is stored as
    // 6, with grade 17.
    opp.aiLevel = std::clamp(level, 0, kComputerStrengths - 1);
    opp.level = computerGrade(opp.aiLevel);
}

void chooseColour(PlayerDataInfo& me, PlayerDataInfo& opp, int colour) {
    // Any non-zero colour becomes 1, which keeps 1 - me.team within 0 and 1.
    me.team = colour != 0 ? 1 : 0;
    opp.team = 1 - me.team;
}

void chooseArrangement(PlayerDataInfo& me, PlayerDataInfo& opp, int arrangement) {
    me.arrangement = clampArrangement(arrangement);
    opp.arrangement = mirrorArrangement(me.arrangement);
}

int startComputerMatch(PlayerDataInfo& me, PlayerDataInfo& opp) {
    fillIdentities(me, opp);
    me.computer = 0;
    opp.computer = 1;
    return kGameModeComputer;
}

void openTwoPlayerSetup(PlayerDataInfo& me, PlayerDataInfo& opp) {
    me.arrangement = 0;
    opp.arrangement = mirrorArrangement(0);
}

void chooseTopArrangement(PlayerDataInfo& opp, int arrangement) {
    // The button is given as the top player sees it, while the record holds the mirrored code; the
    // bottom player's code is stored unmirrored.
    opp.arrangement = mirrorArrangement(arrangement);
}

void chooseBottomArrangement(PlayerDataInfo& me, int arrangement) {
    me.arrangement = clampArrangement(arrangement);
}

int startTwoPlayerMatch(PlayerDataInfo& me, PlayerDataInfo& opp) {
    fillIdentities(me, opp);
    opp.level = me.level;
    me.team = 0;
    opp.team = 1;
    return kGameModeTwoPlayers;
}

}  // namespace menu
