// What the janggi-engine commands share: the parsed options, the error that
// ends a run, setting up the chosen position and printing it.
//
// Used by one command run at a time on the calling thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace janggi::cli {

struct Options {
    std::string command;
    std::vector<std::string> operands;
    std::string fen;
    bool has_fen = false;
    int32_t bottom = 0;
    bool has_bottom = false;
    int32_t side = -1;
    int32_t arrangement_bottom = 0;
    int32_t arrangement_top = 0;
    int32_t level = 5;  // 0..5, or kMasterLevel
    bool has_level = false;
    int32_t think = 43;
    double seconds = 3.0;  // the master's think time
    bool has_seconds = false;
    int32_t threads = 1;
    int32_t hash_mb = 64;
    int32_t captures = 0;  // captures of the game so far (a FEN does not say)
    long seed = 0;
    bool has_seed = false;
    std::string positions;  // bench: a file of positions to time
    bool has_positions = false;
    bool help = false;
};

// The one error line of a failed run.
struct Failure {
    std::string message;
};

[[nodiscard]] bool parse_int(std::string_view text, int32_t low, int32_t high, int32_t& value);
[[nodiscard]] bool parse_pair(std::string_view text, int32_t low1, int32_t high1, int32_t low2,
                              int32_t high2, int32_t& a, int32_t& b);
[[nodiscard]] bool parse_options(std::span<const std::string_view> args, Options& opts,
                                 Failure& fail);

// Puts the chosen position into the engine; returns the side to move, or -1
// with fail set.
int32_t set_up_position(const Options& opts, Failure& fail);

const char* colour_name(int32_t colour);
void print_position(std::FILE* out, int32_t side);
double seconds_since(std::chrono::steady_clock::time_point start);

int command_moves(const Options& opts, std::FILE* out, Failure& fail);
int command_perft(const Options& opts, std::FILE* out, Failure& fail);
int command_demo(const Options& opts, std::FILE* out, Failure& fail);
int command_search(const Options& opts, std::FILE* out, Failure& fail);
int command_bench(const Options& opts, std::FILE* out, Failure& fail);

}  // namespace janggi::cli
