// Launch, background and teardown on the headless engine, with a recording
// host, a temporary writable folder and no assets: what the first and the
// next launches leave in the settings and save files, the first scene, the
// search paths, and which main layer hears of the background.
#include "shell/AppDelegate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <thread>

#include "base/AtomicFile.h"
#include "base/Files.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/settings/SettingsStore.h"
#include "host/AppFlags.h"
#include "host/Host.h"
#include "host/HostCallbacks.h"
#include "host/RecordingHost.h"
#include "shell/AppManager.h"
#include "ui/VkLayer.h"

namespace {

// A main layer that counts the notices it gets.
class CountingLayer : public VkLayer {
  public:
    // The layer comes back autoreleased, so a test adds it to the running scene straight away to
    // keep it alive for the counts it reads later.
    static CountingLayer* create() {
        auto* layer = new CountingLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onPause() override { ++pauses; }
    void onResume() override { ++resumes; }
    int pauses = 0;
    int resumes = 0;
};

class AppDelegateTest : public ::testing::Test {
  protected:
    // Prepares an empty folder for each test. Its name joins the process id and the test name, so
    // tests that run side by side do not share files, and whatever an earlier run left under the
    // same name is removed first.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = std::filesystem::temp_directory_path() /
               ("app-delegate-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // These are the two names that launch can choose as the first scene. Without a factory for
        // the chosen name, replaceScene returns false and the launch fails.
        for (const char* name : {"Logo", "AgreeScene"}) {
            AppManager::registerScene(name, [] { return e2d::Scene::create(); });
        }
    }
    // The delegate goes first, because its destructor takes down the manager and the director
    // while the settings store and the file utilities still exist. The folder is removed last,
    // once nothing uses it.
    void TearDown() override {
        app_.reset();
        e2d::SettingsStore::destroyInstance();
        e2d::FileUtils::destroyInstance();
        vkutils::setWritablePath("");
        std::filesystem::remove_all(dir_);
    }

    // One launch as the program makes it; the previous one is torn down first.
    void launch(const std::string& language) {
        // The old delegate is destroyed before the new one is made, since both work on the same
        // process-wide instances. Dropping the settings store as well makes the next launch begin
        // from what the last one left in the folder, much as a new process would.
        app_.reset();
        e2d::SettingsStore::destroyInstance();
        vkutils::setWritablePath(dir_.string());
        janggi::host::RecordingHost::Answers answers;
        answers.language = language;
        host_.setAnswers(answers);
        app_ = std::make_unique<AppDelegate>(LaunchOptions{});
        // The default options hold no makeView, so the launch uses the view that the director
        // already has.
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
        // One frame is run so that a test sees the state after launch has settled, with the first
        // scene running.
        e2d::Director::getInstance().step(1.0f / 60.0f);
    }

    // Declaration order counts here: scoped_ refers to host_, so it is declared after it and
    // destroyed before it.
    std::filesystem::path dir_;
    janggi::host::RecordingHost host_;
    janggi::host::ScopedHost scoped_{host_};
    std::unique_ptr<AppDelegate> app_;
};

TEST_F(AppDelegateTest, FirstLaunchMakesTheInstallationAndTheNextOneKeepsIt) {
    launch("en");
    EXPECT_TRUE(g_bAppInitEnd);
    // The counter in an empty folder reads 0, and firstLaunchData stores 0 + 1.
    EXPECT_EQ(AppManager::getPlayCnt(), 1);
    const std::string uuid = AppManager::getUUID();
    // The last 16 characters of a 36-character UUID: 3 hex digits, '-', 12 hex digits.
    ASSERT_EQ(uuid.size(), 16u);
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        if (i == 3) {
            EXPECT_EQ(uuid[i], '-') << uuid;
        } else {
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(uuid[i]))) << uuid;
        }
    }
    EXPECT_TRUE(AppManager::getStageOpenOn());
    AppManager* app = AppManager::sharedAppManager();
    // With no user file to read, firstLaunchData names user 0 "local" and stores 0 as the current
    // index, so the current user name is looked up as "local" too.
    EXPECT_EQ(app->getSaveInfoData().getUserName(0), "local");
    EXPECT_EQ(app->getCurUserName(), "local");
    // The first launch resets the gift time and then sets the elapsed time to one full interval.
    EXPECT_EQ(app->getGiftElaspeTime(), AppManager::kGiftIntervalMs);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "vksi.sav"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "vksave0.sav"));
    EXPECT_EQ(AppManager::runningSceneName(), "Logo");

    // The counter goes from 1 to 2, so the branch that creates a UUID is skipped and the stored
    // one must come back unchanged.
    launch("en");
    EXPECT_EQ(AppManager::getPlayCnt(), 2);
    EXPECT_EQ(AppManager::getUUID(), uuid);
}

// A later launch that cannot read the save starts the player from the
// first-launch values, not from the bare defaults of an empty record.
TEST_F(AppDelegateTest, AnUnreadableSaveStartsFromTheFirstLaunchValues) {
    launch("en");
    AppManager* app = AppManager::sharedAppManager();
    // A value that differs from the first-launch gold shows later whether the numbers came from
    // the old file or from initSaveData.
    app->getSaveData().setGold(123);
    ASSERT_TRUE(app->saveSaveData());
    const std::string damaged = "\x01 not a save";
    ASSERT_TRUE(
        vkutils::writeFileAtomic((dir_ / "vksave0.sav").string(), damaged.data(), damaged.size()));

    launch("en");
    app = AppManager::sharedAppManager();
    // The manager's init fails to read the file and calls initSaveData, which gives these values
    // instead of the 123 saved above.
    EXPECT_EQ(app->getSaveData().getGold(), 10000);
    EXPECT_EQ(app->getSaveData().getRuby(), 100);
    EXPECT_EQ(app->getSaveData().getAppDataInt(0, 3), 3);
    // The unreadable file is kept under a second name and not simply overwritten.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "vksave0.sav.damaged"));
}

