/*
 * Counts open brackets in one pass and keeps the highest count, so "[{}]" gives 2; inside a string
 * a backslash skips the next character, so an escaped quote does not end the string.
 */
#include "util/JsonDepth.h"

namespace vkutils {

int jsonNestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > deepest) deepest = depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return inString ? -1 : deepest;
}

}  // namespace vkutils
