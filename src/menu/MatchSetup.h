// The two match set-ups of the main menu, as choices written straight into
// the two players' records the application manager holds (mine and the
// opponent's): the vs-computer set-up (strength, colour, arrangement,
// handicap) and the two-player set-up (each side's arrangement). Opening a
// set-up resets its choices; starting writes the rest of both records and
// gives the game mode the play screen reads.
//
// The same functions serve the menu's popups and the program's start-up
// shortcut, so a match started either way is set up identically; each
// caller writes the set-up it starts to the trace ("match_setup",
// MenuTrace.h).
// Plain functions over plain records; main thread.
#pragma once

#include <array>

#include "match/PlayerDataInfo.h"

namespace menu {

// Game modes the play screen runs.
inline constexpr int kGameModeOnline = 0;
inline constexpr int kGameModeComputer = 1;
inline constexpr int kGameModeTwoPlayers = 2;

// The six level buttons, and the master strength beside them (the
// engine's kMasterLevel), the strongest opponent.
inline constexpr int kComputerLevels = 6;
inline constexpr int kMasterStrength = 6;
inline constexpr int kComputerStrengths = kComputerLevels + 1;
// The grade shown for the computer at each strength: the master shows the
// top grade like the sixth level.
inline constexpr std::array<int, kComputerStrengths> kComputerGrades{0, 4, 8, 9, 13, 17, 17};
// An arrangement seen from the other side of the board.
inline constexpr std::array<int, 4> kMirroredArrangement{2, 1, 0, 3};

// The arrangement the other side sees; codes outside 0..3 give 0.
int mirrorArrangement(int arrangement);
// The computer's grade at strength k (clamped to 0..6, 6 the master).
int computerGrade(int level);

// [Vs computer]
// Opening the popup: strength 0 (grade 0), me cho, the computer han, my
// arrangement 0 and the computer's 2, an even game.
void openComputerSetup(PlayerDataInfo& me, PlayerDataInfo& opp);
// 0 an even game, 1 a handicap game (both records).
void chooseHandicap(PlayerDataInfo& me, PlayerDataInfo& opp, int handicap);
void chooseComputerLevel(PlayerDataInfo& opp, int level);
// 0 cho, 1 han; the opponent takes the other colour.
void chooseColour(PlayerDataInfo& me, PlayerDataInfo& opp, int colour);
// My arrangement; the computer's is the mirrored one.
void chooseArrangement(PlayerDataInfo& me, PlayerDataInfo& opp, int arrangement);
// The start button: names, ids, the computer's record and flags. Returns the
// game mode (vs computer).
int startComputerMatch(PlayerDataInfo& me, PlayerDataInfo& opp);

// [Two players]
// Opening the popup: the bottom (cho) player arrangement 0, the top (han)
// player 2.
void openTwoPlayerSetup(PlayerDataInfo& me, PlayerDataInfo& opp);
// The top player's button as that player sees it.
void chooseTopArrangement(PlayerDataInfo& opp, int arrangement);
void chooseBottomArrangement(PlayerDataInfo& me, int arrangement);
// Returns the game mode (two players).
int startTwoPlayerMatch(PlayerDataInfo& me, PlayerDataInfo& opp);

}  // namespace menu
