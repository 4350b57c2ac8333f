// The one UTF-8 codec of the program: text to code points and back, and the
// well-formedness check. Well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF) is told and decoded by utfcpp. Each malformed
// sequence decodes to one U+FFFD, a sequence being a lead byte with the
// continuation bytes that follow it up to the length the lead announces (a
// stray continuation byte or an impossible lead byte alone), so any text can be
// laid out and the same bytes always give the same characters. Plain
// functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace vkutils {

inline constexpr char32_t kReplacementChar = 0xFFFD;

std::u32string utf8ToUtf32(std::string_view text);
// Surrogates and values past U+10FFFF are written as U+FFFD.
std::string utf32ToUtf8(std::u32string_view text);
// Well-formed UTF-8, as Unicode's table of well-formed byte sequences has it.
bool isUtf8(std::string_view text);

}  // namespace vkutils
