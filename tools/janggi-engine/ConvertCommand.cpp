// The convert command. A binary record keeps the facts the text forms carry
// beyond its turns (players, date, result, a handicap's removals) in the
// ".info" file beside it, as the game's record slots do: it is read with the
// record and written with it.
#include "tools/janggi-engine/ConvertCommand.h"

#include "tools/janggi-engine/EngineCli.h"

#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/Files.h"
#include "records/RecordFiles.h"
#include "records/RecordMeta.h"
#include "records/TextScan.h"

namespace janggi::cli {

namespace {

// Cuts the last four characters, so "game.sav" becomes "game.info". The path must end in a
// four-character extension; the callers below ask only after formatOfPath has reported the binary
// form.
std::string infoPathOf(const std::string& savPath) {
    return savPath.substr(0, savPath.size() - 4) + ".info";
}

}  // namespace

// Reads the input completely, converts it in memory and writes last, so an input that is
// unreadable or cannot be converted leaves an existing output untouched. Failures, including those
// of writing, return kExitBadInput with one message.
int command_convert(const Options& opts, std::FILE* out, Failure& fail) {
    if (opts.operands.size() != 2) {
        fail.message = "convert takes two files: IN OUT (.sav, .gib or .pgn)";
        return kExitBadInput;
    }
    const std::string in(opts.operands[0]);
    const std::string to(opts.operands[1]);
    const records::RecordFormat inForm = records::formatOfPath(in);
    const records::RecordFormat outForm = records::formatOfPath(to);
    if (inForm == records::RecordFormat::Unknown || outForm == records::RecordFormat::Unknown) {
        fail.message = "the files must end in .sav, .gib or .pgn";
        return kExitBadInput;
    }
    std::string bytes;
    if (!vkutils::readWholeFile(in, records::kMaxRecordTextBytes, "convert", &bytes)) {
        fail.message = in + ": cannot be read";
        return kExitBadInput;
    }
    records::GameRecord record;
    std::string error;
    bool read = false;
    if (inForm == records::RecordFormat::Binary) {
        std::string info;
        // The ".info" file is optional: when it cannot be read, the record is still converted,
        // with empty text in place of the extra facts.
        if (!vkutils::readWholeFile(infoPathOf(in), records::kMaxMetaBytes, "convert", &info))
            info.clear();
        read = records::readBinaryRecord(bytes, info, record, error);
    } else {
        read = records::readRecord(bytes, inForm, record, error);
    }
    if (!read) {
        fail.message = in + ": " + error;
        return kExitBadInput;
    }
    std::string written;
    // This step can fail as well, since a record that was read need not be expressible in the
    // other form. The message therefore names the input file.
    if (!records::writeRecord(record, outForm, written, error)) {
        fail.message = in + ": " + error;
        return kExitBadInput;
    }
    if (!vkutils::writeFileAtomic(to, written.data(), written.size())) {
        fail.message = to + ": cannot be written";
        return kExitBadInput;
    }
    if (outForm == records::RecordFormat::Binary) {
        // writeMeta receives the record's bytes along with the facts, so the ".info" text is built
        // only once the final binary form exists.
        const std::vector<std::uint8_t> raw(written.begin(), written.end());
        const std::string info = records::writeMeta(record.info, raw);
        // Written after the record itself; if this fails, the new record is already in place
        // although the command reports an error.
        if (!vkutils::writeFileAtomic(infoPathOf(to), info.data(), info.size())) {
            fail.message = infoPathOf(to) + ": cannot be written";
            return kExitBadInput;
        }
    }
    std::fprintf(out, "%s: %d moves written to %s\n", in.c_str(), record.moves.getTurnCount(),
                 to.c_str());
    return kExitOk;
}

}  // namespace janggi::cli
