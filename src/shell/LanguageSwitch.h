// The language chosen in the options, applied at once: the choice is kept in
// the settings (it replaces the device language from then on, at every
// launch), the language's folder takes the old one's place on the search
// path, and its string tables, its pictures with words (the "lang" sheet),
// its skeletal animations with words and its system font replace the old
// ones. Screens built before keep what they show; the caller rebuilds the
// screen it is on. Main thread only.
#pragma once

#include <string>

namespace janggi::shell {

// Returns the language folder now searched ("gfx/game/ja").
std::string switchLanguage(const std::string& code);

// The trace line of the language in use:
//   {"kind":"language","code":"ja","folder":"gfx/game/ja","font":".../NotoSansCJK-Regular.ttc#0"}
void traceLanguage(const std::string& code, const std::string& folder);

}  // namespace janggi::shell
