/*
 * Holds the in-match record of one side: a reset, a copy from the stored player data, and counts
 * of the enemy pieces taken. Writing and reading the counts share one mapping from piece code to
 * slot, so they cannot disagree. The reset zeroes fields that the copy fills, so the copy has to
 * come second.
 */
#include "match/PlayerInfo.h"

namespace {

// Slot of a piece code in the captured counts; -1 for a general or no piece.
int killedSlot(int code) {
    if (code < 0 || code > 13) return -1;
    // Codes 0..6 and 7..13 list the same kinds, so 8 and 1 both give 1, a chariot. Elephant (5)
    // comes before guard (4) to match the order of captured.
    switch (code % 7) {
        case 1:
            return 0;  // chariot
        case 2:
            return 1;  // cannon
        case 3:
            return 2;  // horse
        case 5:
            return 3;  // elephant
        case 4:
            return 4;  // guard
        case 6:
            return 5;  // soldier
        default:
            return -1;
    }
}

}  // namespace

void PlayerInfo::init() {
    turnIndex = 0;
    present = false;
    inCheck = false;
    score = kFullSetScore;
    reserved = 0;
    aiLevel = handicap = computer = team = arrangement = 0;
    host = false;
    ready = false;
    pauseCount = pauseMs = 0;
    paused = false;
    for (int& c : captured) c = 0;
}

void PlayerInfo::setPlayerInfo(const PlayerDataInfo& data) {
    name = data.name;
    country = data.country;
    wins = data.wins;
    draws = data.draws;
    losses = data.losses;
    level = data.level;
    host = data.host;
    team = data.team;
    ready = data.ready != 0;
    arrangement = data.arrangement;
    computer = data.computer;
    aiLevel = data.aiLevel;
    handicap = data.handicap;
}

void PlayerInfo::initGameTimeScore() {
    inCheck = false;
    score = kFullSetScore;
    pauseCount = pauseMs = 0;
    paused = false;
    for (int& c : captured) c = 0;
}

void PlayerInfo::addKilledObj(int code) {
    const int slot = killedSlot(code);
    if (slot >= 0) ++captured[slot];
}

int PlayerInfo::getKilledIdx(int code) const {
    const int slot = killedSlot(code);
    return slot >= 0 ? captured[slot] : 0;
}
