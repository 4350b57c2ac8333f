// The save record's reader: any text, read as an unscrambled slot file, must
// load or be refused without a crash, and a record that loaded must write a
// text that loads again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/QuietLog.h"
#include "persistence/SaveData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SaveData save;
    if (save.setfromJsonString(text) != SaveData::Load::Applied) return 0;
    const std::string written = save.toJsonStr();
    SaveData again;
    // A fresh record's counter is 0, so a written record with a counter above
    // 0 must apply; one at 0 is "not newer" and that is fine too.
    if (again.setfromJsonString(written) == SaveData::Load::Rejected) __builtin_trap();
    return 0;
}
