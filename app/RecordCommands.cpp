/*
 * Runs record exports and imports against a GiboStore, either straight from lists or from a queue
 * of dropped files. Both routes share records::importRecordFile and read a negative slot in its
 * outcome as failure. One failed file never stops the files after it.
 */
#include "app/RecordCommands.h"

namespace janggi::desktop {

int runRecordCommands(GiboStore& store, const std::vector<std::pair<int, std::string>>& exports,
                      const std::vector<std::string>& imports, std::FILE* out, std::FILE* err) {
    int status = 0;
    for (const auto& [number, path] : exports) {
        std::string error;
        // Numbers count from 1 and slots from 0, so record 2 is slot 1.
        if (records::exportSlot(store, number - 1, path, error)) {
            std::fprintf(out, "record %d written to %s\n", number, path.c_str());
        } else {
            std::fprintf(err, "janggi: record %d not exported: %s\n", number, error.c_str());
            status = 1;
        }
    }
    for (const std::string& path : imports) {
        const records::ImportOutcome o = records::importRecordFile(store, path);
        std::fprintf(o.slot >= 0 ? out : err, "%s%s\n",
                     o.slot >= 0 ? "" : "janggi: ", o.message.c_str());
        if (o.slot < 0) status = 1;
    }
    return status;
}

int DroppedRecords::process(const std::function<bool()>& ready, GiboStore& store,
                            const std::function<void(const records::ImportOutcome&)>& report) {
    if (m_waiting.empty() || !ready()) return 0;
    int imported = 0;
    while (!m_waiting.empty()) {
        const records::ImportOutcome o = records::importRecordFile(store, m_waiting.front());
        // Popped whether or not the import worked, so a bad file is not tried again.
        m_waiting.pop_front();
        if (o.slot >= 0) ++imported;
        if (report) report(o);
    }
    return imported;
}

}  // namespace janggi::desktop
