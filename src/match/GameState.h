// The numbered states of one match. The numbers matter: the play screen tests
// ranges of them (a match is running while the state is 18 or less, 19..31 is
// the result phase), so the values are fixed.
#pragma once

enum GAME_ST {
    GST_NONE = 1,         // constructed, before the first change
    GST_SETUP = 2,        // new match: reset and decide colours
    GST_MASANG = 3,       // choosing the horse/elephant arrangement
    GST_JUB = 4,          // handicap editor (vs computer)
    GST_START = 5,        // start announcement
    GST_PAUSE = 7,        // paused by the player
    GST_PLAY = 10,        // a player is to move
    GST_MOVING = 11,      // a move is being animated
    GST_TURN = 12,        // normal turn change
    GST_JANG = 13,        // turn change after a check
    GST_MUNG = 14,        // turn change after escaping a check
    GST_SKIP = 15,        // turn change after a pass by choice
    GST_TIMEOVER = 16,    // turn change after a pass by time-out
    GST_WIN_WAIT = 24,    // pause before the win
    GST_WIN = 25,         // the local player won
    GST_LOSE_WAIT = 26,   // pause before the loss
    GST_LOSE = 27,        // the local player lost
    GST_P2P_RESULT = 30,  // two-player match over
    GST_END = 31,         // result shown; bookkeeping done
};

// Highest state in which the match is still being played.
inline constexpr int kLastPlayingState = 18;

inline bool isResultPhase(int state) { return state > kLastPlayingState && state <= GST_END; }

// The notices the controller asks the play screen to show
// (MatchScreen::showEffect); the numbers are the screen's.
enum MatchEffect {
    EFFECT_TURN = 2,              // turn change
    EFFECT_CHECK = 3,             // check
    EFFECT_CHECK_ANSWERED = 4,    // the check was escaped
    EFFECT_PASS = 5,              // pass by choice
    EFFECT_TIME_OUT = 6,          // pass by time-out
    EFFECT_ONE_HOUR = 7,          // the match has lasted an hour
    EFFECT_LAST_CHANCE = 8,       // the last move after the hour
    EFFECT_RESUME = 12,           // the match goes on after a pause
    EFFECT_OPPONENT_PAUSED = 13,  // the online opponent left the app
};

// Where the computer opponent's search stands, as the controller tracks it.
enum AiState {
    AI_IDLE = 0,        // no search
    AI_SEARCHING = 2,   // the worker thread searches
    AI_MOVE_FOUND = 3,  // its move is ready to play
    AI_NO_MOVE = 4,     // it found none, or gave up: the computer passes
};

// Game modes of the play screen.
enum GameMode { MODE_ONLINE = 0, MODE_COMPUTER = 1, MODE_TWO_PLAYERS = 2 };
