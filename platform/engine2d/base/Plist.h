// Reading and writing XML property lists (the dictionary files of the game and
// the sprite-sheet frame files). Free functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine2d/base/Value.h"

namespace e2d {

// Parses a plist document; nullopt (and one log line naming `what`) when it is
// not well-formed XML, not a plist, or nested deeper than the parser allows.
std::optional<Value> parsePlist(std::string_view text, const char* what);

// The root dictionary of a plist document; an empty map when the document
// cannot be parsed or its root is not a dictionary.
ValueMap parsePlistDictionary(std::string_view text, const char* what);

// Writes a value as a plist document.
std::string writePlist(const Value& root);

}  // namespace e2d
