// The asset folders chosen at launch: the language folder for a device
// language code, and the size class for a frame height. Pure functions.
#pragma once

#include <string>
#include <string_view>

namespace janggi::shell {

// "ko" -> "gfx/game/kor", "zh_TW" (or "zh-TW") -> "gfx/game/zh_tw",
// "nl" -> "gfx/game/en". Prefixes are compared without regard to letter case.
std::string languageFolderFor(std::string_view language);

// The folder's own name: "gfx/game/kor" -> "kor".
std::string_view languageFolderName(std::string_view folder);

// True when the code selects Korean ("ko", "KO", "ko_KR", ...): the player
// who is shown the consent screen.
bool isKoreanLanguage(std::string_view language);

// The sixteen languages a player can choose, by folder name, in the order
// the options show them, and the code that selects each.
struct LanguageChoice {
    const char* folder;  // "kor", "en", ...
    const char* code;    // "ko", "en", ...
};
inline constexpr int kLanguageChoiceCount = 16;
const LanguageChoice& languageChoice(int index);
// The index of the choice whose folder the code selects.
int languageChoiceIndexFor(std::string_view language);

// The size-class folder for a frame height (every class uses "gfx/game/small").
std::string sizeClassFolderFor(float frameHeight);

// The 19 records of the resource directory table, in order: three size
// classes, then the sixteen language folders. Every record's size is 720 x 1280.
struct ResourceDirectory {
    float width;
    float height;
    const char* directory;
};
inline constexpr int kResourceDirectoryCount = 19;
const ResourceDirectory& resourceDirectory(int index);

}  // namespace janggi::shell
