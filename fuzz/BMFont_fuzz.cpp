// The bitmap-font description (".fnt"): any text parses or is refused without
// a crash, and a parsed font answers its metrics.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine2d/label/BMFontConfiguration.h"
#include "fuzz/QuietLog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto font = e2d::BMFontConfiguration::parse(text, "fuzz.fnt");
    if (!font) return 0;
    for (char32_t code : {U'0', U'A', U' ', U'\u00e9', U'\uac00'}) {
        (void)font->advance(code);
        (void)font->kerning(code, U'A');
        (void)font->findChar(code);
    }
    return 0;
}
