// The settings store's reader ("settings.json"): any file loads (a damaged one
// as an empty store) and answers every getter without a crash. (Writing is
// left out: each flush syncs the disk, which would cut the runs a hundredfold.)
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine2d/settings/SettingsStore.h"
#include "fuzz/QuietLog.h"

namespace {
std::string g_folder;
std::string g_path;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/janggi-fuzz-settings-XXXXXX";
    if (::mkdtemp(folder) == nullptr) __builtin_trap();
    g_folder = folder;
    g_path = g_folder + "/settings.json";
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    return fuzzQuietLog();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(g_path.c_str(), "wb");
    if (file == nullptr) __builtin_trap();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) __builtin_trap();
    std::fclose(file);

    const e2d::SettingsStore store(g_path);
    (void)store.getBool("music_on", false);
    (void)store.getInt("plcnt", 0);
    (void)store.getString("UUID", "");
    (void)store.getString("plcnt", "");
    (void)store.getInt("UUID", 0);
    return 0;
}
