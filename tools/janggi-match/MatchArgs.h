// The janggi-match command line: the two engines and how the match is played.
// Pure parsing; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace janggi::match {

struct EngineSpec {
    std::string command;
    std::vector<std::string> options;
    int64_t movetime_ms = 500;
};

struct Args {
    EngineSpec engines[2];
    int32_t games = 32;
    int32_t concurrency = 4;
    int32_t max_plies = 300;
    int32_t first_game = 0;
    bool quiet = false;
    bool moves = false;
};

// Fills args from the words after the program name; false with one line in
// error when they do not make a match of two engines.
[[nodiscard]] bool parse_args(const std::vector<std::string>& words, Args& args,
                              std::string& error);

}  // namespace janggi::match
