// Finding and reading the game's files: an ordered list of search paths over
// a resource root, the writable folder (the one shared with vkutils), full-path
// resolution, whole-file reads and plist dictionary files.
//
// One process-wide instance (`getInstance()`, released by `destroyInstance()`).
// The search paths and the resolution cache belong to the main thread; the
// static `readFile` may be called from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine2d/base/Value.h"

namespace e2d {

class FileUtils {
  public:
    static FileUtils& getInstance();
    static void destroyInstance();

    // The folder that relative search paths and names are taken from (the
    // assets folder); ends in '/'. Default: the current folder.
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return root_; }

    // Search paths are tried in order, then the root itself. Relative entries
    // are taken under the root. Each entry ends in '/'.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of the first existing file of that name, or empty. An
    // absolute name is returned as it is when it exists. Names containing a
    // ".." component are refused.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // The writable folder (shared with vkutils::getWritablePath), ending in '/'.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& folder);

    // Whole file through the search paths; empty when missing or unreadable.
    std::vector<std::uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    // A plist dictionary file through the search paths; empty when missing or
    // malformed.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    // Writes a dictionary as a plist file at a full path, atomically.
    [[nodiscard]] bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;

    // Reads a whole regular file at a full path, refusing files over maxBytes and
    // anything that is not a regular file (a FIFO would block). Any thread.
    [[nodiscard]] static bool readFile(const std::string& fullPath, std::vector<std::uint8_t>& out,
                                       std::size_t maxBytes = kDefaultMaxFileBytes);

    static constexpr std::size_t kDefaultMaxFileBytes = 256u << 20;

  private:
    std::string root_;
    std::vector<std::string> searchPaths_;
    mutable std::unordered_map<std::string, std::string> cache_;
};

}  // namespace e2d
