// The data folder's "config.json": any text is taken or refused with a
// message, without a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/ProgramOptions.h"
#include "fuzz/QuietLog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    janggi::desktop::ProgramOptions options;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!janggi::desktop::applyConfigText(text, &options, &error) && error.empty()) {
        __builtin_trap();
    }
    return 0;
}
