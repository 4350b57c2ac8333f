// The inventory of names the game asks for (assets/inventory/*.txt) and the
// search path of one language over the built asset root, shared by the tests
// that load the assets through the engine.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine2d/base/FileUtils.h"
#include "engine2d/base/TextureContainer.h"
#include "engine2d/renderer/TextureCache.h"
#include "janggi/ProductKeys.h"

namespace assetcheck {

// Lines of an inventory file without comments and blank lines.
inline std::vector<std::string> inventory(const std::string& file) {
    std::ifstream in(std::string(JANGGI_ASSET_INVENTORY) + "/" + file);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        out.push_back(line);
    }
    return out;
}

// The sixteen language folders (gfx/game/<folder>).
inline constexpr const char* kLanguages[] = {"kor", "en", "de",    "es", "fr", "it", "ja", "pt",
                                             "ru",  "tr", "zh_tw", "hi", "in", "th", "vi", "zh_cn"};

// The game's search path for a language (size class, language, English,
// root) and the key its sealed textures open with.
inline void useLanguage(const std::string& lang) {
    const std::string root = JANGGI_ASSET_ROOT;
    e2d::FileUtils::getInstance().setSearchPaths(
        {root + "/gfx/game/small", root + "/gfx/game/" + lang, root + "/gfx/game/en", root});
    e2d::TextureCache::getInstance().setTextureKey(
        *e2d::TextureKey::fromHex(janggi::keys::kTextureKeyHex));
}

}  // namespace assetcheck
