/*
 * Saves and loads whole files by plain name inside one writable folder. The folder must be set
 * first: until then saving and loading both refuse. Saving goes through the atomic writer, and
 * loading returns either the complete contents or null.
 */
#include "util/Files.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "util/AtomicFile.h"
#include "util/Log.h"

namespace vkutils {
namespace {

// The string is built on first use, so it is ready even if called while other static objects are
// being initialised.
std::string& writablePath() {
    static std::string path;
    return path;
}

// Names are the game's own ("vksave0.sav"); one that would leave the folder is
// a programming error, refused rather than followed.
bool isPlainName(const std::string& name) {
    // Without a slash a name cannot reach another folder. A zero byte is refused because fopen()
    // would stop there: "a", zero, "b" would open "a".
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void setWritablePath(const std::string& folder) {
    std::string& path = writablePath();
    path = folder;
    // An empty folder stays empty instead of becoming "/", because empty is how the other
    // functions recognise that no folder is set.
    if (!path.empty() && path.back() != '/') path.push_back('/');
    // Set at start-up, before anything writes: a temporary file found now is
    // what a write killed in an earlier run left behind.
    removeLeftoverTempFiles(path);
}

const std::string& getWritablePath() { return writablePath(); }

// Takes a full path, unlike saveFile and loadFile, and tells whether the file can be opened for
// reading.
bool bExistFile(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    return file != nullptr;
}

bool saveFile(const std::string& name, const void* data, std::size_t length) {
    if (getWritablePath().empty()) {
        JLOG_ERROR("file", "cannot save %s: the writable folder is not set", name.c_str());
        return false;
    }
    if (!isPlainName(name)) {
        JLOG_ERROR("file", "refusing to save under the name \"%s\"", name.c_str());
        return false;
    }
    return writeFileAtomic(getWritablePath() + name, data, length);
}

std::unique_ptr<unsigned char[]> loadFile(const std::string& name, const char* mode,
                                          std::size_t* length) {
    std::size_t ignored = 0;
    std::size_t& size = length != nullptr ? *length : ignored;
    // Cleared before the first check, so each failing return leaves the caller with length 0. It
    // is set again only after a complete read.
    size = 0;
    if (getWritablePath().empty() || !isPlainName(name)) return nullptr;
    // Accepts modes that start with 'r' and have no '+'. "wb" would empty the file on opening, and
    // "r+b" would allow writing.
    if (mode == nullptr || mode[0] != 'r' || std::strchr(mode, '+') != nullptr) return nullptr;

    std::unique_ptr<std::FILE, FileCloser> file(
        std::fopen((getWritablePath() + name).c_str(), mode));
    if (file == nullptr) return nullptr;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return nullptr;
    const long end = std::ftell(file.get());
    // Covers both an empty file (0) and a failed ftell() (-1); testing before the cast keeps -1
    // from turning into a huge size.
    if (end <= 0) return nullptr;
    const std::size_t fileSize = static_cast<std::size_t>(end);
    if (fileSize > kMaxLoadBytes) {
        JLOG_WARN("file", "%s is %zu bytes, too large to be one of ours", name.c_str(), fileSize);
        return nullptr;
    }
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) return nullptr;

    // One byte more than the file, for the closing zero that lets text be read as a C string; that
    // byte is not counted in the length. A failed allocation gives null instead of an exception.
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[fileSize + 1]);
    if (bytes == nullptr) return nullptr;
    const std::size_t got = std::fread(bytes.get(), 1, fileSize, file.get());
    if (got != fileSize) {
        JLOG_WARN("file", "short read of %s: %zu of %zu bytes", name.c_str(), got, fileSize);
        return nullptr;
    }
    bytes[fileSize] = 0;
    size = fileSize;
    return bytes;
}

}  // namespace vkutils
