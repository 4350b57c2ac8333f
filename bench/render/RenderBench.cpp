// A play-screen-sized scene: 300 sprites from two sheets, grouped in ten
// layers that alternate between the sheets (so about ten draw calls), a third
// of them moving or turning under actions. Measures one headless frame
// (scheduler, actions, visiting and batching) and the batching alone.
#include <benchmark/benchmark.h>

#include "engine2d/renderer/RenderQueue.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/scene/SpriteFrame.h"

namespace {

using namespace e2d;

// Every byte is set to shade, alpha included, so colour equals alpha and the pixels are valid
// premultiplied data.
Texture2D* sheet(std::uint8_t shade) {
    Image image;
    image.width = 512;
    image.height = 512;
    image.premultiplied = true;
    image.rgba.assign(512u * 512u * 4u, shade);
    return Texture2D::createWithImage(std::move(image));
}

// The scene runs in the shared Director, which the destructor destroys, so each benchmark run
// starts with a new one. Two of these must not be alive at once.
struct BenchScene {
    BenchScene() {
        Director& director = Director::getInstance();
        scene = Scene::create();
        Texture2D* sheets[2] = {sheet(100), sheet(200)};
        int n = 0;
        for (int layerIndex = 0; layerIndex < 10; ++layerIndex) {
            Layer* layer = Layer::create();
            scene->addChild(layer, layerIndex);
            Texture2D* texture = sheets[layerIndex % 2];
            for (int i = 0; i < 30; ++i, ++n) {
                // Cells start 64 apart, eight to a row, and measure 60. Sprite i = 29 takes the
                // cell at (320, 192); the rightmost edge is 448 + 60 = 508, inside the 512 sheet.
                const float fx = static_cast<float>((i % 8) * 64);
                const float fy = static_cast<float>((i / 8) * 64);
                Sprite* sprite = Sprite::createWithSpriteFrame(
                    SpriteFrame::createWithTexture(texture, Rect(fx, fy, 60, 60)));
                // Fixed strides scatter the sprites the same way in every run: x stays in 40 to
                // 679, y in 60 to 1219. For n = 20 the position is (140, 1120).
                sprite->setPosition(static_cast<float>(40 + (n * 37) % 640),
                                    static_cast<float>(60 + (n * 53) % 1160));
                layer->addChild(sprite, i % 3);
                // With n from 0 to 299, 100 sprites turn, 100 shift and 100 stand still. The two
                // opposite moves cancel out each second, so no sprite drifts away.
                if (n % 3 == 0) {
                    sprite->runAction(RepeatForever::create(RotateBy::create(2.0f, 360.0f)));
                } else if (n % 3 == 1) {
                    sprite->runAction(RepeatForever::create(Sequence::create(
                        {MoveBy::create(0.5f, Vec2(20, 0)), MoveBy::create(0.5f, Vec2(-20, 0))})));
                }
            }
        }
        director.runWithScene(scene);
        // One step ahead of the timed loops keeps the first frame's work out of the measurement.
        director.step(1.0f / 60.0f);
    }
    ~BenchScene() { Director::destroyInstance(); }
    Scene* scene = nullptr;
};

void BM_Frame300Sprites(benchmark::State& state) {
    BenchScene bench;
    Director& director = Director::getInstance();
    for (auto _ : state) {
        director.step(1.0f / 60.0f);
        benchmark::DoNotOptimize(director.lastFrameQueue().quadCount());
    }
    state.counters["sprites"] = static_cast<double>(director.lastFrameQueue().quadCount());
    state.counters["draw_calls"] = static_cast<double>(director.lastFrameQueue().drawCallCount());
}
BENCHMARK(BM_Frame300Sprites)->Unit(benchmark::kMicrosecond);

// The director is not stepped in the loop, so the actions stand still and each pass batches the
// same positions.
void BM_Batch300Sprites(benchmark::State& state) {
    BenchScene bench;
    RenderQueue queue;
    for (auto _ : state) {
        // Clearing at the start, not the end, leaves the last pass in the queue for the counter.
        queue.clear();
        bench.scene->visit(queue, AffineTransform::identity());
        benchmark::DoNotOptimize(queue.vertices().data());
    }
    state.counters["draw_calls"] = static_cast<double>(queue.drawCallCount());
}
BENCHMARK(BM_Batch300Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
