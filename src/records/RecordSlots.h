// Whole games in and out of the record slots: saving a finished game with
// the facts kept beside it (mode, players, result, handicap), importing a
// .gib, PGN or binary record file into the first free slot, exporting a slot
// to a file, and reading or rewriting a slot's facts (the review is kept
// there). Works on the application's record store and its writable folder.
//
// Importing and exporting play the game through the engine's rules: main
// thread, no computer search running.
#pragma once

#include <string>

#include "records/GameRecord.h"
#include "records/GiboStore.h"

namespace records {

// Saves the game into the first free slot: the facts file, then the record
// file, then the index, so the index never lists a slot whose files are not
// written. Returns the slot, or -1 with why (every slot used, a write
// failed). The game's turns are left as they were.
int saveGameRecord(GiboStore& store, const GameRecord& game, std::string& why);

struct ImportOutcome {
    int slot = -1;        // -1: nothing imported
    std::string message;  // one line: where it went, or why not
};

// Reads the file (its form told by the extension) and saves it into a free
// slot. Nothing is written when the file is unreadable, holds a move that is
// not legal, or every slot is used.
ImportOutcome importRecordFile(GiboStore& store, const std::string& path);

// Writes the slot's record to the file in the form of its extension.
bool exportSlot(GiboStore& store, int slot, const std::string& path, std::string& error);

// The slot's record with its facts; false when the record cannot be read. A
// missing or stale facts file leaves the facts empty (mode Unknown).
bool loadSlotRecord(GiboStore& store, int slot, GameRecord& out);

// Rewrites the slot's facts file (after a review).
bool saveSlotInfo(int slot, const GiboData& record, const RecordInfo& info);

}  // namespace records
