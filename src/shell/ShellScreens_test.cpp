// The launch screens headless: the loading screen's kind rules and give-up,
// the logo's version gate. The manager runs on the headless engine with a
// temporary writable folder and no assets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/Files.h"
#include "engine2d/audio/AudioEngine.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/settings/SettingsStore.h"
#include "online/PhotonManager.h"
#include "shell/AppManager.h"
#include "shell/LoadingLayer.h"
#include "shell/Logo.h"
#include "ui/PopLayer.h"
#include "ui/VkLayer.h"
#include "web/VersionCheckManager.h"

namespace {

// Gives each test its own application manager and writable folder, and tears the singletons down
// afterwards so that no state reaches the next test.
class ShellScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id and the test name keep parallel runs apart. For a parameterised test the
        // name contains a slash, so the path gains a level, which create_directories also makes.
        dir_ = std::filesystem::temp_directory_path() /
               ("shell-screens-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        vkutils::setWritablePath(dir_.string());
        // Dropped after the path is set, so the next access opens a store in the new folder
        // instead of reusing the old one.
        e2d::SettingsStore::destroyInstance();
        for (const char* name : {"MenuScene", "PlayScene"}) {
            // Empty scenes under the two names loadScene can aim for, registered before the
            // manager is fetched.
            AppManager::registerScene(name, [] { return e2d::Scene::create(); });
        }
        app_ = AppManager::sharedAppManager();
    }
    void TearDown() override {
        // The manager goes first, while the director and the audio engine it was used with still
        // exist.
        AppManager::purgeSharedAppManager();
        VersionCheckManager::closeInstance();
        e2d::Director::destroyInstance();
        janggi::online::PhotonManager::closeInstance();
        e2d::AudioEngine::end();
        // The store is dropped before its folder is deleted.
        e2d::SettingsStore::destroyInstance();
        vkutils::setWritablePath("");
        std::filesystem::remove_all(dir_);
    }

    // A running scene whose only child is a plain layer to show the loading screen on.
    VkLayer* runOwner() {
        e2d::Scene* scene = e2d::Scene::create();
        scene->setName("Owner");
        VkLayer* owner = VkLayer::create();
        scene->addChild(owner);
        e2d::Director::getInstance().runWithScene(scene);
        // One frame, so that the scene is running before a test adds layers to it.
        steps(1);
        return owner;
    }
    static void steps(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) e2d::Director::getInstance().step(dt);
    }
    static int popupsOn(const VkLayer* layer) {
        int count = 0;
        for (const auto& entry : layer->getLayerStack()) {
            // The loading screen shares this stack, so entries are told apart by type rather than
            // counted by stack size.
            if (dynamic_cast<PopLayer*>(entry->layer) != nullptr) ++count;
        }
        return count;
    }

    std::filesystem::path dir_;
    AppManager* app_ = nullptr;
};

TEST_F(ShellScreensTest, LoadingTheKindAlreadyLoadingDoesNothingAndTheOtherKindRestarts) {
    VkLayer* owner = runOwner();
    LoadingLayer* loading = app_->getLoadingLayer();
    loading->loadScene(owner, LoadingLayer::kKindMenu);
    ASSERT_EQ(owner->getLayerStack().size(), 1u);
    EXPECT_TRUE(owner->getLayerStack()[0]->modal);
    // The loading screen is stacked as a modal layer, which takes input away from the owner.
    EXPECT_FALSE(owner->isInputEnabled());

    loading->loadScene(owner, LoadingLayer::kKindMenu);
    EXPECT_EQ(owner->getLayerStack().size(), 1u);
    EXPECT_EQ(loading->getTargetKind(), LoadingLayer::kKindMenu);

    // The owner is the same, so the layer stays where it is and only the target changes.
    loading->loadScene(owner, LoadingLayer::kKindPlay);
    EXPECT_EQ(owner->getLayerStack().size(), 1u);
    EXPECT_EQ(loading->getTargetKind(), LoadingLayer::kKindPlay);
}

