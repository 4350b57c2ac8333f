/*
 * Applies a chosen language in steps whose order matters: the setting is stored, the search paths
 * change, and only then are strings, pictures and fonts loaded again, since those loads depend on
 * the paths.
 */
#include "shell/LanguageSwitch.h"

#include "base/Log.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/label/Label.h"
#include "engine2d/label/SystemFonts.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "shell/AppManager.h"
#include "shell/LanguageFolder.h"
#include "shell/Trace.h"
#include "shell/VarList.h"

namespace janggi::shell {

std::string switchLanguage(const std::string& code) {
    AppManager::setLanguageChoice(code);
    VarList::set("SVR_LANGUAGE", code);
    const std::string folder = languageFolderFor(code);
    e2d::FileUtils& files = e2d::FileUtils::getInstance();
    // An unlisted code resolves to the English folder itself, which then simply appears twice.
    files.setSearchPaths({resourceDirectory(0).directory, folder, "gfx/game/en"});

    AppManager* app = AppManager::sharedAppManager();
    app->reloadStrings();
    // Sprites on screen keep the frames and textures they hold; new ones
    // take the new language's pictures.
    e2d::SpriteFrameCache& frames = e2d::SpriteFrameCache::getInstance();
    // The sheet has the same name in each language, so the old frames have to go before the new
    // ones are added.
    frames.removeSpriteFramesFromFile("lang.plist");
    if (!frames.addSpriteFramesWithFile("lang.plist")) {
        JLOG_WARN("app", "the pictures of %s cannot be loaded", folder.c_str());
    }
    app->cleanupCache();
    e2d::useSystemFontsFor(languageFolderName(folder));
    JLOG_INFO("app", "language %s (%s)", code.c_str(), folder.c_str());
    traceLanguage(code, folder);
    return folder;
}

void traceLanguage(const std::string& code, const std::string& folder) {
    Json::Value v(Json::objectValue);
    v["code"] = code;
    v["folder"] = folder;
    // The font is read at the moment of the call, so switchLanguage traces after choosing the
    // system fonts.
    v["font"] = e2d::Label::getSystemFontFile();
    trace("language", v);
}

}  // namespace janggi::shell
