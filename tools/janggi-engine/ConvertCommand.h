// janggi-engine convert IN OUT: a game record from one of its three forms to
// another, each told by its file's extension (.sav the binary record, .gib
// the Korean record text, .pgn PGN).
#pragma once

#include <cstdio>

#include "tools/janggi-engine/CliCommon.h"

namespace janggi::cli {

int command_convert(const Options& opts, std::FILE* out, Failure& fail);

}  // namespace janggi::cli
