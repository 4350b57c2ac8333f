/*
 * Runs the cache on small files written to a temporary folder, with its real loader thread. Every
 * test gets new files, a new cache and the key from SetUp. The asynchronous tests first call
 * waitForLoader and then processAsyncCompletions, so what they check does not depend on how fast
 * the loader is.
 */
#include "engine2d/renderer/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "base/AtomicFile.h"
#include "base/TempFolder.h"
#include "engine2d/base/AutoreleasePoolGuard.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/renderer/RenderDevice.h"
#include "janggi/ProductKeys.h"

namespace e2d {
namespace {

namespace fs = std::filesystem;

Image solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Image image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, a});
    return image;
}

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_FALSE(folder_.path().empty());
        root_ = folder_.path();
        key_ = *TextureKey::fromHex(janggi::keys::kTextureKeyHex);
        // The three images differ in width, so a test can tell from the size which file it got.
        writeBytes("red.etex", sealTextureRgba(solid(4, 2, 255, 0, 0, 255), key_));
        writeBytes("green.etex", sealTextureRgba(solid(8, 8, 0, 255, 0, 255), key_));
        // Half-transparent, so that premultiplying on load changes the blue value.
        writeBytes("blue.png", encodePng(solid(3, 3, 0, 0, 255, 128)));
        // Too short to be a PNG and no complete container, so every load of it has to fail.
        writeBytes("junk.etex", {'N', 'F', 'T', 'X', 1, 2, 3});
        FileUtils::getInstance().setDefaultResourceRootPath(root_.string());
        TextureCache::getInstance().setTextureKey(key_);
    }
    void TearDown() override {
        // The cache goes first, which joins the loader and gives up its references; the drain then
        // releases the autoreleased ones.
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
        AutoreleasePool::drain();
    }
    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(vkutils::writeFileAtomic((root_ / name).string(), bytes.data(), bytes.size()));
    }
    vkutils::TempFolder folder_;
    fs::path root_;
    TextureKey key_;
};

TEST_F(TextureCacheTest, SyncLoadsContainersAndPngsAndCachesThem) {
    AutoreleasePoolGuard pool;
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* red = cache.addImage("red.etex");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getPixelsWide(), 4);
    EXPECT_EQ(red->getPixelsHigh(), 2);
    // The same pointer shows that the second call came from the cache.
    EXPECT_EQ(cache.addImage("red.etex"), red);
    EXPECT_EQ(cache.getTextureForKey("red.etex"), red);

    Texture2D* blue = cache.addImage("blue.png");
    ASSERT_NE(blue, nullptr);
    EXPECT_TRUE(blue->hasPremultipliedAlpha());
    EXPECT_EQ(blue->pixels().rgba[2], 128);  // 255 * 128 / 255
    EXPECT_EQ(blue->pixels().rgba[3], 128);

    EXPECT_EQ(cache.addImage("missing.etex"), nullptr);
    EXPECT_EQ(cache.addImage("junk.etex"), nullptr);
    // Only red and blue count: a failed load leaves no entry behind.
    EXPECT_EQ(cache.textureCount(), 2u);
}

TEST_F(TextureCacheTest, WrongKeyGivesNoTexture) {
    TextureKey other = key_;
    // Flipping all bits of one byte is sure to give a different key.
    other.bytes[0] ^= 0xff;
    TextureCache::getInstance().setTextureKey(other);
    EXPECT_EQ(TextureCache::getInstance().addImage("red.etex"), nullptr);
}

TEST_F(TextureCacheTest, AsyncCompletesOnTheMainThreadOneAtATimeInOrder) {
    AutoreleasePoolGuard pool;
    TextureCache& cache = TextureCache::getInstance();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> order;
    auto record = [&](const char* name) {
        // The name is copied because the outer lambda's parameter is gone when the callback runs;
        // the rest is captured by reference and outlives it.
        return [&, name](Texture2D* texture) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            order.push_back(texture != nullptr ? name : std::string("null:") + name);
        };
    };
    cache.addImageAsync("green.etex", record("green"));
    cache.addImageAsync("red.etex", record("red"));
    cache.addImageAsync("junk.etex", record("junk"));
    // Red is still waiting, so this request joins the first one instead of queueing a fourth file.
    // That makes four callbacks but only three completions.
    cache.addImageAsync("red.etex", record("red again"));
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(cache.pendingAsyncCount(), 4u);
    cache.waitForLoader();
    EXPECT_TRUE(order.empty()) << "the loader never runs callbacks";

    EXPECT_EQ(cache.processAsyncCompletions(), 1u);
    EXPECT_EQ(order, std::vector<std::string>{"green"});
    EXPECT_EQ(cache.processAsyncCompletions(), 1u);
    // One completion ran both red callbacks, so the repeated request finishes ahead of junk, which
    // was asked for before it.
    EXPECT_EQ(order, (std::vector<std::string>{"green", "red", "red again"}));
    EXPECT_EQ(cache.processAsyncCompletions(), 1u);
    // A failed load still completes and takes its turn in the order.
    EXPECT_EQ(order.back(), "null:junk");
    EXPECT_EQ(cache.processAsyncCompletions(), 0u);
    EXPECT_EQ(cache.pendingAsyncCount(), 0u);
    EXPECT_NE(cache.getTextureForKey("green.etex"), nullptr);

    // A cached texture still completes later, never inside the call.
    cache.addImageAsync("green.etex", record("green cached"));
    // Still green, red, red again and null:junk.
    EXPECT_EQ(order.size(), 4u);
    EXPECT_EQ(cache.processAsyncCompletions(), 1u);
    EXPECT_EQ(order.back(), "green cached");
}

