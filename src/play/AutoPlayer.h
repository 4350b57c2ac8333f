// A test helper that plays the local side of a match by tapping the board as
// a player would: once the local player is to move (and `delay` seconds of the
// turn have passed), it picks one of the legal moves from the engine and taps
// the piece and then its destination through the engine's touch injection, so
// the move takes the whole road of a real tap. It takes a general whenever it
// can, unless fewer than `minPlies` plies have been played (long self-play
// games), else the most valuable capture half of the time, else a seeded
// random move.
//
// A node added to the play screen's scene by the program's `--autoplay`
// option; it lives with that scene. Main thread only.
#pragma once

#include <cstdint>
#include <random>

#include "engine2d/scene/Node.h"

class PlayScene;

namespace play {

struct AutoPlayOptions {
    float startAfter = 0.0f;  // seconds on the play screen before the first tap
    float delay = 0.3f;       // seconds into each local turn before moving
    int minPlies = 0;         // plies before a general may be taken
    std::uint32_t seed = 1;
};

class AutoPlayer : public e2d::Node {
  public:
    static AutoPlayer* create(PlayScene* screen, AutoPlayOptions options);
    void update(float dt) override;

  private:
    AutoPlayer(PlayScene* screen, AutoPlayOptions options);
    void playOneMove();

    PlayScene* m_screen;
    AutoPlayOptions m_options;
    std::mt19937 m_rng;
    float m_elapsed = 0.0f;
    float m_turnTime = 0.0f;
    int m_lastPly = -1;
    int m_lastTurn = -1;
};

}  // namespace play