TEST_F(ShellScreensTest, SheetsThatNeverLoadMakeTheLoadingScreenGiveUpAfterAMinute) {
    VkLayer* owner = runOwner();
    LoadingLayer* loading = app_->getLoadingLayer();
    // No assets: set 1's textures cannot be loaded, so the set never completes.
    loading->loadScene(owner, LoadingLayer::kKindMenu);
    // 590 steps of 0.1 s make 59 s, just under the 60 s limit; the 20 steps further down bring it
    // to 61 s, just past it.
    steps(59 * 10, 0.1f);
    EXPECT_EQ(owner->getLayerStack().size(), 1u);
    steps(2 * 10, 0.1f);
    EXPECT_TRUE(owner->getLayerStack().empty());
    // Giving up has to hand the input back, or the player would be stuck on a scene that no longer
    // reacts.
    EXPECT_TRUE(owner->isInputEnabled());
    EXPECT_EQ(loading->getTargetKind(), LoadingLayer::kKindNone);
    EXPECT_EQ(AppManager::runningSceneName(), "Owner");
}

// One answer of the version check and the outcome expected from it. The message is compared only
// when a popup is expected, so it may stay empty otherwise.
struct GateCase {
    const char* name;
    const char* document;  // null: no answer
    bool toMenu;
    int popups;
    const char* message;
};

// The fixture already derives from the test base class, so the parameter comes in through the
// interface class instead of TestWithParam.
class LogoGateTest : public ShellScreensTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(LogoGateTest, TheVersionCheckDecidesWhereTheLogoGoes) {
    const GateCase& c = GetParam();
    e2d::Scene* scene = Logo::scene();
    scene->setName("Logo");
    e2d::Director::getInstance().runWithScene(scene);
    steps(1);
    // The answer is handed over directly, after the logo has sent its question and before the
    // first long step. With a null document the check is left waiting.
    if (c.document != nullptr) VersionCheckManager::getInstance()->setJson(c.document);
    // Logo::scene adds the logo as the scene's first child.
    auto* logo = dynamic_cast<Logo*>(scene->getChildren().front());
    ASSERT_NE(logo, nullptr);

    // Six 0.5 s steps: 3.0 s, not yet 3.1 s.
    steps(6, 0.5f);
    EXPECT_TRUE(app_->getLoadingLayer()->getParent() == nullptr) << "left before 3.1 s";
    // Ten steps in all make 5 s, past both the 3.0 s wait for an answer and the 3.1 s hold.
    steps(4, 0.5f);
    EXPECT_EQ(app_->getLoadingLayer()->getParent() == logo, c.toMenu);
    EXPECT_EQ(popupsOn(logo), c.popups);
    if (c.popups == 1) {
        auto* popup = dynamic_cast<PopLayer*>(logo->getLayerStack().back()->layer);
        EXPECT_EQ(popup->getMessageKey(), c.message);
        // The back button is hidden on both popups, so the player can leave only through the
        // buttons offered.
        EXPECT_FALSE(popup->getCloseButton()->isVisible());
    }
    // The outdated popup is shown once, however long the logo stays.
    steps(20, 0.5f);
    EXPECT_EQ(popupsOn(logo), c.popups);
}

// The logo asks about build 12: a document naming 12 lets it through, and 13 makes it outdated.
// "busy" is no JSON, so it ends like no answer at all. The names become part of the test names, so
// they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Documents, LogoGateTest,
    ::testing::Values(GateCase{"CurrentBuildGoesToTheMenu",
                               R"({"APPS":{"com.velkor.hexaplay":12}})", true, 0, ""},
                      GateCase{"OutdatedBuildOffersTheUpdate",
                               R"({"APPS":{"com.velkor.hexaplay":13}})", false, 1,
                               "versionerror_update"},
                      GateCase{"NoAnswerShowsTheError", nullptr, false, 1, "error"},
                      GateCase{"NotJsonShowsTheError", "busy", false, 1, "error"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
