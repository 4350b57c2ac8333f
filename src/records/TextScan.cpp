/*
 * Turns the raw bytes of a record text into clean lines and tags, and makes values fit to be
 * written back as tags. A reader first passes the bytes through normaliseText, then cuts the
 * result with splitLines and hands header lines to readTagLine; tagSafe serves the way out. The
 * lines are views into the text they were cut from, so that text must outlive them. Failures
 * return false and fill a TextError, whose text() joins line and problem for display.
 */
#include "records/TextScan.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace records {

namespace {

// Converts with iconv; false when the bytes are not valid in `from`.
bool convert(const char* from, std::string_view in, std::string& out) {
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    std::string buffer(in);
    char* src = buffer.data();
    std::size_t left = buffer.size();
    char chunk[4096];
    bool ok = true;
    // The output goes through a fixed chunk, so a long text takes several rounds. iconv moves src
    // and left forward itself, and the next round goes on from there.
    while (left > 0) {
        char* dst = chunk;
        std::size_t room = sizeof chunk;
        const std::size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(chunk, static_cast<std::size_t>(dst - chunk));
        // E2BIG just means the chunk is full. Other errors, such as an invalid sequence or one cut
        // off at the end of the input, make the whole conversion fail.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

}  // namespace

std::string TextError::text() const {
    char head[32];
    std::snprintf(head, sizeof head, "line %d: ", line);
    return head + what;
}

bool normaliseText(std::string_view raw, std::string& out, TextError& error) {
    error.line = 1;
    if (raw.size() > kMaxRecordTextBytes) {
        error.what = "the file is larger than any game record";
        return false;
    }
    if (raw.find('\0') != std::string_view::npos) {
        error.what = "the file holds binary data, not a record text";
        return false;
    }
    if (raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
    // Converting UTF-8 to UTF-8 serves as the validity check. It has to come first: many UTF-8
    // texts could also pass as CP949 and would come out as the wrong characters.
    if (convert("UTF-8", raw, out)) return true;
    if (convert("CP949", raw, out)) return true;
    error.what = "the text is neither UTF-8 nor Korean (CP949)";
    return false;
}

bool splitLines(std::string_view text, std::vector<std::string_view>& lines, TextError& error) {
    lines.clear();
    std::size_t start = 0;
    // Start may equal the size, so "a\n" gives "a" and an empty last line, and an empty text gives
    // one empty line.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (end - start > kMaxLineBytes) {
            error.line = static_cast<int>(lines.size()) + 1;
            error.what = "the line is too long";
            return false;
        }
        lines.push_back(text.substr(start, end - start));
        if (end >= text.size()) break;
        start = end + 1;
        // CRLF counts as one line end; taken as two, it would add empty lines and shift the line
        // numbers in errors.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool readTagLine(std::string_view line, int lineNo, Tag& tag, TextError& error) {
    error.line = lineNo;
    std::string_view s = trimmed(line);
    if (s.empty() || s.front() != '[') {
        error.what = "not a tag";
        return false;
    }
    s.remove_prefix(1);
    s = trimmed(s);
    std::size_t n = 0;
    while (n < s.size() && s[n] != ' ' && s[n] != '\t' && s[n] != '"' && s[n] != ']') ++n;
    if (n == 0) {
        error.what = "a tag without a name";
        return false;
    }
    // The name is stored before the value is checked, so after a failure the tag may be partly
    // filled.
    tag.name.assign(s.substr(0, n));
    tag.line = lineNo;
    s = trimmed(s.substr(n));
    if (s.empty() || s.front() != '"') {
        error.what = "the tag " + tag.name + " has no quoted value";
        return false;
    }
    s.remove_prefix(1);
    tag.value.clear();
    std::size_t i = 0;
    for (; i < s.size() && s[i] != '"'; ++i) {
        // The backslash is dropped and the next character kept whatever it is, so \" does not
        // close the value.
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        tag.value.push_back(s[i]);
        if (tag.value.size() > kMaxTagValueBytes) {
            error.what = "the value of the tag " + tag.name + " is too long";
            return false;
        }
    }
    if (i >= s.size()) {
        error.what = "the value of the tag " + tag.name + " is not closed";
        return false;
    }
    s = trimmed(s.substr(i + 1));
    if (s != "]") {
        error.what = "the tag " + tag.name + " does not end in ]";
        return false;
    }
    return true;
}

std::string tagSafe(std::string_view value, bool escape) {
    std::string out;
    for (char c : value) {
        // Stopping at 998 bytes leaves room for an escaped pair: from 997 it grows to 999, still
        // within the 1000 a reader accepts.
        if (out.size() >= kMaxTagValueBytes - 2) break;
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        if (c == '"' || c == '\\') {
            // Without escaping, quotes and backslashes are left out.
            if (!escape) continue;
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace records
