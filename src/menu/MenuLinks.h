// The addresses the options slide opens: the maker's social page and the
// support site in Korean and English. They are settings (the settings store
// keys below), so a build or a player can point them elsewhere; the defaults
// are the project's own pages.
#pragma once

#include <string>

namespace menu {

inline constexpr const char* kSocialPageKey = "menu_social_url";
inline constexpr const char* kSupportKoKey = "menu_support_url_ko";
inline constexpr const char* kSupportEnKey = "menu_support_url_en";

std::string socialPageUrl();
// The Korean page when the language starts with "ko" in any letter case.
std::string supportUrl(const std::string& language);

}  // namespace menu
