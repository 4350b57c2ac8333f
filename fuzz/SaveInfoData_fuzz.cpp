// The slot directory's reader ("vksi.sav" unscrambled): any text loads or is
// refused without a crash; what loaded writes a text that loads again with the
// same slot count.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/QuietLog.h"
#include "persistence/SaveInfoData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SaveInfoData info;
    if (!info.setfromJsonString(text)) return 0;
    SaveInfoData again;
    if (!again.setfromJsonString(info.toJsonStr())) __builtin_trap();
    if (again.slotCount() != info.slotCount()) __builtin_trap();
    return 0;
}
