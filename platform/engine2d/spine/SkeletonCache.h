// Shared loaded skeletons: the skeleton data of each skeleton file (keyed by
// that file name) with the atlas it was loaded with, so that every node
// showing the same animation plays one copy. `cleanupCache()` releases them
// all; nodes still on screen keep what they retained.
//
// One process-wide instance. Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace e2d {

class Atlas;
class SkeletonAnimation;
class SkeletonData;

class SkeletonCache {
  public:
    static SkeletonCache& getInstance();
    ~SkeletonCache();

    // A new node on the cached data, loading the files on first use; null
    // when they cannot be loaded. The scale applies when the file is first
    // loaded.
    SkeletonAnimation* createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                      float scale = 1.0f);
    bool contains(const std::string& skeletonFile) const;
    std::size_t size() const { return entries_.size(); }
    void cleanupCache();

  private:
    SkeletonCache() = default;
    struct Entry {
        SkeletonData* data = nullptr;
        Atlas* atlas = nullptr;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace e2d
