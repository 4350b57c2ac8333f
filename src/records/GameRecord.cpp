/*
 * Converts the record enums to their file words and back through one table per enum, indexed by
 * the enumerator's value.
 */
#include "records/GameRecord.h"

namespace records {

namespace {

template <typename E, std::size_t N>
E fromName(std::string_view name, const char* const (&names)[N]) {
    // The position of the match becomes the enum value, so "han" at index 2 gives Winner::Han; the
    // comparison is exact, including case.
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) return static_cast<E>(i);
    }
    return static_cast<E>(0);
}

// The order must follow the enum declarations, with the unknown entry at index 0.
constexpr const char* kModes[] = {"unknown", "online", "computer", "two-players", "imported"};
constexpr const char* kWinners[] = {"unknown", "cho", "han", "draw"};
constexpr const char* kReasons[] = {"unknown", "general", "score", "resign", "time"};

}  // namespace

const char* modeName(RecordMode mode) { return kModes[static_cast<int>(mode)]; }
RecordMode modeFromName(std::string_view name) { return fromName<RecordMode>(name, kModes); }
const char* winnerName(Winner winner) { return kWinners[static_cast<int>(winner)]; }
Winner winnerFromName(std::string_view name) { return fromName<Winner>(name, kWinners); }
const char* reasonName(EndReason reason) { return kReasons[static_cast<int>(reason)]; }
EndReason reasonFromName(std::string_view name) { return fromName<EndReason>(name, kReasons); }

}  // namespace records