// The cache may be destroyed while its loader still decodes: the dropped
// loads never call back, and the next cache starts empty and loads normally.
TEST_F(TextureCacheTest, DestroyingWithLoadsInFlightIsClean) {
    int calls = 0;
    for (int i = 0; i < 5; ++i) {
        // All five requests name one path, so they share a single job that holds five callbacks.
        TextureCache::getInstance().addImageAsync("green.etex", [&calls](Texture2D*) { ++calls; });
    }
    // Callbacks run only from processAsyncCompletions, which was not called, so none can have run,
    // however far the decode got.
    TextureCache::destroyInstance();
    EXPECT_EQ(calls, 0);

    TextureCache& next = TextureCache::getInstance();
    // The key belonged to the destroyed cache; without it the container could not be opened.
    next.setTextureKey(key_);
    EXPECT_EQ(next.pendingAsyncCount(), 0u);
    EXPECT_EQ(next.textureCount(), 0u);
    Texture2D* loaded = nullptr;
    next.addImageAsync("green.etex", [&](Texture2D* texture) {
        ++calls;
        loaded = texture;
    });
    next.waitForLoader();
    EXPECT_EQ(next.processAsyncCompletions(), 1u);
    // Only the new callback ran; the five dropped ones would have raised the count.
    EXPECT_EQ(calls, 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPixelsWide(), 8);
}

// A device that takes textures as a GL device does: gives each a handle and
// frees its pixels.
class UploadingDevice : public HeadlessDevice {
  public:
    bool uploadTexture(Texture2D* texture) override {
        // Incremented before use, so the first handle is 1; 0 would mean not uploaded.
        texture->setDeviceHandle(++lastHandle);
        texture->dropPixels();
        uploaded.push_back(texture);
        return true;
    }
    std::vector<Texture2D*> uploaded;
    unsigned int lastHandle = 0;

  protected:
    // The handles are mere numbers, so there is nothing to free.
    void deleteTexture(unsigned int) override {}
};

// File textures reach the current device as soon as they are loaded, so
// their decoded pixels are not kept until the first frame that draws them.
TEST_F(TextureCacheTest, LoadedTexturesGoToTheCurrentDeviceAtOnce) {
    AutoreleasePoolGuard pool;
    UploadingDevice device;
    // The device is a local object, so it must stop being the current one before the test ends.
    RenderDevice::setCurrent(&device);
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* red = cache.addImage("red.etex");
    ASSERT_NE(red, nullptr);
    EXPECT_FALSE(red->hasPixels());
    EXPECT_NE(red->deviceHandle(), 0u);
    // The size is kept apart from the pixels and survives dropping them.
    EXPECT_EQ(red->getPixelsWide(), 4);
    EXPECT_EQ(cache.addImage("red.etex"), red);

    Texture2D* green = nullptr;
    cache.addImageAsync("green.etex", [&green](Texture2D* texture) {
        // The upload comes before the callback, which therefore already sees a texture without
        // pixels.
        EXPECT_TRUE(texture != nullptr && !texture->hasPixels());
        green = texture;
    });
    cache.waitForLoader();
    EXPECT_EQ(cache.processAsyncCompletions(), 1u);
    ASSERT_NE(green, nullptr);
    // One entry each: the second addImage for red was served from the cache and uploaded nothing.
    EXPECT_EQ(device.uploaded, (std::vector<Texture2D*>{red, green}));

    // Without a device the pixels stay for the first draw.
    RenderDevice::setCurrent(nullptr);
    Texture2D* blue = cache.addImage("blue.png");
    ASSERT_NE(blue, nullptr);
    EXPECT_TRUE(blue->hasPixels());
    EXPECT_EQ(device.uploaded.size(), 2u);
    // TearDown's own destroyInstance then finds no cache and does nothing.
    TextureCache::destroyInstance();
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesStillHeld) {
    AutoreleasePoolGuard pool;
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* red = cache.addImage("red.etex");
    cache.addImage("green.etex");
    // Taken before the drain, which gives back the references from creation. Red is then left with
    // two, the cache's and this one, and green with the cache's alone, so only green is removed.
    red->retain();
    AutoreleasePool::drain();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_EQ(cache.getTextureForKey("red.etex"), red);
    // Balances the retain above; the cache still holds red until TearDown.
    red->release();
}

}  // namespace
}  // namespace e2d
