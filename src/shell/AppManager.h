// The application manager: the process-wide object every screen reaches
// through `AppManager::sharedAppManager()`. On top of `AppManagerCore` (the
// settings, save data, clock, players and records) it holds what needs the 2D
// engine: the two repeating timers (`tick` every 1/60 s, the game-message pump
// every 0.02 s), the full-screen factors, the loading screen, the running
// scene's main layer, the scene registry, the game's own clock for the trace,
// and the host's and the game services' callbacks.
//
// Scenes by name: the shell never includes a screen folder. The program that
// links everything (app/) registers a factory per scene name
// ("Logo", "AgreeScene", "MenuScene", "PlayScene", "GiboScene") before launch;
// `createScene(name)` makes one, named, so that the input script's `until` and
// the trace know which scene runs.
//
// Owner: the process; created inside launch by the first `sharedAppManager()`
// call and released by `purgeSharedAppManager()` at teardown. Thread: main
// thread, except the host callbacks (HostCallbacks.h), which only touch what
// they are documented to touch.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/HostCallbacks.h"
#include "online/VkPlayGameDispatcher.h"
#include "online/VkPlayGameListener.h"
#include "shell/AppManagerCore.h"
#include "shell/AppResources.h"
#include "shell/Trace.h"

namespace e2d {
class Scene;
class Node;
}  // namespace e2d
namespace janggi::online {
class PlayGameServices;
}

class LoadingLayer;
class VkLayer;

// The text scale of the frame, min(W / 720, H / 1280), set at launch.
extern float g_txtScaleFactor;

