/*
 * Looks up each address in the settings store and passes the built-in page as the default for a
 * key that has no value.
 */
#include "menu/MenuLinks.h"

#include <cctype>

#include "engine2d/settings/SettingsStore.h"

namespace menu {

namespace {

constexpr const char* kSocialPage = "https://ninefold-board.github.io/";
constexpr const char* kSupportKo = "https://ninefold-board.github.io/support/ko/";
constexpr const char* kSupportEn = "https://ninefold-board.github.io/support/en/";

}  // namespace

std::string socialPageUrl() {
    return e2d::SettingsStore::getInstance().getString(kSocialPageKey, kSocialPage);
}

std::string supportUrl(const std::string& language) {
    // Only the first two letters count, so "KO_kr" is Korean; the size test keeps "" and "k" from
    // being indexed. tolower needs the unsigned char cast because a negative char is undefined
    // there.
    const bool korean = language.size() >= 2 &&
                        std::tolower(static_cast<unsigned char>(language[0])) == 'k' &&
                        std::tolower(static_cast<unsigned char>(language[1])) == 'o';
    e2d::SettingsStore& store = e2d::SettingsStore::getInstance();
    return korean ? store.getString(kSupportKoKey, kSupportKo)
                  : store.getString(kSupportEnKey, kSupportEn);
}

}  // namespace menu
