// Opening web pages from the desktop host. Only http and https addresses are
// accepted, and the address reaches the opener program as one argument of its
// own (no shell ever sees it), so a page address from the network cannot run
// anything. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace janggi::desktop {

// True for "http://" or "https://" (any letter case) followed by a host and
// no spaces or control characters.
bool isWebUrl(std::string_view url);

// Starts `program` (looked up on PATH) with `argument` as its only argument and
// returns at once; the child is reaped in the background. False when it cannot
// be started.
[[nodiscard]] bool spawnWithArgument(const std::string& program, const std::string& argument);

// Opens a checked web address with xdg-open. False for anything else.
[[nodiscard]] bool openWithXdgOpen(const std::string& url);

}  // namespace janggi::desktop
