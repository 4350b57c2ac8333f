/*
 * Resolves file names to full paths, decodes the files and keeps the textures, one reference per
 * map entry. addImage does all of this on the calling thread. addImageAsync files the callback in
 * waiting_ and queues a Job; loaderLoop decodes it into a Done, and processAsyncCompletions makes
 * the texture and runs the callbacks. mutex_ guards the two queues, waiting_ and the loader's
 * flags, while textures_ and key_ belong to the main thread, which is why each Job carries its own
 * copy of the key.
 */
#include "engine2d/renderer/TextureCache.h"

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "base/Log.h"
#include "engine2d/base/FileUtils.h"
#include "engine2d/renderer/RenderDevice.h"

namespace e2d {
namespace {

// A file texture goes to the device as soon as it is made: its decoded pixels
// are freed at once instead of waiting for the first frame that draws it.
void uploadNow(Texture2D* texture) {
    if (RenderDevice* device = RenderDevice::current()) device->uploadTexture(texture);
}

std::unique_ptr<TextureCache>& instance() {
    static std::unique_ptr<TextureCache> cache;
    return cache;
}

}  // namespace

TextureCache& TextureCache::getInstance() {
    if (!instance()) instance() = std::make_unique<TextureCache>();
    return *instance();
}

void TextureCache::destroyInstance() { instance().reset(); }

TextureCache::TextureCache() {
#ifdef __GLIBC__
    // Decoded pixels (megabytes each) must go back to the system when they are
    // freed after the upload. glibc raises its mmap threshold to the size of
    // the last large block freed, after which such blocks land in the heap of
    // the loader thread and stay there; a fixed threshold keeps them mapped.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
}

TextureCache::~TextureCache() {
    {
        // Set under the lock so that the loader cannot miss it between testing its wait condition
        // and going to sleep. The lock must be gone before the join, because a loader in the
        // middle of a decode needs it once more to finish.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (loader_.joinable()) loader_.join();
    removeAllTextures();
    if (white_ != nullptr) white_->release();
}

// Jobs already queued keep the key they copied.
void TextureCache::setTextureKey(const TextureKey& key) { key_ = key; }

// The content decides the format, not the file extension. No member is touched, so the loader can
// run this without the lock.
bool TextureCache::decodeFile(const std::string& fullPath, const std::optional<TextureKey>& key,
                              Image& out) {
    std::vector<std::uint8_t> bytes;
    if (!FileUtils::readFile(fullPath, bytes)) {
        JLOG_WARN("engine2d", "texture %s cannot be read", fullPath.c_str());
        return false;
    }
    if (looksLikeTextureContainer(bytes.data(), bytes.size())) {
        if (!key) {
            JLOG_WARN("engine2d", "texture %s needs the texture key, which is not set",
                      fullPath.c_str());
            return false;
        }
        return openTexture(bytes.data(), bytes.size(), *key, out, fullPath.c_str());
    }
    if (!decodePng(bytes.data(), bytes.size(), out, fullPath.c_str())) return false;
    premultiplyAlpha(out);
    return true;
}

std::string TextureCache::cacheKey(const std::string& filename) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(filename);
    return full;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    if (Texture2D* cached = getTextureForKey(filename)) return cached;
    const std::string full = cacheKey(filename);
    if (full.empty()) {
        JLOG_WARN("engine2d", "texture %s not found", filename.c_str());
        return nullptr;
    }
    Image image;
    if (!decodeFile(full, key_, image)) return nullptr;
    Texture2D* texture = Texture2D::createWithImage(std::move(image), full);
    // Stored under the full path, so different names that resolve to the same file share one
    // texture.
    addTexture(texture, full);
    uploadNow(texture);
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (texture == nullptr) return;
    // Retained before the old entry is released, so adding a texture again under its own key
    // cannot free it.
    texture->retain();
    auto [it, inserted] = textures_.emplace(key, texture);
    if (!inserted) {
        it->second->release();
        it->second = texture;
    }
}

void TextureCache::addImageAsync(const std::string& filename, Callback callback) {
    const std::string full = cacheKey(filename);
    std::lock_guard<std::mutex> lock(mutex_);
    if (full.empty()) {
        JLOG_WARN("engine2d", "texture %s not found", filename.c_str());
        // There is no full path to file this under, so the name as given links the callback to its
        // failed completion.
        waiting_[filename].push_back(std::move(callback));
        done_.push_back(Done{filename, false, {}});
        return;
    }
    // Only the first request for a path gets past the check below, so a file is decoded once
    // however many callbacks wait for it.
    auto [it, fresh] = waiting_.try_emplace(full);
    it->second.push_back(std::move(callback));
    if (!fresh) return;  // already on its way; this callback rides along
    // No decoding is needed, but the result still goes through done_, so the callback runs later
    // and behind the completions queued before it.
    if (textures_.count(full) != 0) {
        done_.push_back(Done{full, true, {}});
        return;
    }
    jobs_.push_back(Job{full, key_});
    // The thread starts with the first file that needs decoding. It blocks on mutex_ until this
    // call returns.
    if (!loader_.joinable()) loader_ = std::thread(&TextureCache::loaderLoop, this);
    wake_.notify_one();
}

void TextureCache::loaderLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The condition looks at the queue itself, so a job added while the loader was busy is
        // found without a new notification.
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // The job is now in neither queue; without this flag waitForLoader could return before its
        // result is in done_.
        busy_ = true;
        // Reading and decoding run unlocked, so the main thread can go on queueing and completing
        // loads meanwhile.
        lock.unlock();
        Done done;
        done.fullPath = job.fullPath;
        done.ok = decodeFile(job.fullPath, job.key, done.image);
        lock.lock();
        done_.push_back(std::move(done));
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

void TextureCache::waitForLoader() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !busy_); });
}

