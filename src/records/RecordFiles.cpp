/*
 * Chooses a record format from a file name and converts between file bytes and a GameRecord in
 * that format. The text formats go to their own readers and writers; the binary one is handled
 * here and is accepted only if the engine can play the game through. Binary bytes carry the moves
 * alone, so details such as names and removals come from a separate text passed to
 * readBinaryRecord.
 */
#include "records/RecordFiles.h"

#include <cctype>
#include <vector>

#include "base/Files.h"
#include "records/GibText.h"
#include "records/PgnText.h"
#include "records/RecordMeta.h"
#include "records/RecordRules.h"

namespace records {

// Takes what follows the last dot, ignoring case: "Game.PGN" is Pgn, and a path without a dot is
// Unknown. A dot in a folder name does no harm, as "a.b/game" gives "b/game", which matches
// nothing.
RecordFormat formatOfPath(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return RecordFormat::Unknown;
    std::string ext;
    for (char c : path.substr(dot + 1))
        ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "sav") return RecordFormat::Binary;
    if (ext == "gib") return RecordFormat::Gib;
    if (ext == "pgn") return RecordFormat::Pgn;
    return RecordFormat::Unknown;
}

// The text readers report a line and a message, joined here into one string.
bool readRecord(std::string_view bytes, RecordFormat format, GameRecord& out, std::string& error) {
    TextError textError;
    switch (format) {
        case RecordFormat::Gib:
            if (readGib(bytes, out, textError)) return true;
            error = textError.text();
            return false;
        case RecordFormat::Pgn:
            if (readPgn(bytes, out, textError)) return true;
            error = textError.text();
            return false;
        case RecordFormat::Binary:
            // No info text is at hand, so the game is played without removals.
            return readBinaryRecord(bytes, {}, out, error);
        default:
            error = "unknown record form (the file must end in .sav, .gib or .pgn)";
            return false;
    }
}

bool readBinaryRecord(std::string_view bytes, std::string_view infoText, GameRecord& out,
                      std::string& error) {
    // Checked before anything is parsed or copied, which bounds the work for a huge file.
    if (bytes.size() > vkutils::kMaxRecordFileBytes) {
        error = "the file is larger than any game record";
        return false;
    }
    GameRecord record;
    if (!record.moves.setData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) {
        error = "the file is shorter than a record's header";
        return false;
    }
    // setData succeeding is not enough: the size computed from the parsed turns must equal the
    // file's, so cut-off files and trailing bytes are refused.
    if (bytes.size() != record.moves.getDataSize()) {
        error = "the file's length does not match its turn count";
        return false;
    }
    // Set before readMeta, so that it holds when there is no info text.
    record.info.mode = RecordMode::Imported;
    if (!infoText.empty()) {
        // The result is ignored on purpose: info text that cannot be read does not make the moves
        // unreadable.
        const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
        (void)readMeta(infoText, raw, record.info);
    }
    std::vector<PlayedTurn> played;
    // Must follow readMeta, which may supply the removals the game started with. The list of turns
    // is dropped; only the check matters.
    if (!playRecord(record.moves, record.info.removals, played, error)) return false;
    out = record;
    return true;
}

bool writeRecord(const GameRecord& record, RecordFormat format, std::string& bytes,
                 std::string& error) {
    switch (format) {
        case RecordFormat::Gib:
            return writeGib(record, bytes, error);
        case RecordFormat::Pgn:
            return writePgn(record, bytes, error);
        case RecordFormat::Binary: {
            std::vector<PlayedTurn> played;
            // Plays the game first so that no unplayable record is written; on refusal bytes stays
            // as it was.
            if (!playRecord(record.moves, record.info.removals, played, error)) return false;
            const std::vector<std::uint8_t> data = record.moves.getData();
            bytes.assign(data.begin(), data.end());
            return true;
        }
        default:
            error = "unknown record form (the file must end in .sav, .gib or .pgn)";
            return false;
    }
}

}  // namespace records
