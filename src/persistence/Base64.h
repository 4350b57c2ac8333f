// Standard Base64 (RFC 4648 alphabet, "=" padding), the form in which the
// variable store keeps its names and values in memory. No state; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

std::string base64_encode(const unsigned char* bytes, std::size_t length);
inline std::string base64_encode(std::string_view bytes) {
    return base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Decodes up to the first "=" or the first character outside the alphabet and
// ignores the rest; a trailing group of one character carries no whole byte.
// Never fails: bad input gives the bytes before the bad character.
std::string base64_decode(std::string_view text);
