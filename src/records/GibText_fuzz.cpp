// libFuzzer target of the .gib reader (see RecordTextFuzz.h); its corpus is
// fuzz/gib.
#include "fuzz/QuietLog.h"
#include "records/RecordTextFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!records::readsConsistently(records::TextForm::Gib, data, size)) __builtin_trap();
    return 0;
}
