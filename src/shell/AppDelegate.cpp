#include "shell/AppDelegate.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine2d/audio/AudioEngine.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/base/TextureContainer.h"
#include "engine2d/label/SystemFonts.h"
#include "engine2d/network/HttpClient.h"
#include "engine2d/network/HttpDispatch.h"
#include "engine2d/renderer/Texture2D.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/GLView.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/SpriteFrameCache.h"
#include "host/AppFlags.h"
#include "host/Host.h"
#include "janggi/ProductKeys.h"
#include "online/PhotonManager.h"
#include "shell/AppManager.h"
#include "shell/LanguageFolder.h"
#include "shell/LanguageSwitch.h"
#include "shell/VarList.h"
#include "util/Random.h"
#include "util/Uuid.h"
#include "web/VersionCheckManager.h"

namespace {

constexpr const char* kTag = "app";
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;

// Starts decoding the textures of the launch sheets (set 0 and the logo) on
// the engine's loader thread, so that they decode while the manager starts;
// set 0 then finds them in the texture cache.
void prefetchLaunchTextures(const std::string& languageFolder) {
    e2d::FileUtils& files = e2d::FileUtils::getInstance();
    std::vector<std::string> paths;
    for (const char* name : {"common.etex", "nopolygon.etex", "logo.etex"}) {
        paths.push_back(files.fullPathForFilename(name));
    }
    for (const std::string& folder : {languageFolder, std::string("gfx/game/en")}) {
        const std::string lang = files.fullPathForFilename(folder + "/lang.etex");
        if (!lang.empty()) {
            paths.push_back(lang);
            break;
        }
    }
    e2d::TextureCache& textures = e2d::TextureCache::getInstance();
    for (const std::string& path : paths) {
        if (!path.empty() && textures.getTextureForKey(path) == nullptr) {
            textures.addImageAsync(path, [](e2d::Texture2D*) {});
        }
    }
}

// Turns the prefetched textures into cache entries before set 0 asks for them.
void finishPrefetch() {
    e2d::TextureCache& textures = e2d::TextureCache::getInstance();
    textures.waitForLoader();
    while (textures.pendingAsyncCount() > 0 && textures.processAsyncCompletions(1) > 0) {
    }
}

}  // namespace

AppDelegate::AppDelegate(LaunchOptions options) : m_options(std::move(options)) {}

AppDelegate::~AppDelegate() {
    if (!m_launched) return;
    AppManager::purgeSharedAppManager();
    VarList::destroy();
    VersionCheckManager::closeInstance();
    e2d::AudioEngine::end();
    // Requests still in flight are cancelled before the engine they report to ends.
    e2d::network::HttpClient::destroyInstance();
    e2d::Director::destroyInstance();
    janggi::online::PhotonManager::closeInstance();
}

void AppDelegate::seedRandom() const {
    if (m_options.seed) {
        vkutils::srand(*m_options.seed);
    } else {
        vkutils::srand();
    }
}

