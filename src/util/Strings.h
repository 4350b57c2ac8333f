// Text helpers shared by the string tables, the record list and the online
// code. ASCII-only case handling: the game's keys and codes are ASCII, and
// Korean text passes through untouched. No state; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vkutils {

// Equal length and equal characters ignoring ASCII case.
bool iequals(std::string_view a, std::string_view b);

// Replaces every occurrence of find in text, scanning from the start. An empty
// find changes nothing. When the replacement itself contains find, scanning
// resumes after it, so the call always ends.
void ReplaceString(std::string& text, std::string_view find, std::string_view replacement);

// Lower-cases (upper-cases) the ASCII letters in place; returns the length.
// A null text gives 0.
std::size_t xstrlor(char* text);
std::size_t xstrupr(char* text);

// The tokens of text separated by any of the delimiter characters; empty
// tokens are skipped.
std::vector<std::string> split(std::string_view text, std::string_view delimiters);

}  // namespace vkutils
