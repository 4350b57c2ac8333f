#include <vector>

#include "shell/ShellCoreFixture.h"

namespace {

using AppRecordsTest = ShellCoreTest;

// The bytes of every turn of a record, in play order.
std::vector<int> turnsOf(const GiboData& record) {
    std::vector<int> bytes;
    for (int key = 0; key < record.getTurnCount(); ++key) {
        // Zeroed for each turn, so a turn that cannot be read still adds five values and the later
        // turns keep their place in the comparison.
        int v[5] = {};
        EXPECT_TRUE(record.getTurn(key, v[0], v[1], v[2], v[3], v[4])) << "turn " << key;
        bytes.insert(bytes.end(), v, v + 5);
    }
    return bytes;
}

// [SECTION] Game records

TEST_F(AppRecordsTest, ARecordSavedByTheManagerReloadsInAFreshManager) {
    const std::int64_t start = clockMs(2026, 11, 23, 9, 30);
    // The argument is in seconds: start / 1000 here and 2.5 seconds from tick give the expected
    // save time of start + 2500 milliseconds.
    manager_.setSvrTimeMs(start / 1000);
    manager_.tick(2.5f);  // the record is stamped with the clock as it is now

    GiboData& buffer = manager_.getGiboData();
    buffer.setIndex(4);
    buffer.setBase(1, 2, 0, 3);
    buffer.addTurn(0, 6, 0, 5, 14);
    // Turns are kept as bytes, so each -1 wraps to 255; the expected list below has four 255s
    // before the 14.
    buffer.addTurn(-1, -1, -1, -1, 14);  // a local pass
    buffer.addTurn(4, 1, 4, 2, 6);
    ASSERT_TRUE(manager_.saveGiboData(4));
    ASSERT_TRUE(manager_.saveGiboInfo());

    AppManagerCore fresh;
    ASSERT_TRUE(fresh.loadGiboInfo());
    const GiboInfoData& info = fresh.getGiboInfoData();
    EXPECT_TRUE(info.isUsed(4));
    EXPECT_EQ(info.getCount(), 1);
    EXPECT_EQ(info.getLastSaved(), 4);
    std::int64_t saved = 0;
    ASSERT_TRUE(info.getTime(4, saved));
    EXPECT_EQ(saved, start + 2500);

    ASSERT_TRUE(fresh.loadGiboData(4));
    const GiboData& loaded = fresh.getGiboData();
    EXPECT_EQ(loaded.getIndex(), 4);
    EXPECT_EQ(loaded.getMyColor(), 1);
    EXPECT_EQ(loaded.getMyArrangement(), 2);
    EXPECT_EQ(loaded.getOppArrangement(), 3);
    EXPECT_EQ(turnsOf(loaded),
              (std::vector<int>{0, 6, 0, 5, 14, 255, 255, 255, 255, 14, 4, 1, 4, 2, 6}));
}

TEST_F(AppRecordsTest, DeletingFreesTheSlotOnlyInTheIndex) {
    GiboData game;
    game.setBase(0, 1, 1, 0);
    game.addTurn(2, 3, 2, 4, 14);
    ASSERT_EQ(manager_.saveFinishedGame(game), 0);
    EXPECT_EQ(game.getTurnCount(), 0) << "the game record is reset once saved";
    // The save emptied this buffer, so the second record holds just this turn; it goes to slot 1
    // because 0 is taken.
    game.addTurn(1, 0, 2, 2, 14);
    ASSERT_EQ(manager_.saveFinishedGame(game), 1);

    ASSERT_TRUE(manager_.deleteGiboData(0));
    {
        // saveFinishedGame has already written the index with slot 0 in use, and the deletion
        // stays in memory until saveGiboInfo runs.
        AppManagerCore fresh;
        ASSERT_TRUE(fresh.loadGiboInfo());
        EXPECT_TRUE(fresh.getGiboInfoData().isUsed(0)) << "deleting does not write the index";
    }
    ASSERT_TRUE(manager_.saveGiboInfo());
    AppManagerCore fresh;
    ASSERT_TRUE(fresh.loadGiboInfo());
    EXPECT_FALSE(fresh.getGiboInfoData().isUsed(0));
    EXPECT_TRUE(fresh.getGiboInfoData().isUsed(1));
    EXPECT_TRUE(fresh.loadGiboData(0)) << "the record file stays";

    // The freed slot is the lowest free one, and takes the new save time.
    manager_.setSvrTimeMs(clockMs(2027, 0, 2) / 1000);
    game.addTurn(0, 0, 0, 1, 14);
    ASSERT_EQ(manager_.saveFinishedGame(game), 0);
    std::int64_t saved = 0;
    ASSERT_TRUE(manager_.getGiboInfoData().getTime(0, saved));
    EXPECT_EQ(saved, clockMs(2027, 0, 2));
}

TEST_F(AppRecordsTest, AMissingIndexLeavesANewIndex) {
    EXPECT_FALSE(manager_.loadGiboInfo());
    EXPECT_FALSE(manager_.loadGiboData(0));
    // Both loads fail, yet the index must be ready for use: no slot taken, -1 for no last save,
    // and slot 0 next to fill.
    const GiboInfoData& info = manager_.getGiboInfoData();
    EXPECT_EQ(info.getCapacity(), 250);
    EXPECT_EQ(info.getCount(), 0);
    EXPECT_EQ(info.getLastSaved(), -1);
    EXPECT_EQ(info.getFirstEmptyIndex(), 0);
}

TEST_F(AppRecordsTest, ADamagedIndexIsRebuiltFromTheRecordFilesSoNoSaveOverwritesOne) {
    GiboData game;
    game.setBase(0, 1, 1, 0);
    for (int slot : {0, 1, 2, 3, 4, 5}) {
        game.addTurn(slot, 3, slot, 4, 14);
        ASSERT_EQ(manager_.saveFinishedGame(game), slot);
    }
    // Slots 2, 3 and 4 were deleted, their files removed; the index is emptied.
    for (int slot : {2, 3, 4}) std::filesystem::remove(dir_ / GiboStore::giboFileName(slot));
    const std::string recordZero = readFile(GiboStore::giboFileName(0));
    writeFile(GiboStore::kInfoFileName, "");

    AppManagerCore fresh;
    EXPECT_TRUE(fresh.loadGiboInfo());
    EXPECT_TRUE(exists(std::string(GiboStore::kInfoFileName) + ".damaged"));
    const GiboInfoData& info = fresh.getGiboInfoData();
    EXPECT_EQ(info.getCount(), 3);
    for (int slot : {0, 1, 5}) EXPECT_TRUE(info.isUsed(slot)) << slot;
    std::int64_t saved = 0;
    EXPECT_TRUE(info.getTime(5, saved));
    EXPECT_GT(saved, 0) << "the file's time stands in for the lost save time";

    game.addTurn(8, 8, 8, 7, 14);
    EXPECT_EQ(fresh.saveFinishedGame(game), 2) << "the first slot without a record file";
    EXPECT_EQ(readFile(GiboStore::giboFileName(0)), recordZero);

    // The rebuilt index was written: the next launch reads it as it is.
    AppManagerCore next;
    ASSERT_TRUE(next.loadGiboInfo());
    EXPECT_EQ(next.getGiboInfoData().getCount(), 4);
}

// [SECTION] Players' data

TEST_F(AppRecordsTest, AFreshSaveGivesMyDataAZeroGradeAndRecord) {
    // Held by reference, so the checks after initSaveData read the same object that gets non-zero
    // values here.
    PlayerDataInfo& me = manager_.getMyData();
    me.level = 7;
    me.wins = 3;
    me.draws = 2;
    me.losses = 9;
    me.name = "kim";
    manager_.initSaveData();
    EXPECT_EQ(me.level, 0);
    EXPECT_EQ(me.wins, 0);
    EXPECT_EQ(me.draws, 0);
    EXPECT_EQ(me.losses, 0);
    EXPECT_EQ(me.name, "kim") << "only the grade and record come from the save";
}

TEST_F(AppRecordsTest, ALoadedSaveGivesMyDataItsGradeAndRecord) {
    SaveData& save = manager_.getSaveData();
    save.setLevel(11);
    save.setWin(40);
    save.setDraw(2);
    save.setLose(31);
    ASSERT_TRUE(manager_.saveSaveData());

    AppManagerCore relaunched;
    ASSERT_TRUE(relaunched.loadSaveData());
    relaunched.onSaveDataLoaded();
    const PlayerDataInfo& me = relaunched.getMyData();
    EXPECT_EQ(me.level, 11);
    EXPECT_EQ(me.wins, 40);
    EXPECT_EQ(me.draws, 2);
    EXPECT_EQ(me.losses, 31);
}

}  // namespace
