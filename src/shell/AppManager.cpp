/*
 * Holds the program-wide manager, a single instance that is made on first use and ties the engine,
 * the host, the game services and the player's save together. Its init loads the sounds, texts and
 * save data, then connects the callbacks and timers that drive it from there on. Scenes are made
 * by name from registered factories. Calls from the host are moved to the main thread before they
 * touch the manager, and replies from the game services arrive as JSON text that fills the two
 * player records. The destructor cuts these connections before it frees what they use.
 */
#include "shell/AppManager.h"

// [SECTION] Instance  [SECTION] Initialisation  [SECTION] Scenes by name
// [SECTION] Timers and messages  [SECTION] Sprite sheets  [SECTION] Host callbacks

#include <algorithm>
#include <cctype>
#include <map>
#include <thread>
#include <utility>

#include "base/Files.h"
#include "base/JsonText.h"
#include "base/Log.h"
#include "engine2d/audio/AudioEngine.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Transition.h"
#include "host/AppFlags.h"
#include "host/GameMessageQueue.h"
#include "host/Host.h"
#include "online/OnlineConfig.h"
#include "online/PhotonManager.h"
#include "online/PlayGameServices.h"
#include "shell/LoadingLayer.h"
#include "shell/VarList.h"
#include "ui/PopLayer.h"
#include "ui/UiServices.h"
#include "ui/VkLayer.h"

namespace {

constexpr const char* kTag = "app";
// The three timers share the manager as their target, so each has a key of its own to tell it
// apart.
constexpr const char* kTimerOwnerKeyTick = "tick";
constexpr const char* kTimerKeyMessages = "gameMessageTimer";
constexpr const char* kTimerKeyClock = "gameTime";

// The map is built on the first call, so a scene can be registered during static initialisation,
// whichever source file comes first.
std::map<std::string, AppManager::SceneFactory>& sceneFactories() {
    static std::map<std::string, AppManager::SceneFactory> s_factories;
    return s_factories;
}

}  // namespace

// [SECTION] Instance

float g_txtScaleFactor = 1.0f;

// Whichever thread calls first is taken as the main thread for the rest of the process, and
// onMainThread relies on that answer.
std::thread::id AppManager::mainThreadId() {
    // The first call comes from launch, on the main thread.
    static const std::thread::id s_main = std::this_thread::get_id();
    return s_main;
}

AppManager* AppManager::s_instance = nullptr;

AppManager* AppManager::sharedAppManager() {
    // The pointer is set before init runs, so code reached from init that asks for the manager
    // gets this object and does not start a second one.
    if (s_instance == nullptr) {
        mainThreadId();
        s_instance = new AppManager();
        s_instance->init();
    }
    return s_instance;
}

// Null before the first use and after the purge. Late callbacks use this one, because
// sharedAppManager would create a new manager during shutdown.
AppManager* AppManager::peekSharedAppManager() { return s_instance; }

// The pointer is cleared before the delete, so anything that peeks while the destructor runs finds
// null and not a half-destroyed manager.
void AppManager::purgeSharedAppManager() {
    AppManager* manager = s_instance;
    s_instance = nullptr;
    delete manager;
}

AppManager::AppManager() { e2d::AudioEngine::getInstance().setBackgroundMusicVolume(0.5f); }

AppManager::~AppManager() {
    // The host, the UI services and the dispatcher hold pointers or lambdas that lead back to this
    // object, so they are disconnected before its parts are released.
    janggi::host::setCallbackTarget(nullptr);
    ui::setUiServices({});
    vkutils::setSaveObserver({});
    m_resources.setHooks({});
    m_resources.soundUnLoad();
    m_dispatcher.removeVkPlayGameListener(this);
    m_dispatcher.setVkPlayGameListener({});
    m_shuttingDown = true;
    // Only an existing director is used. Its timers and frame hook capture this manager and must
    // not fire once it is gone.
    if (e2d::Director* director = e2d::Director::peekInstance()) {
        director->getScheduler().unscheduleAllForTarget(this);
        director->removeFrameHook(m_frameHook);
    }
    janggi::host::GameMessageQueue::shared().clear();
    // The base class keeps a plain pointer to the services, so it is cleared before the object it
    // points to is freed.
    setGameServices(nullptr);
    m_services.reset();
    // Balances the retain in init.
    if (m_loadingLayer != nullptr) m_loadingLayer->release();
    m_loadingLayer = nullptr;
    m_resources.cleanupCache();
}

// [SECTION] Initialisation

