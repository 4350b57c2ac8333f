// A player's identity and match set-up as the application keeps it: one for
// the local player and one for the current opponent, owned by the application
// manager, filled by the menus, the save data and the online handshake, and
// read by the match controller when a match starts. Plain data, main thread.
#pragma once

#include <string>

struct PlayerDataInfo {
    std::string realname;
    std::string name;
    std::string id;
    std::string parid;
    std::string country;
    int wins = 0;
    int draws = 0;
    int losses = 0;
    int level = 0;      // grade 0..17
    bool host = false;  // the online room master
    int team = 0;       // 0 cho, 1 han
    int ready = 0;
    int arrangement = 0;  // horse/elephant arrangement 0..3
    int computer = 0;     // 1 for the computer opponent
    int aiLevel = 0;      // computer level 0..5, 6 the master strength
    int handicap = 0;     // 1 for a handicap match

    // Empties the texts and zeroes every number.
    void init() { *this = PlayerDataInfo{}; }
};
