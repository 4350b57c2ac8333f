// janggi-engine convert: a record through every pair of forms and back, the
// facts beside a binary record kept, and bad files refused with one line.
#include "tools/janggi-engine/CliTestRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/TempFolder.h"
#include "records/RecordFiles.h"
#include "records/RecordTestGames.h"

namespace {

CliRun convert(const std::string& in, const std::string& to) { return runCli({"convert", in, to}); }

// A file that cannot be opened gives an empty string rather than a failure, which the last check
// of the bad-file test relies on.
std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Follows one game through the chain .gib, .sav, .pgn, .gib, .sav, with each step reading the
// previous step's output. A fact lost anywhere on the way is missing at the end.
TEST(ConvertCommand, ARecordGoesThroughEveryFormAndBack) {
    vkutils::TempFolder dir;
    records::GameRecord game = records::testing::playGame({1, 2, 3, 5, 70, {{2, 0}}});
    game.info.choName = "Cho player";
    game.info.winner = records::Winner::Han;
    std::string bytes, error;
    ASSERT_TRUE(records::writeRecord(game, records::RecordFormat::Gib, bytes, error)) << error;
    writeAll(dir.path() + "start.gib", bytes);

    CliRun r = convert(dir.path() + "start.gib", dir.path() + "game.sav");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("moves written to"), std::string::npos);
    EXPECT_FALSE(readAll(dir.path() + "game.info").empty());
    ASSERT_EQ(convert(dir.path() + "game.sav", dir.path() + "game.pgn").code, 0);
    ASSERT_EQ(convert(dir.path() + "game.pgn", dir.path() + "again.gib").code, 0);
    ASSERT_EQ(convert(dir.path() + "again.gib", dir.path() + "again.sav").code, 0);

    const std::string sav = readAll(dir.path() + "again.sav");
    // The turns are compared as bytes with the normalised form of the original moves.
    EXPECT_EQ(std::vector<std::uint8_t>(sav.begin(), sav.end()),
              records::testing::normalisedBytes(game.moves));
    // The handicap travelled in the .info file of the binary records.
    records::GameRecord back;
    // The facts are read from the later .gib, which lies behind both the binary and the PGN step,
    // so they must have survived each of them.
    ASSERT_TRUE(records::readRecord(readAll(dir.path() + "again.gib"), records::RecordFormat::Gib,
                                    back, error))
        << error;
    EXPECT_EQ(back.info.removals, game.info.removals);
    EXPECT_EQ(back.info.choName, "Cho player");
    EXPECT_EQ(back.info.winner, records::Winner::Han);
}

TEST(ConvertCommand, BadFilesGetOneLineAndCodeTwo) {
    vkutils::TempFolder dir;
    writeAll(dir.path() + "bad.gib", "[초차림 \"마상마상\"]\n[한차림 \"상마상마\"]\n1. 71졸62\n");
    struct Case {
        std::string in, to, says;
    };
    // Each case stops at a different stage: the first while the turns are read, the second when
    // the file is opened, and the third at the extension check, before the input is touched.
    const Case cases[] = {
        {dir.path() + "bad.gib", dir.path() + "x.pgn", "bad.gib: line 3: turn 1"},
        {dir.path() + "missing.gib", dir.path() + "x.pgn", "cannot be read"},
        {dir.path() + "bad.gib", dir.path() + "x.txt", "must end in"},
    };
    for (const Case& c : cases) {
        const CliRun r = convert(c.in, c.to);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The first line break must be the last character, which means exactly one line was
        // written.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // The first two cases name x.pgn as output; empty text here shows that a refused input wrote
    // nothing to it.
    EXPECT_TRUE(readAll(dir.path() + "x.pgn").empty());
}

}  // namespace
