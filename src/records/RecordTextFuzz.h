// The property the record text fuzz targets check, shared with the unit test
// that replays their corpora: bytes are refused, or read to a record that
// writes back to a text reading to the same record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/GibText.h"
#include "records/PgnText.h"

namespace records {

enum class TextForm { Gib, Pgn };

// False only when a text that read does not write back to the same record.
inline bool readsConsistently(TextForm form, const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = [form](std::string_view t, GameRecord& r) {
        TextError error;
        return form == TextForm::Gib ? readGib(t, r, error) : readPgn(t, r, error);
    };
    GameRecord record;
    if (!read(text, record)) return true;
    std::string written, why;
    const bool wrote =
        form == TextForm::Gib ? writeGib(record, written, why) : writePgn(record, written, why);
    if (!wrote) return false;
    GameRecord again;
    return read(written, again) && again.moves.getData() == record.moves.getData() &&
           again.info.removals.size() == record.info.removals.size();
}

}  // namespace records