void AppManager::computeFullScreenFactors() {
    // Works out the factors that undo the uneven stretch of the view. For a frame of 1440 by 1280,
    // m = min(2, 1) = 1 and the view scales are 2 and 1, so the factors are 0.5 and 1: multiplied
    // by the view scale, both axes end at m.
    e2d::GLView* view = e2d::Director::getInstance().getOpenGLView();
    const e2d::Size frame = view->getFrameSize();
    // A frame without an area keeps the previous factors, as a scale of zero could not be divided
    // by.
    if (frame.width <= 0.0f || frame.height <= 0.0f) return;
    const float m = std::min(frame.width / 720.0f, frame.height / 1280.0f);
    m_fx = m / view->getScaleX();
    m_fy = m / view->getScaleY();
    ui::setFullScreenFactors(m_fx, m_fy);
}

void AppManager::init() {
    setSvrTimeMs(localClockMs() / 1000);
    // Comes before installUiServices, which copies the two factors.
    computeFullScreenFactors();
    setVerIng(false);
    m_shuttingDown = false;
    VarList::setInitVar();

    m_loadingLayer = LoadingLayer::create();
    // The manager uses this one layer for as long as it lives, so it takes its own reference;
    // create alone would not keep the layer past the autorelease.
    if (m_loadingLayer != nullptr) m_loadingLayer->retain();
    m_dispatcher.addVkPlayGameListener(this);

    // The game services: the session manager for the online commands, the
    // host for the rest.
    m_services = std::make_unique<janggi::online::PlayGameServices>(
        *janggi::online::PhotonManager::getInstance(), janggi::online::kApplicationId);
    setGameServices(m_services.get());
    janggi::host::clearRewardState();

    // These hooks only write trace entries, and they capture nothing from the manager.
    m_resources.setHooks({[](const std::string& name, int) {
                              Json::Value fields(Json::objectValue);
                              fields["name"] = name;
                              trace("sound", fields);
                          },
                          [](const std::string& track) {
                              Json::Value fields(Json::objectValue);
                              fields["track"] = track;
                              trace("music", fields);
                          },
                          [](int set) {
                              Json::Value fields(Json::objectValue);
                              fields["set"] = set;
                              trace("sheets", fields);
                          }});
    m_resources.soundLoad();
    m_resources.stringLoad();
    vkutils::setSaveObserver([](const std::string& file) {
        Json::Value fields(Json::objectValue);
        fields["file"] = file;
        trace("save", fields);
    });
    installUiServices();
    m_invitedAtLogin = false;
    m_invited = false;

    // Remembered for firstLaunchData, which creates a new user record only when none could be
    // read.
    m_launchReadSaveInfo = loadSaveDataInfo();
    loadGiboInfo();
    // Value (0, 1) of the user file holds the index of the current user as a float, hence the
    // cast. The name is then looked up by that index.
    setCurUserIndex(static_cast<int>(getSaveInfoData().getAppDataInt(0, 1)));
    setCurUserName(getSaveInfoData().getUserName(getCurUserIndex()));

    // The result has to be kept now: the version step below may write a save file, and after that
    // a look at the disk could no longer tell a new player from a returning one.
    m_launchReadSave = loadSaveData();
    // Without a readable save the player starts from the first-launch values,
    // not from bare defaults that the version step below would write.
    if (!m_launchReadSave) initSaveData();
    // A save with a version below 1 is marked as version 1 and written at once, so the step is not
    // repeated at the next launch.
    if (getSaveData().getFileVersion() < 1) {
        getSaveData().setFileVersion(1);
        saveSaveData();
    }
    selectSaveSlot();
    getMyData().country = VarList::get("SVR_COUNTRY");
    // Copies the save into the player's record and books a match left running as a loss. That can
    // send achievements, so it needs both the loaded save and the game services set above.
    onSaveDataLoaded();

    m_gameSpeed = getGameSpeed();
    setYoutubeShowOn(true);
    // Host callbacks are accepted only from here on, when the resources and the save they may
    // touch are loaded.
    janggi::host::setCallbackTarget(this);

    janggi::online::SessionHooks hooks;
    hooks.installationUuid = [] { return getUUID(); };
    // The work may run later than the call, so it looks the manager up again and does nothing if
    // it has gone. The two flags are set as opposites, so exactly one side counts as the host.
    hooks.masterFlags = [](bool localIsMaster) {
        onMainThread([localIsMaster] {
            if (AppManager* app = peekSharedAppManager()) {
                app->getMyData().host = localIsMaster;
                app->getOppData().host = !localIsMaster;
            }
        });
    };
    janggi::online::PhotonManager::getInstance()->setHooks(std::move(hooks));

    e2d::Scheduler& scheduler = e2d::Director::getInstance().getScheduler();
    scheduler.schedule([this](float dt) { onFrame(dt); }, this, 0.0f, e2d::kRepeatForever, 0.0f,
                       false, kTimerKeyClock);
    // Scene changes take effect after the scheduler ran; the hook sees them in
    // the same frame.
    m_frameHook = e2d::Director::getInstance().addFrameHook([this] { traceSceneChange(); });
    scheduler.schedule([this](float dt) { tick(dt); }, this, 1.0f / 60.0f, e2d::kRepeatForever,
                       0.0f, false, kTimerOwnerKeyTick);
    // Messages are taken from the queue on a timer, 0.02 s apart, so they are handled on the main
    // thread.
    scheduler.schedule([this](float dt) { gameMessageTimer(dt); }, this, 0.02f, e2d::kRepeatForever,
                       0.0f, false, kTimerKeyMessages);
}