class AppManager final : public AppManagerCore,
                         public janggi::host::HostCallbackTarget,
                         public janggi::online::VkPlayGameListener {
  public:
    // The manager; the first call constructs it and runs `init`.
    static AppManager* sharedAppManager();
    // The manager if it exists; never creates one.
    static AppManager* peekSharedAppManager();
    static void purgeSharedAppManager();

    // [SECTION] Scenes by name
    using SceneFactory = std::function<e2d::Scene*()>;
    // Registers (or replaces) the factory of a scene name.
    static void registerScene(const std::string& name, SceneFactory factory);
    static bool hasScene(const std::string& name);
    // A new autoreleased scene of that name (its node name is set to it), or
    // null with a log line when no factory is registered or it fails.
    static e2d::Scene* createScene(const std::string& name);
    // The name of the running scene; empty while a transition plays or before
    // the first scene.
    static std::string runningSceneName();
    // Replaces the running scene by a new scene of that name through a fade of
    // `fadeSeconds` (0: at once). False when the scene cannot be made.
    static bool replaceScene(const std::string& name, float fadeSeconds = 0.5f);

    // [SECTION] Trace
    // One trace line (Trace.h) at the current game time.
    static void trace(std::string_view kind,
                      const Json::Value& fields = Json::Value(Json::objectValue)) {
        janggi::shell::trace(kind, fields);
    }
    // Game time in seconds: the scheduler's time since the manager started.
    double getGameTime() const { return m_gameTime; }

    // [SECTION] Screen
    VkLayer* getMainLayer() const { return m_mainLayer; }
    void setMainLayer(VkLayer* layer) { m_mainLayer = layer; }
    // 1 / fx and 1 / fy: what covers the whole screen from inside a layer
    // scaled by the full-screen factors.
    float getFullScreenScaleFactorX() const { return 1.0f / m_fx; }
    float getFullScreenScaleFactorY() const { return 1.0f / m_fy; }
    float getFullScreenFactorX() const { return m_fx; }
    float getFullScreenFactorY() const { return m_fy; }
    // Recomputes fx and fy from the view (launch and frame-size changes).
    void computeFullScreenFactors();
    LoadingLayer* getLoadingLayer() const { return m_loadingLayer; }

    // [SECTION] Sound, strings and sheets (AppResources.h has the details)
    AppResources& getResources() { return m_resources; }
    bool soundLoad() { return m_resources.soundLoad(); }
    void soundUnLoad() { m_resources.soundUnLoad(); }
    int playSoundEffect(const std::string& name) { return m_resources.playSoundEffect(name); }
    void stopSoundEffect(int id) { m_resources.stopSoundEffect(id); }
    void playBackgroundTrack(const std::string& name) { m_resources.playBackgroundTrack(name); }
    void stopBackgroundTrack() { m_resources.stopBackgroundTrack(); }
    void soundResume() { m_resources.soundResume(); }
    bool stringLoad() { return m_resources.stringLoad(); }
    std::string getstringDataStr(const std::string& key) const {
        return m_resources.getstringDataStr(key);
    }
    const char* getstringData(const std::string& key) const {
        return m_resources.getstringData(key);
    }
    // Set 0 (launch, at once), 1 (menu) or 2 (play) (in the background).
    void loadResource(int set) { m_resources.loadResource(set); }
    void loadResourceOnce(int set) { m_resources.loadResourceOnce(set); }
    bool checkLoadResourceEnd() const { return m_resources.checkLoadResourceEnd(); }
    void unLoadResource(int set) { m_resources.unLoadResource(set); }
    static std::vector<e2d::SpriteFrame*> getAnimation(const std::string& format, int count,
                                                       int first) {
        return AppResources::getAnimation(format, count, first);
    }
    e2d::SkeletonAnimation* createWithFile(const std::string& skeleton, const std::string& atlas,
                                           float scale) {
        return m_resources.createWithFile(skeleton, atlas, scale);
    }
    void cleanupCache() { m_resources.cleanupCache(); }
    bool addDownImgFiles(const std::string& name) { return m_resources.addDownImgFiles(name); }
    void checkDownImgFiles() { m_resources.checkDownImgFiles(); }
    // Starts decoding the textures of a set in the background without
    // registering its frames, so that a later loadResource(set) finds them
    // cached (the logo does it for the menu's set while it waits).
    void prefetchResource(int set);
    // Once the language folder is on the search path: the language's texts.
    void reloadStrings() { m_resources.stringReload(); }

    // [SECTION] Game services and messages
    janggi::online::VkPlayGameDispatcher& getDispatcher() { return m_dispatcher; }
    void addVkPlayGameListener(janggi::online::VkPlayGameListener* listener) {
        m_dispatcher.addVkPlayGameListener(listener);
    }
    void removeVkPlayGameListener(janggi::online::VkPlayGameListener* listener) {
        m_dispatcher.removeVkPlayGameListener(listener);
    }
    // The pump's one tick: at most one queued text handed to the listeners.
    void gameMessageTimer(float dt);
    bool isShuttingDown() const { return m_shuttingDown; }
    int getGameSpeedSetting() const { return m_gameSpeed; }

    // [SECTION] Host callbacks (HostCallbackTarget)
    void setSoundMuted(bool muted) override;
    void resumeSound() override;
    void pauseMainLayer() override;
    void endEngine() override;
    void setCloudReset(bool reset) override;
    bool getCloudReset() override;

    // The app went to the background / came back (the application delegate).
    void onEnterBackground();
    void onEnterForeground();

    // [SECTION] Game-service listener (VkPlayGameListener)
    void onLoginSuccess() override;
    void onLoginInvited() override;
    void onInvited() override;
    void onMessage(const std::string& text) override;
    void onSetData(const std::string& text) override;
    bool isInvitedAtLogin() const { return m_invitedAtLogin; }
    void setInvitedAtLogin(bool invited) { m_invitedAtLogin = invited; }
    bool isInvited() const { return m_invited; }
    void setInvited(bool invited) { m_invited = invited; }
    // Set by the menu while it is on screen (it handles invitations itself).
    bool isMenuAlive() const { return m_menuAlive; }
    void setMenuAlive(bool alive) { m_menuAlive = alive; }

    // Whether launch found a readable slot directory and save file. A first
    // launch by the counter keeps them when they are there (the settings that
    // hold the counter may have been lost on their own).
    bool launchReadSaveInfo() const { return m_launchReadSaveInfo; }
    bool launchReadSave() const { return m_launchReadSave; }

  private:
    AppManager();
    ~AppManager() override;
    void init();
    void onFrame(float dt);
    void traceSceneChange();
    void installUiServices();
    // Host callbacks may come from the host's thread; the work runs on the main thread.
    static void onMainThread(std::function<void()> work);
    static std::thread::id mainThreadId();

    float m_fx = 1.0f;
    float m_fy = 1.0f;
    VkLayer* m_mainLayer = nullptr;
    LoadingLayer* m_loadingLayer = nullptr;
    bool m_shuttingDown = false;
    int m_gameSpeed = 0;
    AppResources m_resources;
    double m_gameTime = 0.0;
    int m_frameHook = 0;
    std::string m_lastSceneName;
    bool m_invitedAtLogin = false;
    bool m_invited = false;
    bool m_menuAlive = false;
    bool m_launchReadSaveInfo = false;
    bool m_launchReadSave = false;

    janggi::online::VkPlayGameDispatcher m_dispatcher;
    std::unique_ptr<janggi::online::PlayGameServices> m_services;

    static AppManager* s_instance;
};
