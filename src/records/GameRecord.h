// A game record with what the text forms and the record list tell about it
// beside its turns: the mode it was played in, the players, the date, who won
// and how, and the cells emptied before the first move of a handicap game.
// The turns and both sides' colours and arrangements stay in GiboData (the
// binary record file); the rest is kept in a small file beside it
// (RecordMeta) so the binary format other code relies on does not change.
//
// Cells are in the record's own coordinates: the recording player's pieces at
// the bottom, row 0 the far edge as that player saw it. Plain values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/GiboData.h"

namespace records {

enum class RecordMode { Unknown, Online, Computer, TwoPlayers, Imported };
enum class Winner { Unknown, Cho, Han, Draw };
// How the game ended: the general taken, the score after the hour, a player
// giving up or leaving, or the clock.
enum class EndReason { Unknown, General, Score, Resign, Time };

struct Cell {
    int col = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

// The computer's look at one position of a game (before turn k, k = 0 ..
// turns): its score from cho's side (positive: cho stands better) and the
// move it would play there (none when the side to move has no move).
struct ReviewPoint {
    int score = 0;
    bool hasBest = false;
    Cell bestFrom;
    Cell bestTo;
    bool operator==(const ReviewPoint&) const = default;
};

struct RecordInfo {
    RecordMode mode = RecordMode::Unknown;
    std::string event;
    std::string site;
    std::string choName;
    std::string hanName;
    int year = 0;  // 0 when the date is not known
    int month = 0;
    int day = 0;
    Winner winner = Winner::Unknown;
    EndReason reason = EndReason::Unknown;
    // Handicap: the cells emptied before the first move, in removal order.
    std::vector<Cell> removals;
    // The review, once it has run to the end: one point per position.
    std::vector<ReviewPoint> review;
};

struct GameRecord {
    GiboData moves;
    RecordInfo info;
};

// The most turns a record read from text may hold; far above any real game.
inline constexpr int kMaxTextTurns = 2000;
// The most cells a handicap may empty (as the match allows).
inline constexpr std::size_t kMaxRemovals = 30;

// Whether a turn is a pass (its from cell is its to cell).
inline bool isPass(const _TurnData& t) { return t.fromCol == t.toCol && t.fromRow == t.toRow; }

// The names used in record files for modes, winners and reasons, and back
// (unknown words give Unknown).
const char* modeName(RecordMode mode);
RecordMode modeFromName(std::string_view name);
const char* winnerName(Winner winner);
Winner winnerFromName(std::string_view name);
const char* reasonName(EndReason reason);
EndReason reasonFromName(std::string_view name);

}  // namespace records
