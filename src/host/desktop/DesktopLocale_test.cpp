/*
 * Checks the parser against a table of locale names and the variable order against a fake
 * environment. The lookup reads a map, so the process's own variables play no part in the results.
 */
#include "host/desktop/DesktopLocale.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace janggi::desktop {
namespace {

TEST(DesktopLocale, ParsesLocaleNames) {
    struct Case {
        const char* name;
        const char* language;
        const char* country;
    };
    // "fr_frx" keeps its language while the three-letter territory is dropped; "PT_br" shows the
    // two parts being folded in opposite directions.
    const Case cases[] = {
        {"ko_KR.UTF-8", "ko", "KR"},
        {"en_US", "en", "US"},
        {"de_DE@euro", "de", "DE"},
        {"ja", "ja", ""},
        {"zh_TW.UTF-8", "zh_TW", "TW"},
        {"zh_CN", "zh_CN", "CN"},
        {"zh", "zh", ""},
        {"C", "en", ""},
        {"POSIX", "en", ""},
        {"", "en", ""},
        {"C.UTF-8", "en", ""},
        {"fr_frx", "fr", ""},
        {"12_KR", "en", ""},
        {"PT_br", "pt", "BR"},
        {"fil_PH", "fil", "PH"},
    };
    for (const Case& c : cases) {
        const DeviceLocale locale = parseLocale(c.name);
        EXPECT_EQ(locale.language, c.language) << c.name;
        EXPECT_EQ(locale.country, c.country) << c.name;
    }
}

TEST(DesktopLocale, LcAllWinsOverLangAndEmptyValuesAreSkipped) {
    // LC_ALL is present but empty, and LC_MESSAGES is absent and gives null; both must be passed
    // over to reach LANG.
    std::map<std::string, std::string> env = {{"LC_ALL", ""}, {"LANG", "ko_KR.UTF-8"}};
    auto lookup = [&](const char* name) -> const char* {
        auto found = env.find(name);
        return found == env.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(localeFromEnvironment(lookup).language, "ko");
    env["LC_ALL"] = "es_ES.UTF-8";
    EXPECT_EQ(localeFromEnvironment(lookup).country, "ES");
    env.clear();
    EXPECT_EQ(localeFromEnvironment(lookup).language, "en");
}

}  // namespace
}  // namespace janggi::desktop
