// UTF-8 <-> UTF-16 conversion for texts crossing to and from the Java host,
// whose strings are UTF-16. JNI's own "modified UTF-8" differs from UTF-8 for
// characters outside the basic plane (emoji in a player name) and for NUL, so
// the bridge converts itself. Malformed input never fails: each bad sequence
// becomes U+FFFD. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace janggi::host {

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace janggi::host
