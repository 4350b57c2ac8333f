// PGN for Janggi, as engines and sites that play the variant exchange it: the
// seven-tag roster (White is cho, Black is han), [Variant "janggi"], the start
// position as a FEN (ranks from han's edge, upper case cho; a handicap shows
// as missing pieces), then the moves in the engines' coordinate notation:
// files a..i from the left and ranks 1..10 from cho's edge, "c4c5". A pass is
// the general's cell twice ("e2e2").
//
// Read: comments, variations, move numbers, annotation marks and NAGs are
// skipped; a pass may also be "@@@@", "0000", "pass" or "--"; a move may be
// written "c4-c5". [Orientation "black"] (written when han sat at the bottom)
// says which side the record's owner played.
//
// Writing and reading play the game through the engine (RecordRules): main
// thread, no search running.
#pragma once

#include <string>
#include <string_view>

#include "records/GameRecord.h"
#include "records/TextScan.h"

namespace records {

bool writePgn(const GameRecord& record, std::string& text, std::string& error);

// Reads the first game of a PGN text; out is written only on success.
bool readPgn(std::string_view text, GameRecord& out, TextError& error);

// One move in the coordinate notation ("c4c5"; a pass "pass"), from engine
// cells of a record with han or cho at the bottom.
std::string coordinateMoveText(Cell from, Cell to, bool hanAtBottom);

}  // namespace records
