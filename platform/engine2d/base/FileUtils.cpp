/*
 * Resolves file names against a list of search paths under a root, then reads, parses or writes
 * the files. Lookups go through fullPathForFilename, which remembers each hit in cache_; the calls
 * that change the root or the search paths empty that cache, since its entries depend on them.
 * getValueMapFromFile builds on getStringFromFile, which builds on getDataFromFile, so a failed
 * lookup or read reaches the caller as an empty result.
 */
#include "engine2d/base/FileUtils.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "base/AtomicFile.h"
#include "base/Files.h"
#include "base/Log.h"
#include "engine2d/base/Plist.h"

namespace e2d {
namespace {

std::unique_ptr<FileUtils>& instance() {
    static std::unique_ptr<FileUtils> fileUtils;
    return fileUtils;
}

// An empty path stays empty, so an unset root means the current folder; adding a slash would turn
// it into "/".
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Compares whole components between slashes, so "raw/../c.txt" is caught at its second component
// while "a..b" passes.
bool hasParentComponent(const std::string& name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    if (!instance()) instance() = std::make_unique<FileUtils>();
    return *instance();
}

// References from getInstance() dangle after this; the next getInstance() makes a new object with
// no root, search paths or cache.
void FileUtils::destroyInstance() { instance().reset(); }

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    root_ = withSlash(path);
    cache_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& p : paths) searchPaths_.push_back(withSlash(p));
    cache_.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    const std::string entry = withSlash(path);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), entry);
    } else {
        searchPaths_.push_back(entry);
    }
    cache_.clear();
}

// Order matters: the ".." check comes first and so covers absolute names too, and absolute names
// skip both the search paths and the cache.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty() || hasParentComponent(filename)) return {};
    if (filename.front() == '/') return isRegularFile(filename) ? filename : std::string();
    if (auto it = cache_.find(filename); it != cache_.end()) return it->second;
    for (const std::string& search : searchPaths_) {
        // An absolute search path stands alone; a relative one goes under the root. With root
        // "/r/", "gfx/" gives "/r/gfx/".
        const std::string base = !search.empty() && search.front() == '/' ? search : root_ + search;
        std::string candidate = base + filename;
        if (isRegularFile(candidate)) {
            // Only hits are stored, so a file created after a failed lookup can still be found.
            cache_[filename] = candidate;
            return candidate;
        }
    }
    std::string candidate = root_ + filename;
    if (isRegularFile(candidate)) {
        cache_[filename] = candidate;
        return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getWritablePath() const { return vkutils::getWritablePath(); }

void FileUtils::setWritablePath(const std::string& folder) { vkutils::setWritablePath(folder); }

bool FileUtils::readFile(const std::string& fullPath, std::vector<std::uint8_t>& out,
                         std::size_t maxBytes) {
    out.clear();
    // Only a regular file is read: opening a FIFO by that name would block for ever.
    struct stat info {};
    if (::stat(fullPath.c_str(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) {
        JLOG_WARN("engine2d", "%s is not a regular file; it is ignored", fullPath.c_str());
        return false;
    }
    std::FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (f == nullptr) return false;
    std::uint8_t buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, f);
        if (got > 0) {
            // Checked before appending, so out never grows past maxBytes; a file of exactly
            // maxBytes is accepted.
            if (out.size() + got > maxBytes) {
                JLOG_WARN("engine2d", "file %s is larger than %zu bytes", fullPath.c_str(),
                          maxBytes);
                ok = false;
                break;
            }
            out.insert(out.end(), buffer, buffer + got);
        }
        // A short read means end of file or an error, and ferror tells them apart. A file of
        // exactly 64 KiB needs a second read, which returns 0 bytes.
        if (got < sizeof buffer) {
            ok = std::ferror(f) == 0;
            break;
        }
    }
    std::fclose(f);
    // Drops the bytes gathered before a failure, so the caller never sees part of a file.
    if (!ok) out.clear();
    return ok;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<std::uint8_t> data;
    const std::string full = fullPathForFilename(filename);
    if (full.empty() || !readFile(full, data)) data.clear();
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const std::vector<std::uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    const std::string text = getStringFromFile(filename);
    // A missing, unreadable or empty file stops here, without the parser's log line.
    if (text.empty()) return {};
    return parsePlistDictionary(text, filename.c_str());
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const {
    const std::string text = writePlist(Value(map));
    return vkutils::writeFileAtomic(fullPath, text.data(), text.size());
}

}  // namespace e2d
