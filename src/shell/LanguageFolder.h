// The asset folders chosen at launch: the language folder for a device
// language code, and the size class for a frame height. Pure functions.
#pragma once

#include <string>
#include <string_view>

namespace janggi::shell {

// "ko" -> "gfx/game/kor", "zh_TW" -> "gfx/game/zh_tw", "nl" -> "gfx/game/en".
// Prefixes are compared without regard to letter case.
std::string languageFolderFor(std::string_view language);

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
