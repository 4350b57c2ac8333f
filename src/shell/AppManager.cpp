#include "shell/AppManager.h"

// [SECTION] Instance  [SECTION] Initialisation  [SECTION] Scenes by name
// [SECTION] Timers and messages  [SECTION] Sprite sheets  [SECTION] Host callbacks

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "AudioEngine.h"
#include "Director.h"
#include "Scene.h"
#include "SpriteFrameCache.h"
#include "Transition.h"
#include "host/AppFlags.h"
#include "host/GameMessageQueue.h"
#include "online/PhotonManager.h"
#include "online/PlayGameServices.h"
#include "shell/LoadingLayer.h"
#include "shell/VarList.h"
#include "util/Log.h"

namespace {

constexpr const char* kTag = "app";
constexpr const char* kTimerOwnerKeyTick = "tick";
constexpr const char* kTimerKeyMessages = "gameMessageTimer";
constexpr const char* kTimerKeyClock = "gameTime";
constexpr const char* kThisApp = "com.velkor.hexaplay";

std::map<std::string, AppManager::SceneFactory>& sceneFactories() {
    static std::map<std::string, AppManager::SceneFactory> s_factories;
    return s_factories;
}

// The frame files of each sprite-sheet set.
const std::vector<std::string>& sheetSet(int set) {
    static const std::vector<std::string> kSets[3] = {
        {"common.plist", "nopolygon.plist", "lang.plist"},
        {"bg.plist", "menu.plist", "menuui.plist", "game.plist", "gameui.plist"},
        {"game.plist", "gameui.plist"},
    };
    static const std::vector<std::string> kNone;
    return set >= 0 && set < 3 ? kSets[set] : kNone;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// [SECTION] Instance

float g_txtScaleFactor = 1.0f;

AppManager* AppManager::s_instance = nullptr;

AppManager* AppManager::sharedAppManager() {
    if (s_instance == nullptr) {
        s_instance = new AppManager();
        s_instance->init();
    }
    return s_instance;
}

AppManager* AppManager::peekSharedAppManager() { return s_instance; }

void AppManager::purgeSharedAppManager() {
    AppManager* manager = s_instance;
    s_instance = nullptr;
    delete manager;
}

AppManager::AppManager() { e2d::AudioEngine::getInstance().setBackgroundMusicVolume(0.5f); }

AppManager::~AppManager() {
    janggi::host::setCallbackTarget(nullptr);
    m_dispatcher.removeVkPlayGameListener(this);
    m_dispatcher.setVkPlayGameListener({});
    m_shuttingDown = true;
    if (e2d::Director* director = e2d::Director::peekInstance()) {
        director->getScheduler().unscheduleAllForTarget(this);
    }
    janggi::host::GameMessageQueue::shared().clear();
    setGameServices(nullptr);
    m_services.reset();
    if (m_loadingLayer != nullptr) m_loadingLayer->release();
    m_loadingLayer = nullptr;
}

// [SECTION] Initialisation

void AppManager::computeFullScreenFactors() {
    e2d::GLView* view = e2d::Director::getInstance().getOpenGLView();
    const e2d::Size frame = view->getFrameSize();
    if (frame.width <= 0.0f || frame.height <= 0.0f) return;
    const float m = std::min(frame.width / 720.0f, frame.height / 1280.0f);
    m_fx = m / view->getScaleX();
    m_fy = m / view->getScaleY();
}

void AppManager::init() {
    setSvrTimeMs(localClockMs() / 1000);
    computeFullScreenFactors();
    setVerIng(false);
    m_shuttingDown = false;
    VarList::setInitVar();

    m_loadingLayer = LoadingLayer::create();
    if (m_loadingLayer != nullptr) m_loadingLayer->retain();
    m_dispatcher.addVkPlayGameListener(this);

    // The game services: the session manager for the online commands, the
    // host for the rest.
    m_services = std::make_unique<janggi::online::PlayGameServices>(
        *janggi::online::PhotonManager::getInstance(), kThisApp);
    setGameServices(m_services.get());
    janggi::host::clearRewardState();

    loadSaveDataInfo();
    loadGiboInfo();
    setCurUserIndex(static_cast<int>(getSaveInfoData().getAppDataInt(0, 1)));
    setCurUserName(getSaveInfoData().getUserName(getCurUserIndex()));

    loadSaveData();
    if (getSaveData().getFileVersion() < 1) {
        getSaveData().setFileVersion(1);
        saveSaveData();
    }
    selectSaveSlot();
    getMyData().country = VarList::get("SVR_COUNTRY");
    onSaveDataLoaded();

    m_gameSpeed = getGameSpeed();
    setYoutubeShowOn(true);
    janggi::host::setCallbackTarget(this);

    e2d::Scheduler& scheduler = e2d::Director::getInstance().getScheduler();
    scheduler.schedule([this](float dt) { onFrame(dt); }, this, 0.0f, e2d::kRepeatForever, 0.0f,
                       false, kTimerKeyClock);
    scheduler.schedule([this](float dt) { tick(dt); }, this, 1.0f / 60.0f, e2d::kRepeatForever,
                       0.0f, false, kTimerOwnerKeyTick);
    scheduler.schedule([this](float dt) { gameMessageTimer(dt); }, this, 0.02f, e2d::kRepeatForever,
                       0.0f, false, kTimerKeyMessages);
}

void AppManager::selectSaveSlot() {
    SaveData& save = getSaveData();
    if (!save.getSaveSvrNameOn() || equalsIgnoringCase(save.getSaveName(), getCurUserName())) {
        return;
    }
    const int slots = static_cast<int>(getSaveInfoData().getAppDataInt(0, 0));
    for (int slot = 0; slot < slots; ++slot) {
        const std::string text = loadSaveDataIndex(slot);
        if (text.empty()) continue;
        SaveData candidate;
        if (candidate.setfromJsonString(text) != SaveData::Load::Applied) continue;
        if (!equalsIgnoringCase(candidate.getSaveName(), getCurUserName())) continue;
        save.reset();
        if (save.setfromJsonString(text) == SaveData::Load::Applied) return;
    }
    initSaveData();
    saveSaveData();
}

// [SECTION] Scenes by name

void AppManager::registerScene(const std::string& name, SceneFactory factory) {
    sceneFactories()[name] = std::move(factory);
}

bool AppManager::hasScene(const std::string& name) {
    const auto it = sceneFactories().find(name);
    return it != sceneFactories().end() && it->second;
}

e2d::Scene* AppManager::createScene(const std::string& name) {
    const auto it = sceneFactories().find(name);
    if (it == sceneFactories().end() || !it->second) {
        JLOG_ERROR(kTag, "no scene is registered as %s", name.c_str());
        return nullptr;
    }
    e2d::Scene* scene = it->second();
    if (scene == nullptr) {
        JLOG_ERROR(kTag, "the scene %s could not be made", name.c_str());
        return nullptr;
    }
    scene->setName(name);
    return scene;
}

std::string AppManager::runningSceneName() {
    e2d::Director* director = e2d::Director::peekInstance();
    if (director == nullptr || director->getRunningScene() == nullptr) return {};
    return director->getRunningScene()->getName();
}

bool AppManager::replaceScene(const std::string& name, float fadeSeconds) {
    e2d::Scene* scene = createScene(name);
    if (scene == nullptr) return false;
    e2d::Director& director = e2d::Director::getInstance();
    if (director.getRunningScene() == nullptr) {
        director.runWithScene(scene);
    } else if (fadeSeconds > 0.0f) {
        director.replaceScene(e2d::TransitionFade::create(fadeSeconds, scene));
    } else {
        director.replaceScene(scene);
    }
    return true;
}

// [SECTION] Timers and messages

void AppManager::onFrame(float dt) {
    m_gameTime += double{dt};
    janggi::shell::setTraceTime(m_gameTime);
    const std::string name = runningSceneName();
    if (!name.empty() && name != m_lastSceneName) {
        m_lastSceneName = name;
        Json::Value fields(Json::objectValue);
        fields["name"] = name;
        trace("scene", fields);
    }
}

void AppManager::gameMessageTimer(float) {
    if (m_shuttingDown) return;
    m_dispatcher.pumpGameMessage(janggi::host::GameMessageQueue::shared());
}

// [SECTION] Sprite sheets

void AppManager::loadResource(int set) {
    m_resourceSet = set;
    auto& frames = e2d::SpriteFrameCache::getInstance();
    for (const std::string& file : sheetSet(set)) {
        if (!frames.isSpriteFramesWithFileLoaded(file) && !frames.addSpriteFramesWithFile(file)) {
            JLOG_ERROR(kTag, "sprite sheet %s did not load", file.c_str());
        }
    }
}

bool AppManager::checkLoadResourceEnd() const {
    const auto& frames = e2d::SpriteFrameCache::getInstance();
    for (const std::string& file : sheetSet(m_resourceSet)) {
        if (!frames.isSpriteFramesWithFileLoaded(file)) return false;
    }
    return true;
}

// [SECTION] Host callbacks

void AppManager::setSoundMuted(bool muted) {
    setMusicOn(!muted);
    setSoundOn(!muted);
    auto& audio = e2d::AudioEngine::getInstance();
    if (muted) {
        audio.stopBackgroundMusic();
        audio.stopAllEffects();
    }
}

void AppManager::resumeSound() { e2d::AudioEngine::getInstance().resumeBackgroundMusic(); }

void AppManager::pauseMainLayer() {}

void AppManager::endEngine() { e2d::Director::getInstance().end(); }

void AppManager::setCloudReset(bool reset) { setCloudRest(reset); }

bool AppManager::getCloudReset() { return getCloudRest(); }

void AppManager::onEnterBackground() {}

void AppManager::onEnterForeground() {}
