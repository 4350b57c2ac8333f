// One side's in-match record: identity copied from the player data, readiness,
// colour and arrangement, online pauses, the running score, the check flag and
// the counts of enemy pieces taken. The match controller owns two (the local
// player at the bottom, the opponent at the top) for its lifetime. Main thread.
#pragma once

#include <string>

#include "match/PlayerDataInfo.h"

// Point value of each piece code 0..14 (general 0, chariot 13, cannon 7, horse
// 5, guard 3, elephant 3, soldier 2; the same for han; 0 for no piece). One
// side's full set is worth 72.
inline constexpr int G_SCOREVAL[15] = {0, 13, 7, 5, 3, 3, 2, 0, 13, 7, 5, 3, 3, 2, 0};

// Score of a side at the start: the full set, plus 1.5 for the second mover.
inline constexpr float kFullSetScore = 72.0f;
inline constexpr float kSecondMoverBonus = 1.5f;

inline float pieceScore(int code) {
    return code >= 0 && code < 15 ? static_cast<float>(G_SCOREVAL[code]) : 0.0f;
}

struct PlayerInfo {
    bool present = false;
    bool retry = false;
    int level = 0;
    int wins = 0;
    int losses = 0;
    int draws = 0;
    std::string name;
    std::string country;
    bool host = false;
    bool ready = false;
    int team = 0;  // 0 cho, 1 han
    int arrangement = 0;
    int computer = 0;
    int aiLevel = 0;
    int handicap = 0;
    bool paused = false;
    int pauseCount = 0;
    int pauseMs = 0;
    int turnIndex = 0;  // 0 moves first
    int reserved = 0;
    float score = kFullSetScore;
    bool inCheck = false;
    // Enemy chariots, cannons, horses, elephants, guards, soldiers taken.
    int captured[6] = {};

    // Clears the match fields; retry, the record and the texts stay.
    void init();
    void setPlayerInfo(const PlayerDataInfo& data);
    void initGameTimeScore();

    void removeGameScore(float x) { score -= x; }
    void setGameScore(float x) { score = x; }
    float getGameScore() const { return score; }

    // Counts a taken piece by its kind; a general or no piece changes nothing.
    void addKilledObj(int code);
    int getKilledIdx(int code) const;

    // Engine colour base of this side: 7 for han, 0 for cho.
    int engineColor() const { return team != 0 ? 7 : 0; }
};
