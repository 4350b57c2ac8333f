/*
 * Stores each value in a map with both name and value Base64-encoded. Setters for text and
 * integers turn their argument into bytes and go through SetVar; getters go through GetVar and
 * parse or substitute afterwards. An empty result stands for both an absent name and an empty
 * value, and the fallbacks depend on that.
 */
#include "persistence/UVarEncrypt.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "persistence/Base64.h"

namespace {

std::string encode(std::string_view text) { return base64_encode(text); }

template <typename Int>
bool parseWhole(const std::string& text, Int* out) {
    // from_chars skips no leading space and reports overflow. Comparing its end pointer also
    // refuses leftovers, as in "12abc", where *out may already hold 12; callers must therefore
    // test the result first.
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto result = std::from_chars(begin, end, *out);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

void UVarEncrypt::SetVar(std::string_view name, const void* bytes, std::size_t length) {
    const auto* data = static_cast<const unsigned char*>(bytes);
    // Encoding the name here and in GetVar must stay the same, or lookups miss. Null data stores
    // an empty value, so the name still counts in size().
    vars_[encode(name)] = data == nullptr ? std::string() : base64_encode(data, length);
}

void UVarEncrypt::SetVarString(std::string_view name, std::string_view text) {
    SetVar(name, text.data(), text.size());
}

std::string UVarEncrypt::GetVar(std::string_view name) const {
    const auto found = vars_.find(encode(name));
    if (found == vars_.end()) return {};
    return base64_decode(found->second);
}

std::string UVarEncrypt::GetVarString(std::string_view name) const { return GetVar(name); }

std::string UVarEncrypt::GetVarString(std::string_view name, std::string_view fallback) const {
    std::string value = GetVar(name);
    if (value.empty()) return std::string(fallback);
    return value;
}

void UVarEncrypt::SetVarInt32(std::string_view name, int v) {
    // The longest text, "-2147483648", takes 12 bytes with its terminating zero.
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%d", v);
    SetVar(name, text, static_cast<std::size_t>(length));
}

int UVarEncrypt::GetVarInt32(std::string_view name) const { return GetVarInt32(name, 0); }

int UVarEncrypt::GetVarInt32(std::string_view name, int fallback) const {
    int value = 0;
    const std::string text = GetVar(name);
    // The fallback covers an absent or empty value only; text that fails to parse gives 0 instead.
    if (text.empty()) return fallback;
    return parseWhole(text, &value) ? value : 0;
}

void UVarEncrypt::SetVarInt64(std::string_view name, std::int64_t v) {
    // The longest 64-bit text is 20 characters, 21 bytes with the terminating zero.
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%" PRId64, v);
    SetVar(name, text, static_cast<std::size_t>(length));
}

std::int64_t UVarEncrypt::GetVarInt64(std::string_view name) const { return GetVarInt64(name, 0); }

std::int64_t UVarEncrypt::GetVarInt64(std::string_view name, std::int64_t fallback) const {
    std::int64_t value = 0;
    const std::string text = GetVar(name);
    if (text.empty()) return fallback;
    return parseWhole(text, &value) ? value : 0;
}