void AppManager::installUiServices() {
    ui::UiServices services;
    services.playSoundEffect = [this](const std::string& name) {
        return m_resources.playSoundEffect(name);
    };
    services.getString = [this](const std::string& key) {
        return m_resources.getstringDataStr(key);
    };
    services.popupChanged = [](const PopLayer& popup, bool opened) {
        Json::Value fields(Json::objectValue);
        fields["message"] = popup.getMessageKey();
        trace(opened ? "popup_open" : "popup_close", fields);
    };
    // These are copies. A later change of the frame size reaches the UI through
    // setFullScreenFactors in computeFullScreenFactors.
    services.fx = m_fx;
    services.fy = m_fy;
    ui::setUiServices(std::move(services));
}

// [SECTION] Scenes by name

void AppManager::registerScene(const std::string& name, SceneFactory factory) {
    // Registering a name again replaces its factory.
    sceneFactories()[name] = std::move(factory);
}

bool AppManager::hasScene(const std::string& name) {
    const auto it = sceneFactories().find(name);
    // An entry with an empty factory counts as not registered, the same test that createScene
    // makes.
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
    // The name travels with the scene: runningSceneName and the scene trace read it back from
    // there.
    scene->setName(name);
    return scene;
}

std::string AppManager::runningSceneName() {
    e2d::Director* director = e2d::Director::peekInstance();
    // An empty name means that there is no director or no running scene.
    if (director == nullptr || director->getRunningScene() == nullptr) return {};
    return director->getRunningScene()->getName();
}

bool AppManager::replaceScene(const std::string& name, float fadeSeconds) {
    e2d::Scene* scene = createScene(name);
    if (scene == nullptr) return false;
    e2d::Director& director = e2d::Director::getInstance();
    // The first scene has nothing to replace, so it is started directly and the fade time is
    // ignored.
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
    // The sum is kept as a double, so small frame times still add up correctly after a long
    // session.
    m_gameTime += double{dt};
    janggi::shell::setTraceTime(m_gameTime);
}

