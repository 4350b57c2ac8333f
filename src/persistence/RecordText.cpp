/*
 * Cuts the first JSON object out of a text by measuring its length, parses only that slice, and
 * counts the non-space bytes left behind it.
 */
#include "persistence/RecordText.h"

#include "base/JsonText.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool parseRecordText(std::string_view text, Json::Value* out, std::size_t* ignored) {
    *ignored = 0;
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start])) ++start;
    if (start == text.size() || text[start] != '{') return false;
    const std::size_t length = jsonValueLength(text, start);
    // Zero means no complete value was found, as in a truncated text.
    if (length == 0) return false;
    if (!parseJsonText(text.substr(start, length), out)) return false;
    for (std::size_t i = start + length; i < text.size(); ++i) {
        if (!isSpace(text[i])) ++*ignored;
    }
    return true;
}
