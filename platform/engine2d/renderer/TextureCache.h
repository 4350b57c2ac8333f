// Loads and keeps textures by file name. Files are encrypted containers
// (".etex", FORMATS.md) opened with the texture key, or plain PNGs, whose
// colours are premultiplied on load.
//
// Synchronous loads decode on the calling (main) thread. Asynchronous loads
// queue the file for the one loader thread, which reads and decodes files one
// at a time in request order; `processAsyncCompletions` (the Director calls it
// once per frame) turns at most one decoded image into a texture and runs its
// callbacks, on the main thread.
//
// One process-wide instance (`getInstance()`, `destroyInstance()` stops the
// loader and releases every texture). Everything but the loader's own work is
// main-thread only.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine2d/base/TextureContainer.h"
#include "engine2d/renderer/Texture2D.h"

namespace e2d {

class TextureCache {
  public:
    using Callback = std::function<void(Texture2D*)>;

    static TextureCache& getInstance();
    static void destroyInstance();
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The 128-bit key containers are opened with.
    void setTextureKey(const TextureKey& key);
    void setTextureKey(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3) {
        setTextureKey(TextureKey::fromWords(w0, w1, w2, w3));
    }

    // Null (and a log line) when the file is missing or cannot be decoded.
    Texture2D* addImage(const std::string& filename);
    // Adds a texture made elsewhere under a key; the cache retains it.
    void addTexture(Texture2D* texture, const std::string& key);
    // The callback runs on the main thread from processAsyncCompletions, with
    // the texture or null when it could not be loaded; never from inside this
    // call, even when the texture is cached already.
    void addImageAsync(const std::string& filename, Callback callback);

    // Completes at most `limit` finished asynchronous loads; returns how many.
    std::size_t processAsyncCompletions(std::size_t limit = 1);
    // Asynchronous loads whose callbacks have not run yet.
    std::size_t pendingAsyncCount() const;
    // Blocks until the loader has nothing left to decode (tests and shutdown).
    void waitForLoader();

    Texture2D* getTextureForKey(const std::string& filename) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& filename);
    void removeAllTextures();
    // Releases textures nobody else holds.
    void removeUnusedTextures();
    std::size_t textureCount() const { return textures_.size(); }

    // A 1x1 white texture for untextured quads (colour layers).
    Texture2D* getWhiteTexture();

    // After a lost GL context: forget device handles and reload the pixels of
    // every texture loaded from a file.
    void reloadAllTextures();

    // Reads and decodes one file; any thread.
    [[nodiscard]] static bool decodeFile(const std::string& fullPath,
                                         const std::optional<TextureKey>& key, Image& out);

  private:
    struct Job {
        std::string fullPath;
        std::optional<TextureKey> key;
    };
    struct Done {
        std::string fullPath;
        bool ok = false;
        Image image;
    };
    void loaderLoop();
    std::string cacheKey(const std::string& filename) const;

    std::optional<TextureKey> key_;
    std::map<std::string, Texture2D*> textures_;
    Texture2D* white_ = nullptr;
    std::map<std::string, std::vector<Callback>> waiting_;  // by full path

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::deque<Done> done_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread loader_;
};

}  // namespace e2d
