// The desktop device id: 32 lower-case hexadecimal digits made from the
// system's random source on first use and kept in the file "device_id" of the
// writable folder, so the same machine keeps its id across launches.
// Any thread, but the desktop host calls it once, on the main thread.
#pragma once

#include <string>

namespace janggi::desktop {

// The id stored in `folder` (ending in '/'); a missing or damaged file is
// replaced by a new id. Empty only when no random source exists. When the file
// cannot be written the new id is still returned (it then changes next launch).
std::string loadOrCreateDeviceId(const std::string& folder);

// True for exactly 32 lower-case hexadecimal digits.
bool isDeviceId(const std::string& text);

}  // namespace janggi::desktop
