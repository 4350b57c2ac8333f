/*
 * Moves whole games between the record store, the facts files and outside files. Saving and
 * loading both go through the store's single buffer, which is cleared after use so that no game
 * stays behind in it. Importing reads and checks the file first and then saves it as a finished
 * game would be saved; exporting loads the slot and writes it in the form of the path's extension.
 * The facts are tied to the exact record bytes, so each writer hashes the bytes it stores.
 */
#include "records/RecordSlots.h"

#include <vector>

#include "base/AtomicFile.h"
#include "base/Files.h"
#include "base/Log.h"
#include "records/RecordFiles.h"
#include "records/RecordMeta.h"
#include "records/TextScan.h"

namespace records {

namespace {

constexpr const char* kTag = "gibo";

// Cuts the last four characters, so the path must end in a four-character extension such as .sav:
// "a.sav" gives "a.info".
std::string infoPathOf(const std::string& savPath) {
    return savPath.substr(0, savPath.size() - 4) + ".info";
}

}  // namespace

int saveGameRecord(GiboStore& store, const GameRecord& game, std::string& why) {
    const int slot = store.info().getFirstEmptyIndex();
    if (slot < 0) {
        why = "every record slot is used";
        return -1;
    }
    // Works on a copy because the slot number is set in it. That comes before getData, so the hash
    // in the facts and the bytes handed to the store are from the same state.
    GiboData record = game.moves;
    record.setIndex(slot);
    const std::vector<std::uint8_t> bytes = record.getData();
    const std::string meta = writeMeta(game.info, bytes);
    if (!vkutils::saveFile(metaFileName(slot), meta.data(), meta.size())) {
        why = "the record's facts could not be written";
        return -1;
    }
    store.buffer().init();
    if (!store.buffer().setData(bytes.data(), bytes.size()) || !store.saveGiboData(slot)) {
        store.buffer().init();
        why = "the record could not be written";
        return -1;
    }
    store.buffer().init();
    if (!store.saveGiboInfo()) {
        // saveGiboData has already marked the slot as used in memory. Without taking that back,
        // the store would list a game that the index on disk does not have.
        store.info().deleteIndex(slot);
        why = "the record index could not be written";
        return -1;
    }
    return slot;
}

ImportOutcome importRecordFile(GiboStore& store, const std::string& path) {
    ImportOutcome outcome;
    const RecordFormat form = formatOfPath(path);
    if (form == RecordFormat::Unknown) {
        outcome.message = path + ": not a record file (.gib, .pgn or .sav)";
        return outcome;
    }
    std::string bytes;
    if (!vkutils::readWholeFile(path, kMaxRecordTextBytes, kTag, &bytes)) {
        outcome.message = path + ": cannot be read";
        return outcome;
    }
    GameRecord record;
    std::string error;
    bool read = false;
    if (form == RecordFormat::Binary) {
        std::string info;
        // The facts file is optional: when it cannot be read, the record is imported with an empty
        // text in its place.
        if (!vkutils::readWholeFile(infoPathOf(path), kMaxMetaBytes, kTag, &info)) info.clear();
        read = readBinaryRecord(bytes, info, record, error);
    } else {
        read = readRecord(bytes, form, record, error);
    }
    if (!read) {
        outcome.message = path + ": not imported: " + error;
        return outcome;
    }
    // Replaces whatever mode the file's own facts gave, so a game played against the computer is
    // listed as imported.
    record.info.mode = RecordMode::Imported;
    if (store.info().getFirstEmptyIndex() < 0) {
        outcome.message = path + ": not imported: every record slot is used";
        return outcome;
    }
    const int slot = saveGameRecord(store, record, error);
    if (slot < 0) {
        outcome.message = path + ": not imported: " + error;
        return outcome;
    }
    outcome.slot = slot;
    outcome.message = path + ": " + std::to_string(record.moves.getTurnCount()) +
                      " moves saved as record " + std::to_string(slot + 1);
    JLOG_INFO(kTag, "imported %s into slot %d", path.c_str(), slot);
    return outcome;
}

bool loadSlotRecord(GiboStore& store, int slot, GameRecord& out) {
    if (!store.info().isUsed(slot) || !store.loadGiboData(slot)) return false;
    GameRecord record;
    record.moves = store.buffer();
    store.buffer().init();
    std::size_t length = 0;
    const auto text = vkutils::loadFile(metaFileName(slot), "rb", &length, kMaxMetaBytes);
    // The result is ignored on purpose: readMeta leaves the info untouched on failure, so a
    // missing or stale file gives empty facts and the moves still load.
    if (text != nullptr) {
        (void)readMeta(std::string_view(reinterpret_cast<const char*>(text.get()), length),
                       record.moves.getData(), record.info);
    }
    out = record;
    return true;
}

bool exportSlot(GiboStore& store, int slot, const std::string& path, std::string& error) {
    GameRecord record;
    if (!loadSlotRecord(store, slot, record)) {
        error = "record " + std::to_string(slot + 1) + " cannot be read";
        return false;
    }
    const RecordFormat form = formatOfPath(path);
    std::string bytes;
    if (!writeRecord(record, form, bytes, error)) return false;
    if (!vkutils::writeFileAtomic(path, bytes.data(), bytes.size())) {
        error = path + " cannot be written";
        return false;
    }
    if (form == RecordFormat::Binary) {
        // Hashes the exported bytes and not the slot's, because importing compares the facts with
        // the file they lie beside.
        const std::string meta =
            writeMeta(record.info, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        if (!vkutils::writeFileAtomic(infoPathOf(path), meta.data(), meta.size())) {
            error = infoPathOf(path) + " cannot be written";
            return false;
        }
    }
    return true;
}

bool saveSlotInfo(int slot, const GiboData& record, const RecordInfo& info) {
    // The hash is taken from the record passed in, so it must be the one stored in the slot; with
    // other moves the next load would drop these facts.
    const std::string meta = writeMeta(info, record.getData());
    return vkutils::saveFile(metaFileName(slot), meta.data(), meta.size());
}

}  // namespace records
