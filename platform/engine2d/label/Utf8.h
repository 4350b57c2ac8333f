// UTF-8 to code points and back, for the labels. Malformed bytes (stray
// continuation bytes, truncated or overlong sequences, surrogates, values past
// U+10FFFF) become U+FFFD, so any text can be laid out. Plain functions; any
// thread.
#pragma once

#include <string>
#include <string_view>

namespace e2d {

inline constexpr char32_t kReplacementChar = 0xFFFD;

std::u32string utf8ToUtf32(std::string_view text);
std::string utf32ToUtf8(std::u32string_view text);

}  // namespace e2d
