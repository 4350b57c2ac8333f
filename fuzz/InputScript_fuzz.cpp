// The input script's parser (--script): any text parses or is refused with a
// message, without a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/InputScript.h"
#include "fuzz/QuietLog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    janggi::desktop::InputScript script;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!janggi::desktop::parseInputScript(text, "fuzz.txt", &script, &error) && error.empty()) {
        __builtin_trap();
    }
    return 0;
}
