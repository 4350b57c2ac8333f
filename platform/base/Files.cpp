/*
 * Reads and writes whole files, mostly under one writable folder that the process keeps as a
 * single setting. setWritablePath must run first: until then saveFile and loadFile refuse to work.
 * A save checks the folder and the name, goes through writeFileAtomic and then tells the observer,
 * if one is set. A load checks the same two things and lets readWholeFile do the size-limited
 * read, which also serves full paths outside the folder.
 */
#include "base/Files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "base/AtomicFile.h"
#include "base/Log.h"

namespace vkutils {
namespace {

// The one copy of the setting. getWritablePath hands out a reference to it, so a later
// setWritablePath changes what earlier callers see.
std::string& writablePath() {
    static std::string path;
    return path;
}

// Names are the game's own ("vksave0.sav"); one that would leave the folder is
// a programming error, refused rather than followed.
bool isPlainName(const std::string& name) {
    // The name is appended to the folder, so a '/' could lead elsewhere. A NUL would cut the path
    // short where it is passed on as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void setWritablePath(const std::string& folder) {
    std::string& path = writablePath();
    path = folder;
    // An empty folder stays empty instead of becoming "/", because empty is how the other
    // functions know that none is set.
    if (!path.empty() && path.back() != '/') path.push_back('/');
    // Set at start-up, before anything writes: a temporary file found now is
    // what a write killed in an earlier run left behind.
    removeLeftoverTempFiles(path);
}

const std::string& getWritablePath() { return writablePath(); }

bool bExistFile(const std::string& path) {
    // The test is an actual open, so a file that exists but may not be read gives false.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    return file != nullptr;
}

namespace {
std::function<void(const std::string&)>& saveObserver() {
    static std::function<void(const std::string&)> s_observer;
    return s_observer;
}
}  // namespace

bool saveFile(const std::string& name, const void* data, std::size_t length) {
    // With an empty folder the path would be the bare name, and the file would land in the current
    // directory.
    if (getWritablePath().empty()) {
        JLOG_ERROR("file", "cannot save %s: the writable folder is not set", name.c_str());
        return false;
    }
    if (!isPlainName(name)) {
        JLOG_ERROR("file", "refusing to save under the name \"%s\"", name.c_str());
        return false;
    }
    const bool saved = writeFileAtomic(getWritablePath() + name, data, length);
    // Told only after the file is in place, and with the bare name, not the full path.
    if (saved && saveObserver()) saveObserver()(name);
    return saved;
}

void setSaveObserver(std::function<void(const std::string& name)> observer) {
    saveObserver() = std::move(observer);
}

bool readWholeFile(const std::string& path, std::size_t maxBytes, const char* tag,
                   std::string* bytes) {
    bytes->clear();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // ENOTDIR means that a part of the path is a file, so the wanted file is just as absent.
        if (errno != ENOENT && errno != ENOTDIR) {
            JLOG_WARN(tag, "cannot read %s: %s", path.c_str(), std::strerror(errno));
        }
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        JLOG_WARN(tag, "%s is a folder, not a file; it is ignored", path.c_str());
        return false;
    }
    // Refused before the open, since opening a pipe for reading can wait for a writer.
    if (!S_ISREG(info.st_mode)) {
        JLOG_WARN(tag, "%s is not a regular file; it is ignored", path.c_str());
        return false;
    }
    // The unsigned type of full width fits the %ju below and compares cleanly with maxBytes. A
    // size equal to maxBytes passes.
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxBytes) {
        JLOG_WARN(tag,
                  "%s is %ju bytes, more than the %zu a file of its kind can hold; it is ignored",
                  path.c_str(), size, maxBytes);
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr) {
        JLOG_WARN(tag, "cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Read to the end, never past maxBytes: the file may change after the stat.
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    char buffer[16384];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        // fread gives 0 at the end of the file and on an error alike; ferror after the loop tells
        // them apart.
        if (got == 0) break;
        // Checked before the append, so text never exceeds maxBytes. With a limit of 1024 and 1000
        // bytes held, 24 more pass and 25 do not.
        if (text.size() + got > maxBytes) {
            JLOG_WARN(tag, "%s grew past %zu bytes while it was read; it is ignored", path.c_str(),
                      maxBytes);
            return false;
        }
        text.append(buffer, got);
    }
    if (std::ferror(file.get()) != 0) {
        JLOG_WARN(tag, "read error in %s", path.c_str());
        return false;
    }
    *bytes = std::move(text);
    return true;
}

std::unique_ptr<unsigned char[]> loadFile(const std::string& name, const char* mode,
                                          std::size_t* length, std::size_t maxBytes) {
    std::size_t ignored = 0;
    std::size_t& size = length != nullptr ? *length : ignored;
    // Set before the first return, so each refusal below leaves the length at 0.
    size = 0;
    if (getWritablePath().empty() || !isPlainName(name)) return nullptr;
    // The mode is only checked, not passed on: readWholeFile opens with "rb" whatever reading mode
    // is given.
    if (mode == nullptr || mode[0] != 'r' || std::strchr(mode, '+') != nullptr) return nullptr;

    std::string text;
    if (!readWholeFile(getWritablePath() + name, maxBytes, "file", &text) || text.empty()) {
        return nullptr;
    }
    // Four bytes of content take five here: the extra one is the closing zero, which the reported
    // length leaves out.
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[text.size() + 1]);
    if (bytes == nullptr) return nullptr;
    std::memcpy(bytes.get(), text.data(), text.size());
    bytes[text.size()] = 0;
    size = text.size();
    return bytes;
}

}  // namespace vkutils
