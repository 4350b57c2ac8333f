/*
 * Checks the director from outside, by queuing scene changes and stepping frames on a headless
 * engine. Recording children append each notification to log_, so an expected vector states both
 * which calls came and in what order. steps() advances 1/60 s per frame by default, which makes
 * the transition timings countable, and a queued change needs one step before it shows.
 */
#include "engine2d/scene/Director.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/AtomicFile.h"
#include "base/TempFolder.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/EngineTestSupport.h"
#include "engine2d/scene/Transition.h"
#include "janggi/ProductKeys.h"

namespace e2d {
namespace {

using testing::RecordingNode;

// The recording nodes keep a pointer to log_. The base fixture destroys the director in
// TearDown(), while log_ still exists, so exit calls made by that teardown have somewhere to
// write.
class DirectorTest : public testing::EngineTest {
  protected:
    // A scene whose one child records notifications under the given name.
    Scene* recordingScene(const std::string& name) {
        Scene* scene = Scene::create();
        scene->addChild(RecordingNode::create(name, &log_));
        return scene;
    }
    std::vector<std::string> log_;
};

TEST_F(DirectorTest, ExactFitStretchesTheDesignOverTheFrame) {
    GLView* view = GLView::createHeadless(504, 896);
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::ExactFit);
    Director& director = Director::getInstance();
    director.setOpenGLView(view);
    EXPECT_EQ(director.getWinSize(), Size(720, 1280));
    EXPECT_EQ(director.getVisibleSize(), Size(720, 1280));
    EXPECT_EQ(director.getVisibleOrigin(), Vec2(0, 0));
    // 504 / 720 and 896 / 1280 are both 0.7, so this frame has the design's shape and neither axis
    // is distorted.
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 0.7f);
    // The window's top-left pixel is the design's top-left corner.
    EXPECT_EQ(view->convertFrameToDesign(0, 0), Vec2(0, 1280));
    // 252 / 0.7 = 360; y is flipped, so (896 - 448) / 0.7 = 640.
    const Vec2 centre = view->convertFrameToDesign(252, 448);
    EXPECT_NEAR(centre.x, 360.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 640.0f, 1e-3f);

    // A wider frame stretches x only.
    view->setFrameSize(1008, 896);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.4f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 0.7f);
    EXPECT_EQ(view->getViewPortRect(), Rect(0, 0, 1008, 896));
    EXPECT_EQ(director.getAnimationInterval(), 1.0 / 60.0);
}

TEST_F(DirectorTest, ReplaceWithoutTransitionNotifiesOldThenNew) {
    Director& director = Director::getInstance();
    director.runWithScene(recordingScene("a"));
    EXPECT_TRUE(log_.empty()) << "scene changes wait for the next frame";
    steps(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"enter:a", "entered:a"}));
    log_.clear();
    director.replaceScene(recordingScene("b"));
    steps(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"exiting:a", "exit:a", "enter:b", "entered:b"}));
}

TEST_F(DirectorTest, FadeTransitionNotificationOrderAndInputOffWhileItPlays) {
    Director& director = Director::getInstance();
    director.runWithScene(recordingScene("a"));
    steps(1);
    log_.clear();
    Scene* b = recordingScene("b");
    director.replaceScene(TransitionFade::create(0.5f, b));
    steps(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"exiting:a", "enter:b"}));
    EXPECT_FALSE(director.getEventDispatcher().isEnabled());
    // The starting frame gives the fade no time, because the scheduler runs before the scene
    // change. After these steps it stands at 28/60 s, about 0.47 of 0.5 s, so the two finishing
    // calls must not have come yet.
    steps(28);
    EXPECT_EQ(log_.size(), 2u);
    steps(2);  // the 30th step finishes it; the change happens in that frame
    EXPECT_EQ(log_, (std::vector<std::string>{"exiting:a", "enter:b", "exit:a", "entered:b"}));
    EXPECT_EQ(director.getRunningScene(), b);
    EXPECT_TRUE(director.getEventDispatcher().isEnabled());
}

TEST_F(DirectorTest, FadeCoversTheScreenAtTheMidpoint) {
    Director& director = Director::getInstance();
    director.runWithScene(Scene::create());
    steps(1);
    director.replaceScene(TransitionFade::create(1.0f, Scene::create()));
    steps(31);  // 0.5 s into the fade
    const RenderQueue& queue = director.lastFrameQueue();
    // Both scenes are empty, so the one quad is the fade's own. The first of the 31 steps only
    // starts it; the other 30 make 0.5 s, half its length.
    ASSERT_EQ(queue.quadCount(), 1u);
    EXPECT_EQ(queue.vertices()[0].a, 255);
    steps(15);
    // Another 15 steps bring it to 0.75 s, halfway through uncovering the new scene: 255 / 2 is
    // about 128, with some room for rounding.
    EXPECT_NEAR(director.lastFrameQueue().vertices()[0].a, 128, 3);
}

TEST_F(DirectorTest, AsyncTextureCompletesDuringAFrameOnTheMainThread) {
    namespace fs = std::filesystem;
    const vkutils::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const fs::path root = folder.path();
    Image image;
    image.width = image.height = 2;
    image.rgba.assign(16, 200);
    const auto key = TextureKey::fromHex(janggi::keys::kTextureKeyHex);
    const auto sealed = sealTextureRgba(image, *key);
    ASSERT_TRUE(
        vkutils::writeFileAtomic((root / "bg.etex").string(), sealed.data(), sealed.size()));
    FileUtils::getInstance().setDefaultResourceRootPath(root.string());
    TextureCache::getInstance().setTextureKey(*key);

    runScene();
    Texture2D* loaded = nullptr;
    TextureCache::getInstance().addImageAsync("bg.etex", [&](Texture2D* t) { loaded = t; });
    // The loader has finished after this, yet the callback waits for step() to process
    // completions, which is what the null check proves.
    TextureCache::getInstance().waitForLoader();
    EXPECT_EQ(loaded, nullptr);
    steps(1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPixelsWide(), 2);
}

TEST_F(DirectorTest, FrameHooksRunEveryFrameUntilRemoved) {
    runScene();
    int calls = 0;
    // runScene() has already run its frame, so only the three steps before the removal count.
    const int id = Director::getInstance().addFrameHook([&] { ++calls; });
    steps(3);
    Director::getInstance().removeFrameHook(id);
    steps(2);
    EXPECT_EQ(calls, 3);
}

TEST_F(DirectorTest, EndTearsDownTheRunningScene) {
    Director& director = Director::getInstance();
    director.runWithScene(recordingScene("a"));
    steps(1);
    log_.clear();
    // end() only sets a flag, so the exit calls come from the step after it.
    director.end();
    steps(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"exiting:a", "exit:a"}));
    EXPECT_TRUE(director.isEnded());
    EXPECT_EQ(director.getRunningScene(), nullptr);
}

TEST_F(DirectorTest, PushAndPopKeepTheSceneBelowAlive) {
    Director& director = Director::getInstance();
    Scene* a = recordingScene("a");
    director.runWithScene(a);
    steps(1);
    // Pushing exits a without cleanup and the stack keeps it alive, which is why the raw pointer
    // can still be compared after the pop and why a is entered a second time.
    director.pushScene(recordingScene("b"));
    steps(1);
    director.popScene();
    steps(1);
    EXPECT_EQ(director.getRunningScene(), a);
    EXPECT_EQ(log_, (std::vector<std::string>{"enter:a", "entered:a", "exiting:a", "exit:a",
                                              "enter:b", "entered:b", "exiting:b", "exit:b",
                                              "enter:a", "entered:a"}));
}

}  // namespace
}  // namespace e2d
