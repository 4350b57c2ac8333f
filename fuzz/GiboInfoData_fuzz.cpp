// The record index's reader ("vkgiboinfo.sav"): any bytes are read or refused
// without a crash, and an index that was read writes bytes that read back as
// the same index, its first free slot inside its capacity.
#include <cstddef>
#include <cstdint>

#include "fuzz/QuietLog.h"
#include "records/GiboInfoData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GiboInfoData index;
    if (!index.setData(data, size)) return 0;
    const int free = index.getFirstEmptyIndex();
    if (free >= index.getCapacity()) __builtin_trap();
    const auto written = index.getData();
    if (written.size() != index.getDataSize()) __builtin_trap();
    // Read back, the index holds the same slots with the same save times (the
    // zero room after the entries may shrink: it follows the times in memory).
    GiboInfoData again;
    if (!again.setData(written.data(), written.size())) __builtin_trap();
    if (again.getCapacity() != index.getCapacity() || again.getCount() != index.getCount() ||
        again.getLastSaved() != index.getLastSaved()) {
        __builtin_trap();
    }
    for (int slot = 0; slot < index.getCapacity(); ++slot) {
        if (again.isUsed(slot) != index.isUsed(slot)) __builtin_trap();
        std::int64_t before = 0;
        std::int64_t after = 0;
        if (index.isUsed(slot) && index.getTime(slot, before) &&
            (!again.getTime(slot, after) || after != before)) {
            __builtin_trap();
        }
    }
    return 0;
}
