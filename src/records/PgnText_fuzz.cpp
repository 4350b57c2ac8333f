// libFuzzer target of the PGN reader (see RecordTextFuzz.h); its corpus is
// fuzz/pgn.
#include "fuzz/QuietLog.h"
#include "records/RecordTextFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!records::readsConsistently(records::TextForm::Pgn, data, size)) __builtin_trap();
    return 0;
}
