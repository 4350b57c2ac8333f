/*
 * Checks which support page a language code selects, and that addresses written to the settings
 * store replace the defaults.
 */
#include "menu/MenuLinks.h"

#include <gtest/gtest.h>

#include "engine2d/settings/SettingsStore.h"
#include "shell/ShellCoreFixture.h"

namespace {

using MenuLinksTest = ShellCoreTest;

TEST_F(MenuLinksTest, SupportPageFollowsTheLanguageInAnyLetterCase) {
    const std::string korean = menu::supportUrl("ko");
    const std::string english = menu::supportUrl("en");
    EXPECT_NE(korean, english);
    // "k" and "" are too short to be indexed for two letters, and "ok" has the right letters in
    // the wrong order.
    const struct {
        const char* language;
        bool korean;
    } cases[] = {{"ko", true}, {"KO_kr", true}, {"kOr", true}, {"k", false},
                 {"", false},  {"en", false},   {"ok", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(menu::supportUrl(c.language), c.korean ? korean : english) << c.language;
    }
}

TEST_F(MenuLinksTest, AddressesAreSettings) {
    e2d::SettingsStore::getInstance().setString(menu::kSupportEnKey, "https://example.org/help");
    e2d::SettingsStore::getInstance().setString(menu::kSocialPageKey, "https://example.org/");
    EXPECT_EQ(menu::supportUrl("en"), "https://example.org/help");
    EXPECT_EQ(menu::socialPageUrl(), "https://example.org/");
    // rfind with position 0 can match only at the start, so this is a prefix test. The Korean key
    // was not touched, so its address must still be a full one.
    EXPECT_EQ(menu::supportUrl("ko").rfind("https://", 0), 0u);
}

}  // namespace
