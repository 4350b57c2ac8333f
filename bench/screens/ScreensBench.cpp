// Frame cost of the menu and of the record list while it scrolls, on the
// headless engine with the game's real sheets: one frame is the scheduler,
// actions, visiting and batching (no GL driver time). Each benchmark reports
// the draw calls of its frame as a counter.
//
// Needs the built assets: JANGGI_ASSETS (the asset root, build/<preset>/
// assets/data) or the default the build gives.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Files.h"
#include "engine2d/audio/AudioEngine.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/base/TextureContainer.h"
#include "engine2d/renderer/RenderDevice.h"
#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/renderer/TextureCache.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/GLView.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/settings/SettingsStore.h"
#include "engine2d/widgets/ListView.h"
#include "janggi/ProductKeys.h"
#include "menu/MenuRecord.h"
#include "menu/MenuSceneFactory.h"
#include "online/PhotonManager.h"
#include "replay/GiboSceneFactory.h"
#include "shell/AppManager.h"
#include "web/VersionCheckManager.h"

namespace {

std::string assetRoot() {
    const char* env = std::getenv("JANGGI_ASSETS");
    return env != nullptr ? env : JANGGI_BENCH_ASSETS;
}

// A headless game: the manager over a temporary writable folder, the real
// sheets of the launch and menu sets, a chosen starting grade and a full
// record list. One for the whole run: the manager is made once per process.
struct Game {
    explicit Game(int records) {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = std::filesystem::temp_directory_path() /
              ("janggi-bench-screens-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        vkutils::setWritablePath(dir.string());
        if (auto key = e2d::TextureKey::fromHex(janggi::keys::kTextureKeyHex)) {
            e2d::TextureCache::getInstance().setTextureKey(*key);
        }
        e2d::FileUtils& files = e2d::FileUtils::getInstance();
        files.setDefaultResourceRootPath(assetRoot());
        files.setSearchPaths({"gfx/game/small", "gfx/game/en"});
        app = AppManager::sharedAppManager();
        app->loadResource(0);
        app->getResources().loadResourceOnce(1);
        app->initSaveData();
        menu::chooseStartingGrade(*app, 4);
        GiboData& buffer = app->getGiboData();
        for (int slot = 0; slot < records; ++slot) {
            buffer.init();
            buffer.setBase(0, 0, 1, 2);
            buffer.addTurn(0, 6, 0, 5, 14);
            app->saveGiboData(slot);
        }
        app->saveGiboInfo();
    }
    ~Game() {
        AppManager::purgeSharedAppManager();
        VersionCheckManager::closeInstance();
        e2d::Director::destroyInstance();
        janggi::online::PhotonManager::closeInstance();
        e2d::AudioEngine::end();
        e2d::SettingsStore::destroyInstance();
        e2d::FileUtils::destroyInstance();
        vkutils::setWritablePath("");
        std::filesystem::remove_all(dir);
    }
    void run(e2d::Scene* scene) {
        e2d::Director& director = e2d::Director::getInstance();
        if (director.getRunningScene() == nullptr) {
            director.runWithScene(scene);
        } else {
            director.replaceScene(scene);
        }
        for (int i = 0; i < 30; ++i) e2d::Director::getInstance().step(1.0f / 60.0f);
    }
    std::filesystem::path dir;
    AppManager* app = nullptr;
};

void report(benchmark::State& state) {
    state.counters["draw_calls"] =
        static_cast<double>(e2d::Director::getInstance().getRenderDevice().lastDrawCalls());
    state.counters["quads"] =
        static_cast<double>(e2d::Director::getInstance().lastFrameQueue().quadCount());
}

Game* g_game = nullptr;

Game& game() {
    if (g_game == nullptr) g_game = new Game(250);
    return *g_game;
}

void BM_MenuFrame(benchmark::State& state) {
    game().run(menu::makeMenuScene());
    for (auto _ : state) e2d::Director::getInstance().step(1.0f / 60.0f);
    report(state);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

// The list of 250 slots, every one used, kept scrolling: a fling every
// half second, alternately down and up.
void BM_RecordListScrollingFrame(benchmark::State& state) {
    game().run(replay::makeGiboScene());
    e2d::GLView* view = e2d::Director::getInstance().getOpenGLView();
    int frame = 0;
    for (auto _ : state) {
        const int phase = frame % 30;
        const float y = phase < 15 ? 400.0f + 20.0f * static_cast<float>(phase)
                                   : 700.0f - 20.0f * static_cast<float>(phase - 15);
        if (phase == 0 || phase == 15) view->touchBeganAt(1, {360.0f, y});
        if (phase == 14 || phase == 29) {
            view->touchEndedAt(1, {360.0f, y});
        } else {
            view->touchMovedAt(1, {360.0f, y});
        }
        e2d::Director::getInstance().step(1.0f / 60.0f);
        ++frame;
    }
    report(state);
}
BENCHMARK(BM_RecordListScrollingFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_game;
    return 0;
}
