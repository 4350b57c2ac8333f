// A game record as a file of one of its three forms, told by the extension:
// the binary record (.sav, the format of the record slots), the Korean record
// text (.gib) and PGN (.pgn). Used by the converter and by importing.
//
// Reading checks that the game plays (RecordRules), so a file that reads is
// one the replay can show. Main thread, no search running.
#pragma once

#include <string>
#include <string_view>

#include "records/GameRecord.h"

namespace records {

enum class RecordFormat { Unknown, Binary, Gib, Pgn };

// By the extension, in any letter case: .sav, .gib, .pgn.
RecordFormat formatOfPath(std::string_view path);

// Reads the bytes of a file of the form; false with one line saying what is
// wrong (with the line number for the text forms).
bool readRecord(std::string_view bytes, RecordFormat format, GameRecord& out, std::string& error);

// Reads a binary record with the text of the ".info" file kept beside it
// (empty when there is none, ignored when it belongs to another record): its
// facts and a handicap's removals go with the record, which must play.
bool readBinaryRecord(std::string_view bytes, std::string_view infoText, GameRecord& out,
                      std::string& error);

// The bytes of the record in the form; false when the record does not play.
bool writeRecord(const GameRecord& record, RecordFormat format, std::string& bytes,
                 std::string& error);

}  // namespace records
