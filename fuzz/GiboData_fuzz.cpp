// The game record's reader ("vkgibo<slot>.sav"): any bytes are read or refused
// without a crash, and a record that was read writes bytes that read back the
// same.
#include <cstddef>
#include <cstdint>

#include "fuzz/QuietLog.h"
#include "records/GiboData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GiboData record;
    if (!record.setData(data, size)) return 0;
    const auto written = record.getData();
    if (written.size() != record.getDataSize()) __builtin_trap();
    GiboData again;
    if (!again.setData(written.data(), written.size())) __builtin_trap();
    if (again.getData() != written) __builtin_trap();
    return 0;
}
