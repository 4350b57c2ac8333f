// The XML property lists (dictionary files, sprite-sheet frame files): any
// text parses or is refused without a crash, and a parsed document writes a
// text that parses to the same writing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine2d/base/Plist.h"
#include "fuzz/QuietLog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)e2d::parsePlistDictionary(text, "fuzz");
    const auto value = e2d::parsePlist(text, "fuzz");
    if (!value) return 0;
    const std::string written = e2d::writePlist(*value);
    const auto again = e2d::parsePlist(written, "fuzz again");
    if (!again || e2d::writePlist(*again) != written) __builtin_trap();
    return 0;
}
