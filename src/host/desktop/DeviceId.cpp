/*
 * Keeps one random id per folder: a stored id that passes the shape check is returned, and
 * otherwise a fresh one is drawn from the kernel, written and returned. The shape check is applied
 * to the file's content, so an edited or cut-off file leads to a new id.
 */
#include "host/desktop/DeviceId.h"

#include <sys/random.h>

#include <cerrno>

#include "base/Log.h"
#include "host/desktop/LocalFiles.h"

namespace janggi::desktop {
namespace {

constexpr const char* kTag = "desktop";
constexpr std::size_t kDigits = 32;

// Empty when the system has no random source to give.
std::string newDeviceId() {
    static constexpr char kHex[] = "0123456789abcdef";
    unsigned char bytes[kDigits / 2];
    std::size_t filled = 0;
    // getrandom may return fewer bytes than asked for or be interrupted by a signal, so the loop
    // goes on from what is already filled.
    while (filled < sizeof bytes) {
        const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return {};
        filled += static_cast<std::size_t>(got);
    }
    std::string id;
    id.reserve(kDigits);
    for (unsigned char byte : bytes) {
        // High half first: byte 0xa7 gives "a7", so 16 bytes make 32 digits.
        id.push_back(kHex[byte >> 4]);
        id.push_back(kHex[byte & 0xFu]);
    }
    return id;
}

}  // namespace

bool isDeviceId(const std::string& text) {
    if (text.size() != kDigits) return false;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = c >= 'a' && c <= 'f';
        if (!digit && !letter) return false;
    }
    return true;
}

std::string loadOrCreateDeviceId(const std::string& folder) {
    const std::string path = folder + "device_id";
    std::string stored;
    if (readSmallFile(path, 256, stored)) {
        // The writer below ends the file with a newline, which would break the exact length check.
        while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r')) {
            stored.pop_back();
        }
        if (isDeviceId(stored)) return stored;
        JLOG_WARN(kTag, "device id file is damaged; making a new id");
    }
    const std::string id = newDeviceId();
    if (id.empty()) {
        JLOG_ERROR(kTag, "no random source for the device id");
        return {};
    }
    if (!writeSmallFile(path, id + "\n")) {
        JLOG_WARN(kTag, "device id could not be stored; it will change at the next launch");
    }
    return id;
}

}  // namespace janggi::desktop
