// The device language and country of the desktop host, read from the POSIX
// locale variables (LC_ALL, then LC_MESSAGES, then LANG) the way the C library
// chooses them. "ko_KR.UTF-8" gives language "ko" and country "KR"; Chinese
// keeps its region ("zh_TW") because the game picks its asset folder by it.
// Pure functions; any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace janggi::desktop {

struct DeviceLocale {
    std::string language;  // "ko", "en", "zh_TW"; "en" when nothing usable is set
    std::string country;   // "KR", "US"; empty when the locale names no territory
};

// Parses one locale name: language[_territory][.codeset][@modifier]. "C",
// "POSIX", empty and malformed names give {"en", ""}.
DeviceLocale parseLocale(std::string_view name);

// Reads the locale variables through `getEnv` (std::getenv by default; null
// answers mean unset) and parses the first one that is set and not empty.
using EnvLookup = std::function<const char*(const char* name)>;
DeviceLocale localeFromEnvironment(const EnvLookup& getEnv = {});

}  // namespace janggi::desktop
