// What the two record text readers (.gib and PGN) share: the text as lines
// within fixed bounds, UTF-8 (a .gib written in the older Korean encoding,
// CP949/EUC-KR, is converted first), tag lines of the form [Name "value"],
// and the error line that names the problem and where it is.
//
// Plain functions without state; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace records {

// The largest record text read; a real game is a few kilobytes.
inline constexpr std::size_t kMaxRecordTextBytes = 1u << 20;
inline constexpr std::size_t kMaxLineBytes = 8192;
inline constexpr std::size_t kMaxTags = 100;
inline constexpr std::size_t kMaxTagValueBytes = 1000;

// A failed read: the 1-based line and what is wrong.
struct TextError {
    int line = 0;
    std::string what;
    std::string text() const;  // "line 12: what"
};

// The text as UTF-8 without a byte-order mark: valid UTF-8 as it is, or
// converted from CP949 when it is not. False when it is too long, holds a zero
// byte, or is neither.
bool normaliseText(std::string_view raw, std::string& out, TextError& error);

// Splits into lines (LF, CRLF or CR), refusing a line longer than the bound.
bool splitLines(std::string_view text, std::vector<std::string_view>& lines, TextError& error);

struct Tag {
    std::string name;
    std::string value;
    int line = 0;
};

// Reads a tag line "[Name "value"]" (spaces allowed around the parts; a
// backslash escapes a quote or a backslash in the value). False with error
// when the line starts with '[' but is not a whole tag.
bool readTagLine(std::string_view line, int lineNo, Tag& tag, TextError& error);

// Trims spaces and tabs at both ends.
std::string_view trimmed(std::string_view s);

// The value with quotes, backslashes and line breaks made harmless for a tag
// value, cut to the tag bound.
std::string tagSafe(std::string_view value, bool escape);

}  // namespace records
