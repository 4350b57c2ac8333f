/*
 * Cuts a POSIX locale name at its separators into language and country and evens out their letter
 * case. The environment reader settles on the first variable with any text and hands that to the
 * parser, so an unusable name there gives English, not a look at the next variable.
 */
#include "host/desktop/DesktopLocale.h"

#include <cctype>
#include <cstdlib>

namespace janggi::desktop {
namespace {

bool allLetters(std::string_view text) {
    for (char c : text) {
        // std::isalpha is undefined for negative values other than EOF, hence the cast.
        if (std::isalpha(static_cast<unsigned char>(c)) == 0) return false;
    }
    return !text.empty();
}

std::string caseFolded(std::string_view text, bool upper) {
    std::string folded(text);
    for (char& c : folded) {
        const auto byte = static_cast<unsigned char>(c);
        c = static_cast<char>(upper ? std::toupper(byte) : std::tolower(byte));
    }
    return folded;
}

}  // namespace

DeviceLocale parseLocale(std::string_view name) {
    const DeviceLocale fallback{"en", ""};
    const std::size_t end = name.find_first_of(".@");
    const std::string_view base = name.substr(0, end);
    const std::size_t underscore = base.find('_');
    const std::string_view language = base.substr(0, underscore);
    // A missing '_' or codeset leaves npos above, and substr then runs to the end. "C" fails here
    // on length 1, "POSIX" on length 5.
    if (language.size() < 2 || language.size() > 3 || !allLetters(language)) return fallback;

    DeviceLocale locale{caseFolded(language, false), ""};
    if (underscore != std::string_view::npos) {
        const std::string_view territory = base.substr(underscore + 1);
        if (territory.size() == 2 && allLetters(territory)) {
            locale.country = caseFolded(territory, true);
        }
    }
    // "zh_TW.UTF-8" ends as language "zh_TW" and country "TW"; a bare "zh" stays as it is.
    if (locale.language == "zh" && !locale.country.empty()) {
        locale.language += "_" + locale.country;
    }
    return locale;
}

DeviceLocale localeFromEnvironment(const EnvLookup& getEnv) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getEnv ? getEnv(variable) : std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return parseLocale(value);
    }
    return parseLocale("");
}

}  // namespace janggi::desktop
