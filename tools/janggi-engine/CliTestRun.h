// One run of the janggi-engine command line inside a test: its exit code and
// what it wrote to its output and error streams. Tests only.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/janggi-engine/EngineCli.h"
#include "util/StreamText.h"

struct CliRun {
    int code = -1;
    std::string out;
    std::string err;
};

inline CliRun runCli(const std::vector<std::string_view>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    CliRun result;
    if (out == nullptr || err == nullptr) {
        ADD_FAILURE() << "no temporary file";
        if (out != nullptr) std::fclose(out);
        if (err != nullptr) std::fclose(err);
        return result;
    }
    result.code = janggi::cli::run(args, out, err);
    result.out = vkutils::readAndClose(out);
    result.err = vkutils::readAndClose(err);
    return result;
}
