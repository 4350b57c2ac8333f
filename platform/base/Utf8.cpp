#include "base/Utf8.h"

#include <cstdint>
#include <iterator>

#include <utf8/core.h>
#include <utf8/unchecked.h>

namespace vkutils {
namespace {

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The bytes one malformed sequence starting at `at` takes: the length its lead
// byte announces when every continuation byte is there, else the lead and the
// continuation bytes up to the first byte that is not one.
std::size_t malformedLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t announced = 1;
    if ((lead & 0xE0) == 0xC0) {
        announced = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        announced = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        announced = 4;
    }
    std::size_t taken = 1;
    while (taken < announced && at + taken < text.size() && isContinuation(text[at + taken])) {
        ++taken;
    }
    return taken;
}

}  // namespace

std::u32string utf8ToUtf32(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::string_view rest = text.substr(at);
        const auto bad = utf8::find_invalid(rest.begin(), rest.end());
        // The well-formed run before the first malformed sequence.
        utf8::unchecked::utf8to32(rest.begin(), bad, std::back_inserter(out));
        at += static_cast<std::size_t>(bad - rest.begin());
        if (at == text.size()) break;
        out.push_back(kReplacementChar);
        at += malformedLength(text, at);
    }
    return out;
}

std::string utf32ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t code : text) {
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacementChar;
        utf8::unchecked::append(static_cast<std::uint32_t>(code), std::back_inserter(out));
    }
    return out;
}

bool isUtf8(std::string_view text) { return utf8::is_valid(text.begin(), text.end()); }

}  // namespace vkutils
