// The janggi-engine command line: what the commands print, and bad input
// refused with exit code 2 and a single error line.
#include "EngineCli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct CliRun {
    int code = -1;
    std::string out;
    std::string err;
};

std::string slurp(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) text.append(buf, n);
    std::fclose(file);
    return text;
}

CliRun run(std::vector<std::string_view> args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    CliRun result;
    if (out == nullptr || err == nullptr) {
        ADD_FAILURE() << "no temporary file";
        return result;
    }
    result.code = janggi::cli::run(args, out, err);
    result.out = slurp(out);
    result.err = slurp(err);
    return result;
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(EngineCli, DemoShowsEveryArrangementPair) {
    const CliRun r = run({"demo"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(count_of(r.out, "arrangements:"), 16u);
    EXPECT_EQ(count_of(r.out, "31 moves for cho"), 16u);
    EXPECT_TRUE(r.err.empty());
}

TEST(EngineCli, MovesOfOneCellAndOfTheSide) {
    CliRun r = run({"moves", "9,1"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("B (9,1): (6,3)\n"), std::string::npos) << r.out;
    r = run({"moves", "--fen", "9/9/9/9/9/9/9/3C5/4n4/5r3 w"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("C (7,3): (9,5)\n1 moves for cho"), std::string::npos) << r.out;
    r = run({"moves", "--side=han", "--bottom=han"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("han at the bottom, han to move"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("31 moves for han"), std::string::npos) << r.out;
}

TEST(EngineCli, PerftPrintsBothCounts) {
    const CliRun r = run({"perft", "2", "--fen", "4k4/9/9/9/9/9/9/9/4K4/4R4 w"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("    1                   15                   15\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("    2                   45                   37\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("pseudo-legal perft 2: 45 nodes"), std::string::npos) << r.out;
}

TEST(EngineCli, BadInputGetsOneErrorLineAndCodeTwo) {
    const std::vector<std::vector<std::string_view>> cases = {
        {},
        {"fly"},
        {"perft"},
        {"perft", "0"},
        {"perft", "9"},
        {"perft", "x"},
        {"perft", "-1"},
        {"perft", "3", "4"},
        {"perft", "99999999999999999999"},
        {"moves", "10,0"},
        {"moves", "0,9"},
        {"moves", "a,b"},
        {"moves", "1"},
        {"moves", "1,2", "3,4"},
        {"moves", "--fen"},
        {"moves", "--fen", "xx"},
        {"moves", "--fen", "9/9/9/9/9/9/9/9/9/9 q"},
        {"moves", "--bottom", "blue"},
        {"moves", "--side", "x"},
        {"moves", "--arrangement", "4,0"},
        {"moves", "--arrangement", "1"},
        {"moves", "--wat"},
        {"demo", "--fen", "9/9/9/9/9/9/9/9/9/9"},
        {"demo", "extra"},
        {"search", "--level", "6"},
        {"search", "--level", "-1"},
        {"search", "--think", "0"},
        {"search", "--seed", "x"},
        {"search", "--bottom", "cho"},
        {"search", "--fen", "9/9/9/9/9/9/9/9/9/9 b", "--bottom", "han"},
        {"search", "extra"},
        {"bench", "--fen", "9/9/9/9/9/9/9/9/9/9"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (auto a : args) shown += std::string(a) + ' ';
        const CliRun r = run(args);
        EXPECT_EQ(r.code, janggi::cli::kExitBadInput) << shown;
        EXPECT_EQ(r.err.rfind("janggi-engine: ", 0), 0u) << shown << "-> " << r.err;
        EXPECT_EQ(count_of(r.err, "\n"), 1u) << shown << "-> " << r.err;
        EXPECT_TRUE(r.out.empty()) << shown << "-> " << r.out;
    }
}

TEST(EngineCli, SearchPlaysTheSideToMoveFromTheTop) {
    // Cho moves first, so cho is put at the top; at level 0 from the opening
    // each of its 31 moves costs one node.
    CliRun r = run({"search", "--level", "0", "--seed", "5"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("han at the bottom, cho to move"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level 0, think 43 s, seed 5\nmove "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("nodes 31,"), std::string::npos) << r.out;
    r = run({"search", "--fen", "4k4/9/9/9/9/9/9/9/r3K4/9 b"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("move r (8,0)-(8,4) takes the general"), std::string::npos) << r.out;
    r = run({"search", "--fen", "9/9/9/9/4k4/9/9/9/4K4/9 b"});
    EXPECT_NE(r.out.find("no move"), std::string::npos) << r.out;
}

TEST(EngineCli, HelpIsNotAnError) {
    const CliRun r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("usage: janggi-engine"), std::string::npos);
}

}  // namespace
