// The janggi-engine command line: argument parsing and the commands (moves,
// perft, demo), kept apart from main() so tests can drive it.
//
// One call runs one command on the process's engine state and returns the
// exit code: 0 done, 2 bad input (one line on err saying what was wrong).
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace janggi::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 2;

// args excludes the program name.
int run(std::span<const std::string_view> args, std::FILE* out, std::FILE* err);

}  // namespace janggi::cli