TEST_F(AppDelegateTest, KoreanPlayersWithoutConsentSeeTheConsentSceneFirst) {
    launch("ko");
    EXPECT_EQ(AppManager::runningSceneName(), "AgreeScene");
    // The consent is a stored setting, so it outlives the relaunch below. The second code,
    // "ko_KR", also covers the form with a region: the scene changes because of the consent, not
    // because of the language.
    AppManager::setAgree(true);
    launch("ko_KR");
    EXPECT_EQ(AppManager::runningSceneName(), "Logo");
}

TEST_F(AppDelegateTest, TheLanguageFolderFollowsTheSizeClassThenEnglish) {
    launch("zh_HK");
    const auto& paths = e2d::FileUtils::getInstance().getSearchPaths();
    // Launch first replaces the whole list with the size-class folder and then appends two more:
    // the language folder, here zh_tw for zh_HK, and English as the last resort.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_NE(paths[0].find("gfx/game/small"), std::string::npos) << paths[0];
    EXPECT_NE(paths[1].find("gfx/game/zh_tw"), std::string::npos) << paths[1];
    EXPECT_NE(paths[2].find("gfx/game/en"), std::string::npos) << paths[2];
    EXPECT_EQ(e2d::Director::getInstance().getContentScaleFactor(), 1.0f);
}

TEST_F(AppDelegateTest, TheBackgroundReachesTheRegisteredMainLayerOnly) {
    launch("en");
    e2d::Director& director = e2d::Director::getInstance();
    // No main layer is registered yet, so this part checks only what the manager does to the
    // engine itself.
    app_->applicationDidEnterBackground();
    EXPECT_TRUE(g_pauseApp);
    EXPECT_TRUE(director.isPaused());
    EXPECT_FALSE(director.isAnimating());
    app_->applicationWillEnterForeground();
    EXPECT_FALSE(director.isPaused());
    EXPECT_TRUE(director.isAnimating());

    // Being a child of the scene keeps the layer alive, while setMainLayer is what makes the
    // manager notify it.
    CountingLayer* layer = CountingLayer::create();
    director.getRunningScene()->addChild(layer);
    AppManager::sharedAppManager()->setMainLayer(layer);
    app_->applicationDidEnterBackground();
    app_->applicationWillEnterForeground();
    EXPECT_EQ(layer->pauses, 1);
    EXPECT_EQ(layer->resumes, 1);
    // The manager is left without a pointer to a layer that belongs to the scene.
    AppManager::sharedAppManager()->setMainLayer(nullptr);
}

TEST_F(AppDelegateTest, AFrameSizeChangeKeepsTheDesignStretchedOverTheNewFrame) {
    launch("en");
    e2d::GLView* view = e2d::Director::getInstance().getOpenGLView();
    app_->applicationScreenSizeChanged(0, 500);  // not a size: ignored
    // The width is still that of the launch frame, as the call with a zero width returned before
    // touching the view.
    EXPECT_EQ(view->getFrameSize().width, 720.0f);
    app_->applicationScreenSizeChanged(1440, 1280);
    EXPECT_EQ(view->getFrameSize().width, 1440.0f);
    EXPECT_EQ(view->getDesignResolutionSize().width, 720.0f);
    EXPECT_EQ(view->getResolutionPolicy(), e2d::ResolutionPolicy::ExactFit);
    // m = min(1440 / 720, 1280 / 1280) = 1; fx = m / 2, fy = m / 1.
    AppManager* app = AppManager::sharedAppManager();
    EXPECT_FLOAT_EQ(app->getFullScreenFactorX(), 0.5f);
    EXPECT_FLOAT_EQ(app->getFullScreenFactorY(), 1.0f);
    // ExactFit stretches each axis separately: 1440 / 720 = 2 across, while the height stays at
    // 1280 / 1280 = 1.
    EXPECT_FLOAT_EQ(app->getFullScreenScaleFactorX(), 2.0f);
}

TEST_F(AppDelegateTest, HostCallbacksActOnTheMainThread) {
    launch("en");
    e2d::Director& director = e2d::Director::getInstance();
    CountingLayer* layer = CountingLayer::create();
    director.getRunningScene()->addChild(layer);
    AppManager::sharedAppManager()->setMainLayer(layer);

    // From the main thread at once, even with the engine paused in the background.
    app_->applicationDidEnterBackground();
    janggi::host::callbacks::NativeSetPause();
    // The first pause came from entering the background, the second from the callback, which ran
    // at once.
    EXPECT_EQ(layer->pauses, 2);
    app_->applicationWillEnterForeground();

    // From the host's own thread: on the main thread's next frame.
    std::thread host([] { janggi::host::callbacks::NativeSetPause(); });
    host.join();
    // The join proves only that the work was queued. The count moves from 2 to 3 when the next
    // step runs the queue.
    EXPECT_EQ(layer->pauses, 2);
    director.step(1.0f / 60.0f);
    EXPECT_EQ(layer->pauses, 3);

    janggi::host::callbacks::NativeSetSoundMuteOn();
    EXPECT_FALSE(AppManager::getMusicOn());
    EXPECT_FALSE(AppManager::getSoundOn());
    janggi::host::callbacks::NativeSetSoundMuteOff();
    // Muting and unmuting set the music and sound switches together.
    EXPECT_TRUE(AppManager::getSoundOn());

    AppManager::sharedAppManager()->setMainLayer(nullptr);
    janggi::host::callbacks::NativeGoEnd();
    director.step(1.0f / 60.0f);
    EXPECT_TRUE(director.isEnded());
}

}  // namespace