void AppManager::traceSceneChange() {
    const std::string name = runningSceneName();
    // Runs every frame but writes only when the name changes. A running scene without a name is
    // passed over, and the last known name stays.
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

// Starts loading the textures of a sheet set in the background, so that they are already in the
// cache when the set is loaded. Textures that are missing or already cached are skipped.
void AppManager::prefetchResource(int set) {
    e2d::FileUtils& files = e2d::FileUtils::getInstance();
    e2d::TextureCache& textures = e2d::TextureCache::getInstance();
    for (const std::string& plist : AppResources::frameFilesOf(set)) {
        const std::string path =
            files.fullPathForFilename(plist.substr(0, plist.size() - 6) + ".etex");
        // The empty callback is enough, as the cache entry is all that is wanted.
        if (!path.empty() && textures.getTextureForKey(path) == nullptr) {
            textures.addImageAsync(path, [](e2d::Texture2D*) {});
        }
    }
}

// [SECTION] Host callbacks

void AppManager::onMainThread(std::function<void()> work) {
    // On the main thread (the desktop host calls from there) the work runs at
    // once, also while the engine is paused in the background.
    if (std::this_thread::get_id() == mainThreadId()) {
        work();
        return;
    }
    // From another thread the work is queued for the scheduler, or dropped when there is no
    // director to run it. Queued work runs later, so it must look up the manager and the layer
    // itself, as the callers below do.
    e2d::Director* director = e2d::Director::peekInstance();
    if (director == nullptr) return;
    director->getScheduler().performFunctionInMainThread(std::move(work));
}

void AppManager::setSoundMuted(bool muted) {
    onMainThread([muted] {
        AppManager* app = peekSharedAppManager();
        if (app == nullptr) return;
        // Both switches are set together, so unmuting turns music and effects on whatever they
        // were before the mute.
        setMusicOn(!muted);
        setSoundOn(!muted);
        if (muted) {
            app->stopBackgroundTrack();
            e2d::AudioEngine::getInstance().stopAllEffects();
        } else {
            app->playBackgroundTrack(AppResources::kBackgroundMusic);
        }
    });
}

void AppManager::resumeSound() {
    onMainThread([] {
        if (AppManager* app = peekSharedAppManager()) app->soundResume();
    });
}

void AppManager::pauseMainLayer() {
    onMainThread([] {
        AppManager* app = peekSharedAppManager();
        // Checked inside the queued work, because the layer may have been unregistered between the
        // call and the frame that runs it.
        if (app == nullptr || app->m_mainLayer == nullptr) return;
        if (e2d::Director::getInstance().getRunningScene() != nullptr) app->m_mainLayer->onPause();
    });
}

void AppManager::endEngine() {
    onMainThread([] { e2d::Director::getInstance().end(); });
}

void AppManager::setCloudReset(bool reset) { setCloudRest(reset); }

bool AppManager::getCloudReset() { return getCloudRest(); }

void AppManager::onEnterBackground() {
    g_pauseApp = true;
    e2d::Director& director = e2d::Director::getInstance();
    // The engine and the sound are halted first, so the layer's onPause runs with nothing moving
    // or playing.
    director.stopAnimation();
    director.pause();
    auto& audio = e2d::AudioEngine::getInstance();
    audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
    trace("background");
    if (director.getRunningScene() != nullptr && m_mainLayer != nullptr) m_mainLayer->onPause();
}

void AppManager::onEnterForeground() {
    e2d::Director& director = e2d::Director::getInstance();
    // The engine runs again before the layer hears of it, so onResume can rely on a director that
    // is no longer paused.
    director.stopAnimation();
    director.resume();
    director.startAnimation();
    trace("foreground");
    if (director.getRunningScene() != nullptr && m_mainLayer != nullptr) m_mainLayer->onResume();
}

// [SECTION] Game-service listener

void AppManager::onLoginSuccess() { setSavedPopEnd(true); }

void AppManager::onLoginInvited() { m_invitedAtLogin = true; }

void AppManager::onInvited() {
    // The invitation is noted in every case, but the scene changes only when the menu is not
    // already there and there is a layer to leave from. The ads are hidden before the menu loads.
    m_invited = true;
    if (m_menuAlive || m_mainLayer == nullptr || m_loadingLayer == nullptr) return;
    auto& host = janggi::host::Host::getInstance();
    host.hideAd();
    host.hideMidAd();
    m_loadingLayer->loadScene(m_mainLayer, LoadingLayer::kKindMenu);
}

void AppManager::onMessage(const std::string& text) {
    Json::Value message;
    // Text that is not a JSON object, or has no string under "cmd", is dropped without an answer.
    if (!parseJsonText(text, &message) || !message.isObject()) return;
    const Json::Value& cmd = message["cmd"];
    if (!cmd.isString()) return;
    // A field that is missing or not a string gives an empty text, so each message overwrites all
    // four fields of the opponent and nothing stays from an earlier one.
    auto textOf = [&](const char* key) {
        const Json::Value& v = message[key];
        return v.isString() ? v.asString() : std::string();
    };
    if (cmd.asString() == "sendmydata") {
        PlayerDataInfo& opp = getOppData();
        opp.realname = textOf("realname");
        opp.name = textOf("name");
        opp.id = textOf("id");
        opp.parid = textOf("parid");
    } else if (cmd.asString() == "sendsavedata") {
        // Always acknowledged; the menu reads the record itself.
        Json::Value ack(Json::objectValue);
        ack["cmd"] = "sendsavedata_a";
        Json::Value command(Json::objectValue);
        command["cmd"] = "sndmsg";
        // The acknowledgement travels as text inside another command: the outer "cmd" is "sndmsg",
        // and "rmsg" holds the inner object in written form.
        command["rmsg"] = styledJson(ack);
        if (m_services) m_services->vkPlayGameMessage(command);
    }
}

void AppManager::onSetData(const std::string& text) {
    Json::Value report;
    if (!parseJsonText(text, &report) || !report.isObject()) return;
    const Json::Value& code = report["setdatacom"];
    if (!code.isString()) return;
    // Works like the helper in onMessage, but the caller chooses what a missing field becomes.
    auto textOf = [&](const char* key, const char* fallback) {
        const Json::Value& v = report[key];
        return v.isString() ? v.asString() : std::string(fallback);
    };
    if (code.asString() == "setmy") {
        PlayerDataInfo& me = getMyData();
        me.realname = textOf("realname", "");
        me.name = textOf("name", "");
        me.id = textOf("id", "");
        me.parid = textOf("parid", "");
        const std::string country = VarList::get("SVR_COUNTRY");
        // An unknown country is stored as "none", so the field is not left empty.
        me.country = country.empty() ? "none" : country;
    } else if (code.asString() == "checksavedata") {
        // Without a login name the check uses "local", the name that the first launch gives to
        // user 0.
        checkSaveFileIdName(textOf("loginname", "local"), textOf("value", ""));
    }
}