bool AppDelegate::applicationDidFinishLaunching() {
    e2d::Director& director = e2d::Director::getInstance();
    // From here on the teardown has engine parts to end, whatever fails.
    m_launched = true;
    e2d::FileUtils& files = e2d::FileUtils::getInstance();
    if (!m_options.assetRoot.empty()) files.setDefaultResourceRootPath(m_options.assetRoot);
    // The launch sheets' textures decode on the loader thread while the window
    // opens and the manager starts. Every size class uses the same folder, so
    // it is known before the frame size is.
    if (auto key = e2d::TextureKey::fromHex(janggi::keys::kTextureKeyHex)) {
        e2d::TextureCache::getInstance().setTextureKey(*key);
    }
    files.setSearchPaths({janggi::shell::resourceDirectory(0).directory});
    std::string language = AppManager::getLanguageChoice();
    if (language.empty()) language = janggi::host::Host::getInstance().getLanguage();
    prefetchLaunchTextures(janggi::shell::languageFolderFor(language.empty() ? "en" : language));

    if (m_options.makeView) {
        e2d::GLView* view = m_options.makeView();
        if (view == nullptr) return false;
        director.setOpenGLView(view);
    }
    e2d::GLView* view = director.getOpenGLView();

    director.setProjection(e2d::Director::Projection::TwoD);
    director.setAnimationInterval(1.0 / 60.0);
    const e2d::Size frame = view->getFrameSize();
    g_txtScaleFactor = std::min(frame.width / kDesignWidth, frame.height / kDesignHeight);

    if (frame.width <= 800.0f && frame.height <= 480.0f) {
        e2d::Texture2D::setDefaultAlphaPixelFormat(e2d::Texture2D::PixelFormat::RGBA4444);
    }
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, e2d::ResolutionPolicy::ExactFit);
    e2d::network::attachHttpDispatch(director);

    seedRandom();

    const janggi::shell::ResourceDirectory& sizeClass = janggi::shell::resourceDirectory(0);
    files.setSearchPaths({janggi::shell::sizeClassFolderFor(frame.height)});
    director.setContentScaleFactor(sizeClass.height / kDesignHeight);

    VersionCheckManager::getInstance()->setServer(m_options.versionServer);
    AppManager* app = AppManager::sharedAppManager();
    seedRandom();

    // A language chosen in the options replaces the device's.
    if (const std::string chosen = AppManager::getLanguageChoice(); !chosen.empty()) {
        VarList::set("SVR_LANGUAGE", chosen);
    }
    const std::string folder = janggi::shell::languageFolderFor(VarList::get("SVR_LANGUAGE"));
    files.addSearchPath(folder);
    files.addSearchPath("gfx/game/en");
    e2d::useSystemFontsFor(janggi::shell::languageFolderName(folder));
    janggi::shell::traceLanguage(VarList::get("SVR_LANGUAGE"), folder);
    // The tables were read before the language folder was searched; read
    // them again so that a Korean player gets Korean texts.
    app->reloadStrings();

    finishPrefetch();
    app->loadResource(0);
    firstLaunchData();

    // The GDPR consent check has nothing to decide on the desktop.

    const bool korean = janggi::shell::isKoreanLanguage(VarList::get("SVR_LANGUAGE"));
    const char* first = korean && !AppManager::getAgree() ? "AgreeScene" : "Logo";
    if (!AppManager::replaceScene(first, 0.0f)) return false;
    g_bAppInitEnd = true;
    return true;
}

void AppDelegate::firstLaunchData() {
    AppManager* app = AppManager::sharedAppManager();
    const int launches = AppManager::getPlayCnt() + 1;
    AppManager::setPlayCnt(launches);
    if (launches == 1) {
        char uuid[64] = {};
        M_Create_UUID(uuid);
        std::string text(uuid);
        if (text.size() > 16) text = text.substr(text.size() - 16);
        AppManager::setUUID(text);
        AppManager::setStageOpenOn(true);

        // A counter of 1 with the player's files on disk means the settings
        // were lost, not that this is a new player: their files stay.
        if (!app->launchReadSaveInfo()) {
            SaveInfoData& info = app->getSaveInfoData();
            info.setUserIndexName(0, "local");
            info.setAppDataInt(0, 0, 1.0f);
            info.setAppDataInt(0, 1, 0.0f);
            app->setCurUserIndex(static_cast<int>(info.getAppDataInt(0, 1)));
            app->setCurUserName(info.getUserName(app->getCurUserIndex()));
            app->saveSaveDataInfo();
        }
        if (!app->launchReadSave()) {
            app->initSaveData();
            app->resetGiftTime();
            app->setGiftElaspeTime(AppManager::kGiftIntervalMs);
            app->saveSaveData();
        }
    } else if (!app->loadSaveData()) {
        app->initSaveData();
        app->saveSaveData();
    }
}

void AppDelegate::applicationDidEnterBackground() {
    if (AppManager* app = AppManager::peekSharedAppManager()) app->onEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    if (AppManager* app = AppManager::peekSharedAppManager()) app->onEnterForeground();
}

void AppDelegate::applicationScreenSizeChanged(int width, int height) {
    if (width < 1 || height < 1) return;
    e2d::Director& director = e2d::Director::getInstance();
    e2d::GLView* view = director.getOpenGLView();
    const e2d::Size frame = view->getFrameSize();
    if (frame.width == static_cast<float>(width) && frame.height == static_cast<float>(height)) {
        return;
    }
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    e2d::ResolutionPolicy policy = view->getResolutionPolicy();
    if (policy == e2d::ResolutionPolicy::Unknown) policy = e2d::ResolutionPolicy::ExactFit;
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, policy);
    if (AppManager* app = AppManager::peekSharedAppManager()) app->computeFullScreenFactors();
}
