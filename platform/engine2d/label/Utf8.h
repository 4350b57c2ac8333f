// The labels' names for the program's one UTF-8 codec (base/Utf8.h):
// malformed bytes become U+FFFD, so any text can be laid out.
#pragma once

#include "base/Utf8.h"

namespace e2d {

using vkutils::kReplacementChar;
using vkutils::utf32ToUtf8;
using vkutils::utf8ToUtf32;

}  // namespace e2d
