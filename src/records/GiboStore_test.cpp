/*
 * Runs GiboStore against real files in a temporary folder and checks both what it keeps in memory
 * and the bytes it leaves on disk. The fixture points the process-wide writable path at its folder
 * before each test and clears it afterwards. The store's clock is a fixture field, so a test
 * decides the time a save records. GoogleTest builds a new fixture for each test, so every test
 * starts with an empty index and its own folder object.
 */
#include "records/GiboStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Files.h"
#include "base/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class GiboStoreTest : public ::testing::Test {
  protected:
    // The check comes first because every file name in the tests is resolved against this folder.
    void SetUp() override {
        ASSERT_FALSE(m_dir.empty());
        vkutils::setWritablePath(m_dir.string());
    }
    void TearDown() override { vkutils::setWritablePath(""); }

    // Reads a whole file from the folder, bypassing the store; a missing file gives an empty
    // vector.
    std::vector<std::uint8_t> fileBytes(const std::string& name) const {
        std::ifstream in(m_dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Declaration order matters here: m_dir is built from m_folder, so the folder must come first.
    vkutils::TempFolder m_folder;
    fs::path m_dir = fs::path(m_folder.path()).parent_path();
    std::int64_t m_now = 1700000000000LL;
    // The clock captures this and reads m_now at each call, so changing m_now in a test changes
    // the time of the next save.
    GiboStore m_store{[this] { return m_now; }};
};

TEST_F(GiboStoreTest, FileNamesFollowTheSlot) {
    EXPECT_EQ(GiboStore::giboFileName(0), "vkgibo0.sav");
    EXPECT_EQ(GiboStore::giboFileName(249), "vkgibo249.sav");
}

TEST_F(GiboStoreTest, SavedGameReadsBackForReplay) {
    GiboData game;
    game.setBase(1, 2, 0, 3);
    game.addTurn(0, 6, 0, 5, 14);
    game.addTurn(-1, -1, -1, -1, 14);
    // The expected bytes are taken before saving, because saveFinishedGame resets the game. The
    // copy gets index 0 since the store writes the slot into the game before its bytes go to the
    // file.
    const auto expected = [&] {
        GiboData copy;
        auto b = game.getData();
        EXPECT_TRUE(copy.setData(b.data(), b.size()));
        copy.setIndex(0);
        return copy.getData();
    }();

    ASSERT_EQ(m_store.saveFinishedGame(game), 0);
    EXPECT_EQ(game.getTurnCount(), 0);  // reset after saving
    EXPECT_EQ(m_store.buffer().getTurnCount(), 0);
    EXPECT_EQ(fileBytes("vkgibo0.sav"), expected);
    EXPECT_EQ(m_store.info().getLastSaved(), 0);
    std::int64_t t = 0;
    ASSERT_TRUE(m_store.info().getTime(0, t));
    EXPECT_EQ(t, m_now);

    // A second store with an empty index and a clock stuck at 0, so what it reports can only come
    // from the files.
    GiboStore other{[] { return 0; }};
    ASSERT_TRUE(other.loadGiboInfo());
    EXPECT_TRUE(other.info().isUsed(0));
    ASSERT_TRUE(other.loadGiboData(0));
    EXPECT_EQ(other.buffer().getTurnCount(), 2);
    int fc, fr, tc, tr, cap;
    ASSERT_TRUE(other.buffer().getTurn(1, fc, fr, tc, tr, cap));
    // A pass is added as -1 but each coordinate comes back as an unsigned byte, hence 255.
    EXPECT_EQ((std::vector<int>{fc, fr, tc, tr, cap}), (std::vector<int>{255, 255, 255, 255, 14}));
}

// The buffer gets one turn first, so a failed load that cleared it would show.
TEST_F(GiboStoreTest, MissingFilesLeaveTheObjectsAsTheyWere) {
    m_store.buffer().addTurn(1, 1, 1, 2, 14);
    EXPECT_FALSE(m_store.loadGiboData(3));
    EXPECT_FALSE(m_store.loadGiboData(-1));
    EXPECT_EQ(m_store.buffer().getTurnCount(), 1);
    EXPECT_FALSE(m_store.loadGiboInfo());
    EXPECT_EQ(m_store.info().getCapacity(), 250);
    EXPECT_EQ(m_store.info().getLastSaved(), -1);
}

TEST_F(GiboStoreTest, DeleteFreesTheSlotButKeepsTheFileAndTheIndexFile) {
    GiboData game;
    ASSERT_EQ(m_store.saveFinishedGame(game), 0);
    // The game was reset by the first save, yet an empty game is still saved and takes the next
    // slot.
    ASSERT_EQ(m_store.saveFinishedGame(game), 1);
    const auto indexBefore = fileBytes(GiboStore::kInfoFileName);
    ASSERT_TRUE(m_store.deleteGiboData(0));
    EXPECT_TRUE(fs::exists(m_dir / "vkgibo0.sav"));
    EXPECT_EQ(fileBytes(GiboStore::kInfoFileName), indexBefore);
    m_now += 5000;
    // Slot 0 is the first free one again. The clock moved 5000 ms, so the time below shows that
    // the slot was marked anew.
    ASSERT_EQ(m_store.saveFinishedGame(game), 0);
    std::int64_t t = 0;
    ASSERT_TRUE(m_store.info().getTime(0, t));
    EXPECT_EQ(t, m_now);
}

TEST_F(GiboStoreTest, FullIndexSavesNothing) {
    // Fills all 250 slots in memory only; no record files are needed for the index to count as
    // full.
    for (int s = 0; s < 250; ++s) ASSERT_TRUE(m_store.info().saveIndex(s, s));
    GiboData game;
    game.addTurn(0, 6, 0, 5, 14);
    EXPECT_EQ(m_store.saveFinishedGame(game), -1);
    EXPECT_EQ(game.getTurnCount(), 1);
    // Slots run from 0 to 249, so 250 is the first one outside the index.
    EXPECT_FALSE(m_store.saveGiboData(250));
}

TEST_F(GiboStoreTest, AFailedWriteDoesNotMarkTheSlot) {
    // The folder does not exist, so the record file cannot be created.
    vkutils::setWritablePath((m_dir / "missing-folder").string());
    GiboData game;
    game.addTurn(0, 6, 0, 5, 14);
    EXPECT_EQ(m_store.saveFinishedGame(game), -1);
    EXPECT_FALSE(m_store.info().isUsed(0));
    EXPECT_EQ(m_store.info().getCount(), 0);
    EXPECT_EQ(game.getTurnCount(), 1);
}

TEST_F(GiboStoreTest, ARebuiltIndexHoldsEverySlotWithAFileAndTheNewestIsTheLastSaved) {
    ASSERT_TRUE(m_store.info().saveIndex(1, 5));  // what was in memory is dropped
    const auto touch = [&](int slot, std::chrono::hours age) {
        const fs::path path = m_dir / GiboStore::giboFileName(slot);
        // The temporary stream closes at the end of this statement, before the time is set; a
        // flush after that would overwrite the chosen time.
        std::ofstream(path, std::ios::binary) << "not necessarily a record";
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    };
    touch(3, std::chrono::hours(48));
    touch(7, std::chrono::hours(1));
    touch(12, std::chrono::hours(24));
    touch(250, std::chrono::hours(0));  // beyond the capacity: not a slot
    // A directory under a record's name stands for a record that cannot be read; its slot must
    // still count as used. At 72 hours it is the oldest, so slot 7 stays the newest.
    fs::create_directory(m_dir / GiboStore::giboFileName(9));
    fs::last_write_time(m_dir / GiboStore::giboFileName(9),
                        fs::file_time_type::clock::now() - std::chrono::hours(72));

    EXPECT_EQ(m_store.rebuildGiboInfo(), 4);
    const GiboInfoData& info = m_store.info();
    EXPECT_EQ(info.getCount(), 4);
    for (int slot : {3, 7, 9, 12}) EXPECT_TRUE(info.isUsed(slot)) << slot;
    EXPECT_FALSE(info.isUsed(1));
    EXPECT_FALSE(info.isUsed(250));
    EXPECT_EQ(info.getFirstEmptyIndex(), 0);
    std::int64_t older = 0;
    std::int64_t newer = 0;
    ASSERT_TRUE(info.getTime(3, older));
    ASSERT_TRUE(info.getTime(12, newer));
    // Ages of 48 and 24 hours differ by 86,400,000 ms; the 2000 ms allow for touch reading the
    // clock separately for each file.
    EXPECT_NEAR(static_cast<double>(newer - older), 24.0 * 3600 * 1000, 2000.0);
    EXPECT_EQ(info.getLastSaved(), 7) << "the newest file";
}

TEST_F(GiboStoreTest, VersionZeroIndexOnDiskIsRewrittenInTheNewLayout) {
    std::vector<std::uint8_t> old(288, 0);
    old[23] = 7;  // a capacity the old layout ignores
    old[27] = 1;  // one used slot
    old[28] = old[29] = old[30] = old[31] = 0xff;
    old[32 + 4] = 1;
    // One entry after the 288 bytes, big-endian: a four-byte 4, then an eight-byte 0x3039, which
    // is 12345.
    for (std::uint8_t b : {0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0x30, 0x39}) old.push_back(b);
    {
        // The inner block closes the stream, so the bytes are on disk before the store reads them.
        std::ofstream out(m_dir / GiboStore::kInfoFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(old.data()),
                  static_cast<std::streamsize>(old.size()));
    }
    ASSERT_TRUE(m_store.loadGiboInfo());
    EXPECT_EQ(m_store.info().getCapacity(), 250);
    EXPECT_TRUE(m_store.info().isUsed(4));
    ASSERT_TRUE(m_store.saveGiboInfo());
    const auto now = fileBytes(GiboStore::kInfoFileName);
    // The saved file has a 544-byte front part instead of 288, followed by the same single 12-byte
    // entry.
    ASSERT_EQ(now.size(), 544u + 12u);
    EXPECT_EQ(now[7], 1);
    EXPECT_EQ(now[36], 1);
    EXPECT_EQ(now[544 + 3], 4);
    EXPECT_EQ(now[555], 0x39);
}

}  // namespace
