// The janggi-engine command line: what the commands print, and bad input
// refused with exit code 2 and a single error line.
#include "tools/janggi-engine/CliTestRun.h"

#include "base/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Taking a vector lets the tests pass a braced list. The elements are views, so any string behind
// them must live until the call returns.
CliRun run(std::vector<std::string_view> args) { return runCli(args); }

// Counts matches by restarting one character after each hit, so overlapping ones count too: "aa"
// occurs twice in "aaa".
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
    // Four arrangements for each side give 4 x 4 = 16 pairs, and each of them is expected to offer
    // cho the same 31 moves.
    EXPECT_EQ(count_of(r.out, "arrangements:"), 16u);
    EXPECT_EQ(count_of(r.out, "31 moves for cho"), 16u);
    EXPECT_TRUE(r.err.empty());
}

TEST(EngineCli, MovesOfOneCellAndOfTheSide) {
    CliRun r = run({"moves", "9,1"});
    // With cho at the bottom by default, (9,1) is on cho's back row, and the elephant there has a
    // single way out.
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("B (9,1): (6,3)\n"), std::string::npos) << r.out;
    // The cannon on (7,3) jumps the horse in the palace centre (8,4) along the diagonal and lands
    // on the chariot at (9,5). That is cho's only move, and the total line keeps the plural
    // "moves" even for 1.
    r = run({"moves", "--fen", "9/9/9/9/9/9/9/3C5/4n4/5r3 w"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("C (7,3): (9,5)\n1 moves for cho"), std::string::npos) << r.out;
    // This also covers the "=" spelling, and han as both the bottom side and the side to move.
    r = run({"moves", "--side=han", "--bottom=han"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("han at the bottom, han to move"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("31 moves for han"), std::string::npos) << r.out;
}

TEST(EngineCli, PerftPrintsBothCounts) {
    // Depth 1: the general has 7 moves, as its own chariot blocks one of 8, and the chariot has 4
    // to each side, so 15. Depth 2: the other general has 3 replies to each, so 45. Eight replies
    // step into the chariot's line: one after each of the 6 general moves off the middle column,
    // and one each after the chariot goes to (9,3) or (9,5). That leaves 37.
    const CliRun r = run({"perft", "2", "--fen", "4k4/9/9/9/9/9/9/9/4K4/4R4 w"});
    EXPECT_EQ(r.code, 0);
    // The runs of spaces come from the row format, a depth 5 wide and two counts 20 wide, so a
    // change of width breaks these strings.
    EXPECT_NE(r.out.find("    1                   15                   15\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("    2                   45                   37\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("pseudo-legal perft 2: 45 nodes"), std::string::npos) << r.out;
}

TEST(EngineCli, BadInputGetsOneErrorLineAndCodeTwo) {
    // Each case has to fail before its command prints anything. The 20-digit depth checks that an
    // overflowing number is refused rather than wrapped into range, and "--bottom cho" fails for
    // search because cho moves first by default and has to sit at the top.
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
        // The joined arguments label the failures, since the loop gives no other hint of which
        // case broke.
        for (auto a : args) shown += std::string(a) + ' ';
        const CliRun r = run(args);
        EXPECT_EQ(r.code, janggi::cli::kExitBadInput) << shown;
        // rfind with start 0 can match only at the very beginning, which makes this a prefix test.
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
    // The chariot on (8,0) has a clear row to the general on (8,4), so the search should take it
    // and say so.
    r = run({"search", "--fen", "4k4/9/9/9/9/9/9/9/r3K4/9 b"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("move r (8,0)-(8,4) takes the general"), std::string::npos) << r.out;
    // Han has just a general on (4,4), outside the palace it is confined to, so there is nothing
    // to play.
    r = run({"search", "--fen", "9/9/9/9/4k4/9/9/9/4K4/9 b"});
    EXPECT_NE(r.out.find("no move"), std::string::npos) << r.out;
}

// The bench's node counts per level are the search's signature: a faster
// search must visit exactly the same nodes.
TEST(EngineCli, BenchKeepsItsSignature) {
    const CliRun r = run({"bench"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Indexed by level. The six add up to 1037549, the figure on the final "Bench:" line, so a
    // deliberate change to the search means updating both.
    const uint64_t kNodesPerLevel[6] = {258, 2704, 2926, 34956, 475719, 520986};
    std::istringstream lines(r.out);
    std::string line;
    int levels_seen = 0;
    while (std::getline(lines, line)) {
        int level = -1;
        double seconds = 0.0;
        unsigned long long nodes = 0;
        // Only the rows per level start with three numbers. The opening "10 positions" line yields
        // one number, and the heading, "total" and "Bench:" lines yield none, so they are skipped.
        if (std::sscanf(line.c_str(), "%d %lf %llu", &level, &seconds, &nodes) != 3) continue;
        // The level indexes the array below, so a value out of range has to stop the test here.
        ASSERT_GE(level, 0) << line;
        ASSERT_LE(level, 5) << line;
        EXPECT_EQ(nodes, kNodesPerLevel[level]) << "level " << level;
        ++levels_seen;
    }
    // Without this count the test would pass when no row could be read at all.
    EXPECT_EQ(levels_seen, 6) << r.out;
    EXPECT_NE(r.out.find("\nBench: 1037549\n"), std::string::npos) << r.out;
}

// Gives each test a private positions file. Members are initialised in the order they are
// declared, so folder_ has to stay above path_, which is built from it.
class BenchPositionsFile : public ::testing::Test {
  protected:
    // Each call replaces the previous content and returns the same path, so the call can stand
    // directly in an argument list. The reference is to a member, so views of it stay valid for
    // the whole test.
    const std::string& write(const std::string& text) {
        // Binary mode keeps "\n" and "\r\n" exactly as the test wrote them.
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        // EXPECT_NE records the failure but carries on, so the null pointer still has to be kept
        // away from fputs.
        if (file != nullptr) {
            std::fputs(text.c_str(), file);
            std::fclose(file);
        }
        return path_;
    }
    // A folder of each test's own: the test programs run in parallel.
    vkutils::TempFolder folder_;
    std::string path_ = folder_.path() + "positions.txt";
};

// Each file position gets a line with its figures, the same as a search of
// that position alone; the per-line --bottom wins over the command's.
TEST_F(BenchPositionsFile, TimesEachPositionAsASearchWould) {
    const std::string fen1 = "3k1a3/4R4/5C3/9/9/9/9/9/4A4/3K1A3 b";
    const std::string fen2 = "R1BAKAB1R/9/1CN3NC1/P3P1P1P/2P6/6p2/p1p1p3p/1cn3nc1/9/r1bakab1r w";
    const std::string& path =
        write("# two positions\n" + fen1 + "\n\n  " + fen2 + " --bottom han\r\n");
    // The first position takes cho from the command. The second has cho to move, so it would be
    // refused with cho at the bottom and passes only because its own han wins.
    const CliRun r = run({"bench", "--positions", path, "--level", "3", "--bottom", "cho"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("2 positions"), std::string::npos) << r.out;
    // Seed 1 is what bench uses when none is given; with another seed, equal moves could be chosen
    // differently.
    const CliRun s1 =
        run({"search", "--fen", fen1, "--bottom", "cho", "--level", "3", "--seed", "1"});
    const CliRun s2 =
        run({"search", "--fen", fen2, "--bottom", "han", "--level", "3", "--seed", "1"});
    for (const auto& [search, name] : {std::pair{&s1, "line 2"}, std::pair{&s2, "line 4"}}) {
        const std::size_t at = search->out.find("move ");
        // The move text has commas inside its cells, as in "R (9,8)-(1,8)", so the end is found by
        // ", score" and not by the first comma. Search adds " takes the general" to such a capture
        // and bench does not, so the positions used here must not lead to one.
        const std::size_t comma = search->out.find(", score", at);
        ASSERT_NE(comma, std::string::npos) << search->out;
        const std::string move = search->out.substr(at + 5, comma - at - 5);
        const std::size_t nodes_at = search->out.find("nodes ");
        const std::string nodes =
            search->out.substr(nodes_at + 6, search->out.find(',', nodes_at) - nodes_at - 6);
        const std::size_t row = r.out.find(std::string(name) + ": " + move);
        ASSERT_NE(row, std::string::npos) << name << " " << move << "\n" << r.out;
        // The figures stand before the name on the same row, so the node count is looked for
        // between the row's start and the name. The blanks around it stop a short count from
        // matching inside a longer one.
        const std::size_t row_start = r.out.rfind('\n', row) + 1;
        EXPECT_NE(r.out.substr(row_start, row - row_start).find(" " + nodes + " "),
                  std::string::npos)
            << r.out;
    }
    EXPECT_EQ(count_of(r.out, "\n    3 "), 3u) << r.out;  // two positions and the sum
}

TEST_F(BenchPositionsFile, BadFilesGetOneErrorLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "no positions"},
        {"# nothing\n\n", "no positions"},
        {"3k1a3/4R4/5C3/9/9/9/9/9/4A4/3K1A3 b\nxx\n", "line 2: bad FEN"},
        {"3k1a3/4R4/5C3/9/9/9/9/9/4A4/3K1A3 b --bottom blue\n", "line 1: --bottom"},
        {"--bottom han\n", "line 1: no FEN"},
        {"3k1a3/4R4/5C3/9/9/9/9/9/4A4/3K1A3 b --bottom han\n", "line 1: the computer"},
        {std::string(600, 'x') + "\n", "line 1: longer than"},
    };
    for (const auto& [text, message] : cases) {
        const CliRun r = run({"bench", "--positions", write(text)});
        EXPECT_EQ(r.code, janggi::cli::kExitBadInput) << text;
        EXPECT_NE(r.err.find(message), std::string::npos) << text << " -> " << r.err;
        EXPECT_EQ(count_of(r.err, "\n"), 1u) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    const CliRun missing = run({"bench", "--positions", "/nonexistent/positions.txt"});
    EXPECT_EQ(missing.code, janggi::cli::kExitBadInput);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;
}

TEST(EngineCli, HelpIsNotAnError) {
    const CliRun r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("usage: janggi-engine"), std::string::npos);
}

}  // namespace

namespace {

// Refused command lines and the one line each gets, word for word.
TEST(EngineCli, RefusalsSayWhatIsWrong) {
    // "-h" is reported as a command because one dash does not make an option, which is also how
    // "-1" reaches perft's own range message. "--fe" shows that shortened names are not accepted,
    // and "--wat=1" that the value is left out of the message.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
        {{}, "no command given (moves, perft, demo, search, bench, convert, uci; see --help)"},
        {{"fly"}, "unknown command 'fly' (see --help)"},
        {{"-h"}, "unknown command '-h' (see --help)"},
        {{"moves", "--wat"}, "unknown option '--wat' (see --help)"},
        {{"moves", "--wat=1"}, "unknown option '--wat' (see --help)"},
        {{"moves", "--fe", "x"}, "unknown option '--fe' (see --help)"},
        {{"moves", "--"}, "unknown option '--' (see --help)"},
        {{"moves", "--fen"}, "option --fen needs a value"},
        {{"moves", "--side", "x"}, "--side must be cho or han"},
        {{"moves", "--side=x"}, "--side must be cho or han"},
        {{"moves", "--bottom", "blue"}, "--bottom must be cho or han"},
        {{"moves", "--arrangement", "4,0"}, "--arrangement must be two codes 0..3 such as 1,2"},
        {{"search", "--level", "6"}, "--level must be 0..5 or master"},
        {{"search", "--time", "0"}, "--time must be seconds above 0 and up to 3600, such as 2.5"},
        {{"search", "--threads", "65"}, "--threads must be 1..64"},
        {{"search", "--hash", "0"}, "--hash must be megabytes 1..4096"},
        {{"search", "--captures", "31"}, "--captures must be 0..30"},
        {{"search", "--think", "0"}, "--think must be whole seconds 1..3600"},
        {{"search", "--seed", "x"}, "--seed must be an integer"},
        {{"perft", "-1"}, "perft needs one depth 1..8, such as: perft 5"},
        {{"perft", "--level", "9", "--help"}, "--level must be 0..5 or master"},
    };
    for (const auto& [args, message] : cases) {
        const CliRun r = run(args);
        EXPECT_EQ(r.code, janggi::cli::kExitBadInput) << message;
        // Comparing the whole text checks the prefix, the wording and the single newline at once.
        EXPECT_EQ(r.err, "janggi-engine: " + message + "\n");
    }
}

// Options before or after the command, as the next word or after "=", the
// later of two same options; --help anywhere.
TEST(EngineCli, AcceptedSpellings) {
    // The argument lists hold views, so both spellings are kept in named strings that outlive
    // every run below.
    const std::string fen = "4k4/9/9/9/9/9/9/9/4K4/4R4 w";
    const std::string fenAfterEquals = "--fen=" + fen;
    const CliRun plain = run({"perft", "1", "--fen", fen});
    ASSERT_EQ(plain.code, 0) << plain.err;
    // The last list begins with a FEN whose side letter is invalid. It passes because the later
    // --fen replaces it before any FEN is read.
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"--fen", fen, "perft", "1"},
          {"perft", fenAfterEquals, "1"},
          {"--fen", "9/9/9/9/9/9/9/9/9/9 q", "perft", "--fen", fen, "1"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        // The closing perft line has the elapsed time in it, which differs between runs, so both
        // outputs are cut before it.
        EXPECT_EQ(r.out.substr(0, r.out.find("pseudo-legal perft")),
                  plain.out.substr(0, plain.out.find("pseudo-legal perft")));
    }
    // Help is found after a command, before an unknown one, and when given twice.
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"perft", "--help"},
          {"--side", "han", "--help", "fly"},
          {"--help", "--help"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out.rfind("usage: janggi-engine", 0), 0u);
    }
}

}  // namespace
