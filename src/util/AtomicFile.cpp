/*
 * Replaces a file as a whole, so a reader sees either the old contents or the new ones. The data
 * goes to a temporary file beside the target, is flushed to disk, and then takes the target's name
 * by a rename. A failure before or at the rename removes the temporary file and leaves the target
 * as it was.
 */
#include "util/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/Log.h"

namespace vkutils {
namespace {

// "saves/a.sav" gives "saves", "/a.sav" gives "/", and a bare "a.sav" gives ".", the current
// folder.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, const unsigned char* bytes, std::size_t length) {
    while (length > 0) {
        // write() may take fewer bytes than asked: if 4 of 10 go out, the next round sends the
        // other 6. A signal that interrupts it before anything is written is simply retried.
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

bool writeFileAtomic(const std::string& path, const void* data, std::size_t length) {
    // Null data is accepted with length 0, which produces an empty file.
    if (path.empty() || (data == nullptr && length > 0)) return false;
    // The temporary file must be in the target's own folder, because rename() cannot move a file
    // between file systems. mkstemp() fills in the six X characters in place.
    std::string temp = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        JLOG_ERROR("file", "cannot create a temporary file beside %s: %s", path.c_str(),
                   std::strerror(errno));
        return false;
    }
    // mkstemp() creates the file readable by its owner alone, hence the change to 0644. The flush
    // comes before the rename, so the final name does not point at data that has yet to reach the
    // disk.
    const bool ok = writeAll(fd, static_cast<const unsigned char*>(data), length) &&
                    ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // close() may overwrite errno, so the cause of an earlier failure is kept for the log.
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
    // By now the new file is in place, so failing to open or flush the folder does not turn the
    // result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace vkutils
