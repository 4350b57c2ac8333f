// The small text file kept beside a saved record ("vkgibo<slot>.info"): the
// mode, players, date and result the record list shows, a handicap's
// removals and the computer's review. It names the record it belongs to by a
// hash of the record file's bytes, so a slot reused by another game never
// shows the old game's facts.
//
// One "key value" line each; unknown keys are skipped, so later versions can
// add to it. Plain functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/GameRecord.h"

namespace records {

inline constexpr std::size_t kMaxMetaBytes = 256u * 1024u;

// "vkgibo" + slot + ".info".
std::string metaFileName(int slot);

// A 64-bit FNV-1a hash of the bytes.
std::uint64_t recordHash(const std::vector<std::uint8_t>& bytes);

std::string writeMeta(const RecordInfo& info, const std::vector<std::uint8_t>& recordBytes);

// Reads the facts of the record whose bytes are given; false (info untouched)
// when the text is not such a file, is too long, or belongs to another record.
bool readMeta(std::string_view text, const std::vector<std::uint8_t>& recordBytes,
              RecordInfo& info);

}  // namespace records
