/*
 * Replaces a file's content in one step and sweeps up the temporary files that an interrupted
 * replacement leaves behind. The bytes go to a uniquely named file beside the target, are synced,
 * and only then renamed over it, so a reader finds the old content or the new, not a mixture.
 * Writer and sweeper share one name suffix, which is how leftovers are recognised. The sweep
 * cannot tell a leftover from a file still being written, so run it while no write is under way in
 * that folder.
 */
#include "base/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/Log.h"

namespace vkutils {
namespace {

// mkstemp replaces the six X with letters and digits.
constexpr std::string_view kTempSuffix = ".tmpXXXXXX";

// For "a.sav.tmpQ3x9Zb" the last ten characters are split into ".tmp" and six letters or digits,
// so it matches; ".tmpQ3x9Zb" alone does not.
bool isLeftoverTempName(std::string_view name) {
    if (name.size() <= kTempSuffix.size()) return false;  // a target name comes first
    const std::size_t at = name.size() - kTempSuffix.size();
    if (name.substr(at, 4) != kTempSuffix.substr(0, 4)) return false;
    for (const char c : name.substr(at + 4)) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // For "/a.sav" the cut below would give an empty string instead of the root.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped. On failure
// errno is left for the caller to report.
bool writeAll(int fd, const unsigned char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

// Null data is accepted with length 0 and gives an empty file. On false the target keeps its
// former content.
bool writeFileAtomic(const std::string& path, const void* data, std::size_t length) {
    if (path.empty() || (data == nullptr && length > 0)) return false;
    std::string temp = path + std::string(kTempSuffix);
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        JLOG_ERROR("file", "cannot create a temporary file beside %s: %s", path.c_str(),
                   std::strerror(errno));
        return false;
    }
    // mkstemp creates the file readable by its owner only, hence the fchmod. Syncing before the
    // rename keeps a crash from leaving the target's name on unwritten data.
    const bool ok = writeAll(fd, static_cast<const unsigned char*>(data), length) &&
                    ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // Saved because close may overwrite errno.
    const int saved = errno;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        JLOG_ERROR("file", "cannot write %s: %s", path.c_str(), std::strerror(ok ? errno : saved));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        JLOG_ERROR("file", "cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    // The new content is already in place, so a folder that cannot be opened does not turn success
    // into failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::size_t removeLeftoverTempFiles(const std::string& folder) {
    if (folder.empty()) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    const std::string prefix = folder.back() == '/' ? folder : folder + '/';
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isLeftoverTempName(entry->d_name)) continue;
        const std::string path = prefix + entry->d_name;
        struct stat info {};
        // lstat does not follow links, so symbolic links and folders with a matching name are left
        // alone.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) {
            ++removed;
        } else {
            JLOG_WARN("file", "cannot remove the leftover %s: %s", path.c_str(),
                      std::strerror(errno));
        }
    }
    ::closedir(dir);
    if (removed > 0) JLOG_INFO("file", "removed %zu leftover temporary files", removed);
    return removed;
}

}  // namespace vkutils