// Counts callbacks, not files: two requests for one path count as 2.
std::size_t TextureCache::pendingAsyncCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t count = 0;
    for (const auto& [path, callbacks] : waiting_) count += callbacks.size();
    return count;
}

// The limit counts files: one completion runs every callback waiting for its path.
std::size_t TextureCache::processAsyncCompletions(std::size_t limit) {
    std::size_t completed = 0;
    while (completed < limit) {
        Done done;
        std::vector<Callback> callbacks;
        {
            // The lock covers only the queue work. Callbacks run without it, so they may call
            // addImageAsync; their path has left waiting_ by then, so a new request for it starts
            // afresh.
            std::lock_guard<std::mutex> lock(mutex_);
            if (done_.empty()) break;
            done = std::move(done_.front());
            done_.pop_front();
            auto it = waiting_.find(done.fullPath);
            if (it != waiting_.end()) {
                callbacks = std::move(it->second);
                waiting_.erase(it);
            }
        }
        Texture2D* texture = nullptr;
        if (done.ok) {
            // addImage may have loaded the same file while the loader decoded it; that texture
            // wins and the second image is dropped. Entries queued for a cached texture carry no
            // image and depend on this lookup, so they yield null if it has been removed since.
            texture = getTextureForKey(done.fullPath);
            if (texture == nullptr && !done.image.empty()) {
                texture = Texture2D::createWithImage(std::move(done.image), done.fullPath);
                addTexture(texture, done.fullPath);
                uploadNow(texture);
            }
        }
        for (Callback& callback : callbacks) {
            if (callback) callback(texture);
        }
        ++completed;
    }
    return completed;
}

Texture2D* TextureCache::getTextureForKey(const std::string& filename) const {
    auto it = textures_.find(filename);
    // The name is tried as it stands first, which finds full paths and keys given to addTexture
    // that are no file names.
    if (it != textures_.end()) return it->second;
    const std::string full = FileUtils::getInstance().fullPathForFilename(filename);
    if (full.empty()) return nullptr;
    it = textures_.find(full);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    // Goes through the whole map because a texture may sit under several keys, each with its own
    // reference.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& filename) {
    Texture2D* texture = getTextureForKey(filename);
    if (texture != nullptr) removeTexture(texture);
}

void TextureCache::removeAllTextures() {
    for (auto& [key, texture] : textures_) texture->release();
    textures_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

Texture2D* TextureCache::getWhiteTexture() {
    if (white_ == nullptr) {
        Image image;
        image.width = 1;
        image.height = 1;
        image.premultiplied = true;
        image.rgba = {255, 255, 255, 255};
        white_ = Texture2D::createWithImage(std::move(image), {});
        // Held outside textures_, so removing textures never drops it; the destructor releases it.
        white_->retain();
    }
    return white_;
}

void TextureCache::reloadAllTextures() {
    for (auto& [key, texture] : textures_) {
        // The old handle died with the context. Textures keep their identity, so pointers held
        // elsewhere stay valid.
        texture->setDeviceHandle(0);
        // Without a path there is nothing to read from, and pixels still in memory need no reload.
        if (texture->getPath().empty() || texture->hasPixels()) continue;
        Image image;
        if (decodeFile(texture->getPath(), key_, image)) texture->setPixels(std::move(image));
    }
    if (white_ != nullptr) {
        // Rebuilt by hand, since it has no file to reload.
        white_->setDeviceHandle(0);
        Image image;
        image.width = 1;
        image.height = 1;
        image.premultiplied = true;
        image.rgba = {255, 255, 255, 255};
        white_->setPixels(std::move(image));
    }
}

}  // namespace e2d
