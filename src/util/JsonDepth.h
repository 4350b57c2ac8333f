// The nesting depth of a JSON text, counted without parsing it. JSON readers
// give up with an exception past their own stack limit, so every reader of
// outside text checks the depth first and refuses deep texts itself. The
// count skips strings; comments are not JSON and readers must refuse them, or
// a comment holding a quote would hide brackets from this count.
// Pure function; any thread.
#pragma once

#include <string_view>

namespace vkutils {

// The deepest nesting of arrays and objects in text, or -1 when a string is
// left open.
int jsonNestingDepth(std::string_view text);

}  // namespace vkutils
