/*
 * Checks a web address by its prefix and bytes, then starts the opener program directly with the
 * address as a separate argument. Only the xdg-open path applies the check; the general spawn
 * function takes whatever text it is given.
 */
#include "host/desktop/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "base/Log.h"

extern char** environ;

namespace janggi::desktop {
namespace {

constexpr const char* kTag = "desktop";

// Only `text` is folded, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isWebUrl(std::string_view url) {
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (startsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (url.size() <= rest || url[rest] == '/' || url.size() > 2048) return false;
    for (char c : url) {
        // As a signed char, a byte from 0x80 up would be negative and count as a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

bool spawnWithArgument(const std::string& program, const std::string& argument) {
    std::string programArg = program;
    std::string valueArg = argument;
    char* argv[] = {programArg.data(), valueArg.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        JLOG_WARN(kTag, "could not start %s: %s", program.c_str(), std::strerror(error));
        return false;
    }
    // Until waited for, a finished child stays a zombie, and waiting in this function would block
    // the caller. The thread may outlive the call, so pid is copied.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool openWithXdgOpen(const std::string& url) {
    if (!isWebUrl(url)) return false;
    return spawnWithArgument("xdg-open", url);
}

}  // namespace janggi::desktop
