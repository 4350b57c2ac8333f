// The version document's reader: any body of a 200 answer must leave the
// check done or not done without a crash (a number beyond every integer type
// once aborted every launch).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/QuietLog.h"
#include "web/VersionCheckManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzzQuietLog(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VersionCheckManager check;
    // No server is configured: only the app id and build number are kept.
    check.connect_cdn("com.velkor.hexaplay", 12);
    check.setJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (check.isVersionCheckOk() && !check.isVersionCheckDone()) __builtin_trap();
    return 0;
}
