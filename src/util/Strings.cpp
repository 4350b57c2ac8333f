/*
 * Compares, edits and splits byte strings without using the locale. The case helpers change only
 * the ASCII letter ranges, so the bytes of multi-byte UTF-8 characters stay as they are.
 */
#include "util/Strings.h"

namespace vkutils {
namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

// The search never steps back, so a match formed with the text before it stays: "aab" with "ab" to
// "b" ends as "ab". Neither view may point into text, which is edited while they are in use.
void ReplaceString(std::string& text, std::string_view find, std::string_view replacement) {
    if (find.empty()) return;
    // Resuming at the insertion point keeps matches that the replacement forms
    // with the text after it; that only ends if the replacement holds no find.
    const bool resumeAfter = replacement.find(find) != std::string_view::npos;
    std::size_t pos = 0;
    while ((pos = text.find(find, pos)) != std::string::npos) {
        text.replace(pos, find.size(), replacement);
        if (resumeAfter) pos += replacement.size();
    }
}

// The text must be writable and end in a zero; the length is in bytes.
std::size_t xstrlor(char* text) {
    if (text == nullptr) return 0;
    std::size_t length = 0;
    for (; text[length] != '\0'; ++length) text[length] = lowerAscii(text[length]);
    return length;
}

std::size_t xstrupr(char* text) {
    if (text == nullptr) return 0;
    std::size_t length = 0;
    for (; text[length] != '\0'; ++length) text[length] = upperAscii(text[length]);
    return length;
}

std::vector<std::string> split(std::string_view text, std::string_view delimiters) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (start < text.size()) {
        // For ",a,,b," start goes from 0 to 1 and gives "a", then from 2 to 4 and gives "b"; from
        // 5 nothing is left and the loop ends.
        start = text.find_first_not_of(delimiters, start);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find_first_of(delimiters, start);
        // With no delimiters this makes the whole text one token.
        if (end == std::string_view::npos) end = text.size();
        tokens.emplace_back(text.substr(start, end - start));
        start = end;
    }
    return tokens;
}

}  // namespace vkutils
