// Checks the texts of a decoded client request before it reaches the room
// state. Every text must be UTF-8 (else the frame is malformed, 32740), and
// names, ids, versions, region and lobby names and property keys hold no
// control characters (else the argument is invalid, 32745): they key lobbies
// and rooms and are shown to other players. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "messaging/wire/Frame.h"

namespace janggi::server {

struct Refusal {
    std::int32_t code = 0;
    const char* reason = "";
};

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(std::string_view text);
// A C0 or C1 control character or DEL (the text is taken to be UTF-8).
bool hasControlCharacter(std::string_view text);

std::optional<Refusal> checkRequest(const wire::Message& message);

}  // namespace janggi::server
