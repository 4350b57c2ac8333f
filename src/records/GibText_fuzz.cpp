// libFuzzer target of the .gib reader (see RecordTextFuzz.h); its corpus is
// fuzz/gib.
#include "records/RecordTextFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!records::readsConsistently(records::TextForm::Gib, data, size)) __builtin_trap();
    return 0;
}
