/*
 * Runs saving, importing and exporting on real files in temporary folders. One folder stands for
 * the application's writable folder and another holds the files to import and the exports, so a
 * listing of the first shows exactly what the slots wrote. Games are compared through
 * normalisedBytes and not by their raw bytes.
 */
#include "records/RecordSlots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "base/Files.h"
#include "base/TempFolder.h"
#include "records/RecordFiles.h"
#include "records/RecordTestGames.h"

namespace records {
namespace {

namespace fs = std::filesystem;

// The writable path is global, so it is set for each test and reset afterwards; otherwise a later
// test would inherit a folder that is gone. The store's callback returns a fixed number, so its
// value is the same in each run.
class RecordSlotsTest : public ::testing::Test {
  protected:
    void SetUp() override { vkutils::setWritablePath(m_data.path()); }
    void TearDown() override { vkutils::setWritablePath(""); }

    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(m_data.path()))
            names.insert(e.path().filename().string());
        return names;
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = m_outside.path() + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    vkutils::TempFolder m_data;
    vkutils::TempFolder m_outside;
    GiboStore m_store{[] { return std::int64_t{1700000000000}; }};
};

TEST_F(RecordSlotsTest, AGameIsSavedWithItsFactsAndReadBack) {
    GameRecord game = testing::playGame({0, 1, 2, 9, 40, {{0, 0}}});
    game.info.mode = RecordMode::Computer;
    game.info.choName = "Me";
    game.info.hanName = "Computer 3";
    game.info.winner = Winner::Cho;
    std::string why;
    ASSERT_EQ(saveGameRecord(m_store, game, why), 0) << why;
    EXPECT_EQ(files(), (std::set<std::string>{"vkgibo0.sav", "vkgibo0.info", "vkgiboinfo.sav"}));
    // A second store that has to load the index from disk, so the game cannot come from what the
    // first one still holds in memory.
    GiboStore fresh{[] { return std::int64_t{0}; }};
    ASSERT_TRUE(fresh.loadGiboInfo());
    GameRecord back;
    ASSERT_TRUE(loadSlotRecord(fresh, 0, back));
    EXPECT_EQ(back.moves.getTurnCount(), game.moves.getTurnCount());
    EXPECT_EQ(back.info.mode, RecordMode::Computer);
    EXPECT_EQ(back.info.hanName, "Computer 3");
    EXPECT_EQ(back.info.removals, game.info.removals);

    // A later game in a reused slot does not take the old facts.
    fresh.deleteGiboData(0);
    GiboData other;
    other.setBase(0, 0, 1, 0);
    fresh.buffer() = other;
    // Saves through the store directly, so no facts are written for these bytes. The slot counts
    // as used again and loads, but its mode must be Unknown and its removals empty.
    ASSERT_TRUE(fresh.saveGiboData(0));
    GameRecord reused;
    ASSERT_TRUE(loadSlotRecord(fresh, 0, reused));
    EXPECT_EQ(reused.info.mode, RecordMode::Unknown);
    EXPECT_TRUE(reused.info.removals.empty());
}

TEST_F(RecordSlotsTest, ImportPutsEachGameInAFreeSlotOrSaysWhyNot) {
    const GameRecord game = testing::playGame({1, 3, 0, 21, 50});
    std::string gib, pgn, error;
    ASSERT_TRUE(writeRecord(game, RecordFormat::Gib, gib, error));
    ASSERT_TRUE(writeRecord(game, RecordFormat::Pgn, pgn, error));

    const ImportOutcome a = importRecordFile(m_store, write("a.gib", gib));
    EXPECT_EQ(a.slot, 0) << a.message;
    EXPECT_NE(a.message.find("saved as record 1"), std::string::npos) << a.message;
    // The capital extension checks that the form is told in any letter case.
    const ImportOutcome b = importRecordFile(m_store, write("b.PGN", pgn));
    EXPECT_EQ(b.slot, 1) << b.message;
    GameRecord back;
    ASSERT_TRUE(loadSlotRecord(m_store, 1, back));
    EXPECT_EQ(testing::normalisedBytes(back.moves), testing::normalisedBytes(game.moves));
    EXPECT_EQ(back.info.mode, RecordMode::Imported);

    // Taken after the two good imports; the same set must be there after every refused one.
    const std::set<std::string> before = files();
    struct Bad {
        std::string path, says;
    };
    const Bad bad[] = {
        {write("c.gib", "[초차림 \"마상마상\"]\n[한차림 \"상마상마\"]\n1. 71졸72\n2. 71졸72\n"),
         "line 4: turn 2"},
        {write("d.txt", gib), "not a record file"},
        {m_outside.path() + "missing.pgn", "cannot be read"},
        {write("e.sav", "short"), "shorter than a record's header"},
    };
    for (const Bad& c : bad) {
        const ImportOutcome o = importRecordFile(m_store, c.path);
        EXPECT_EQ(o.slot, -1);
        EXPECT_NE(o.message.find(c.says), std::string::npos) << o.message;
    }
    EXPECT_EQ(files(), before);
    EXPECT_EQ(m_store.info().getCount(), 2);

    // Marks the remaining slots as used in memory without writing any files. The next import then
    // finds no free slot, and the folder's listing can still be compared with the earlier one.
    for (int slot = 2; slot < m_store.info().getCapacity(); ++slot)
        m_store.info().saveIndex(slot, 1);
    const ImportOutcome full = importRecordFile(m_store, write("f.gib", gib));
    EXPECT_EQ(full.slot, -1);
    EXPECT_NE(full.message.find("every record slot is used"), std::string::npos);
    EXPECT_EQ(files(), before);
}

TEST_F(RecordSlotsTest, ExportedSlotsImportBackToTheSameGame) {
    GameRecord game = testing::playGame({0, 2, 2, 33, 60});
    game.info.mode = RecordMode::TwoPlayers;
    std::string why;
    ASSERT_EQ(saveGameRecord(m_store, game, why), 0);
    // Each form goes out and back in. For out.sav the export also writes out.info beside it, which
    // the import then reads.
    for (const char* name : {"out.gib", "out.pgn", "out.sav"}) {
        std::string error;
        const std::string path = m_outside.path() + name;
        ASSERT_TRUE(exportSlot(m_store, 0, path, error)) << error;
        const ImportOutcome o = importRecordFile(m_store, path);
        // Slot 0 holds the exported game, so each import must land in a later one.
        ASSERT_GE(o.slot, 1) << o.message;
        GameRecord back;
        ASSERT_TRUE(loadSlotRecord(m_store, o.slot, back));
        EXPECT_EQ(testing::normalisedBytes(back.moves), testing::normalisedBytes(game.moves))
            << name;
    }
    std::string error;
    // The game and its three imports fill slots 0 to 3, so slot 9 is unused and the export stops
    // before writing a file.
    EXPECT_FALSE(exportSlot(m_store, 9, m_outside.path() + "x.gib", error));
}

}  // namespace
}  // namespace records
