// The lobby filter of a random join (client input at the room service): any
// text parses or is refused with a reason, without a crash, and a parsed
// filter evaluates against rooms with and without values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/QuietLog.h"
#include "server/LobbyFilter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using janggi::server::LobbyFilter;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto filter = LobbyFilter::parse(text, &error);
    if (!filter) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    janggi::server::LobbyValues values{};
    (void)filter->matches(values);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<std::int64_t>(i) - 3;
    }
    (void)filter->matches(values);
    values[0] = INT64_MIN;
    values[1] = INT64_MAX;
    (void)filter->matches(values);
    if (filter->cost() < 1) __builtin_trap();
    return 0;
}
