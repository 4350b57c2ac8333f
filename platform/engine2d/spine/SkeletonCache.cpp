/*
 * Loads a skeleton and its atlas on first request, keeps both under the skeleton's path, and
 * builds a new node on them for each call, so nodes share data but not poses.
 */
#include "engine2d/spine/SkeletonCache.h"

#include "engine2d/spine/SkeletonAnimation.h"
#include "engine2d/spine/SkeletonData.h"

namespace e2d {

SkeletonCache& SkeletonCache::getInstance() {
    static SkeletonCache cache;
    return cache;
}

SkeletonCache::~SkeletonCache() { cleanupCache(); }

SkeletonAnimation* SkeletonCache::createWithFile(const std::string& skeletonFile,
                                                 const std::string& atlasFile, float scale) {
    auto it = entries_.find(skeletonFile);
    if (it == entries_.end()) {
        Atlas* atlas = Atlas::createWithFile(atlasFile);
        // Nothing is stored until both files have loaded, so a failed request is tried afresh next
        // time.
        if (atlas == nullptr) return nullptr;
        SkeletonData* data = SkeletonData::createWithFile(skeletonFile, scale);
        if (data == nullptr) return nullptr;
        // The cache's own references, given back in cleanupCache.
        atlas->retain();
        data->retain();
        it = entries_.emplace(skeletonFile, Entry{data, atlas}).first;
    }
    return SkeletonAnimation::createWithData(it->second.data, it->second.atlas);
}

bool SkeletonCache::contains(const std::string& skeletonFile) const {
    return entries_.count(skeletonFile) != 0;
}

// Existing nodes hold their own references and play on; the next request loads again.
void SkeletonCache::cleanupCache() {
    for (auto& [name, entry] : entries_) {
        entry.data->release();
        entry.atlas->release();
    }
    entries_.clear();
}

}  // namespace e2d
