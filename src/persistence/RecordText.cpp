#include "persistence/RecordText.h"

#include "util/JsonText.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The length of the object at `start`, counted over brackets outside strings;
// 0 when it never closes.
std::size_t objectLength(std::string_view text, std::size_t start) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = start; i < text.size(); ++i) {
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
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return i + 1 - start;
        }
    }
    return 0;
}

}  // namespace

bool parseRecordText(std::string_view text, Json::Value* out, std::size_t* ignored) {
    *ignored = 0;
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start])) ++start;
    if (start == text.size() || text[start] != '{') return false;
    const std::size_t length = objectLength(text, start);
    if (length == 0) return false;
    if (!parseJsonText(text.substr(start, length), out)) return false;
    for (std::size_t i = start + length; i < text.size(); ++i) {
        if (!isSpace(text[i])) ++*ignored;
    }
    return true;
}
