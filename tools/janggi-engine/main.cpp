/*
 * Hands the words after the program name to run, whose result becomes the exit code.
 */
#include <string_view>
#include <vector>

#include "tools/janggi-engine/EngineCli.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return janggi::cli::run(args, stdout, stderr);
}
