// The packed stage block of the save data ("levelStageDataString"): the
// per-stage records of mode 1 as lowercase hexadecimal of a big-endian byte
// block: count (4 bytes), block size = count * 9 + 8 (4 bytes), then per stage
// star points (1), score (4), locked (1), play count (2), cleared (1). No state;
// any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct StageRecord {
    int starPoint = 0;
    int score = 0;
    int locked = 0;
    int playCount = 0;
    int cleared = 0;
    bool operator==(const StageRecord&) const = default;
};

// More stages than any build of the game has; a larger count is damage.
inline constexpr int kMaxStageCount = 4096;

// The hex text of the block for these records. Fields wider than their bytes
// keep their low bytes, as the format has always done.
std::string packStageBlock(const std::vector<StageRecord>& records);

enum class StageBlockStatus {
    Absent,     // 15 characters or fewer: the text holds no block
    Ok,         // *records holds the count records
    Malformed,  // odd length, a bad digit, a count out of range, a size field
                // that does not match the count, or fewer bytes than it says
};

StageBlockStatus unpackStageBlock(std::string_view hex, std::vector<StageRecord>* records);
