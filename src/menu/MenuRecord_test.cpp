/*
 * Checks the menu's record functions against a manager with real save files. Some results are read
 * from memory, others after loading the files again, which proves that the function wrote them.
 * Stored positions are given as plain group and index numbers, so moving a value to another
 * position makes a test fail even if the menu's own constants still agree with each other.
 */
#include "menu/MenuRecord.h"

#include <gtest/gtest.h>

#include "shell/ShellCoreFixture.h"

namespace {

// Starts each test from freshly initialised save data, after the base fixture's own setup. Its two
// helpers look at the disk in different ways: reread() loads into the manager under test, while
// savedAppValue() leaves that manager as it is.
class MenuRecordTest : public ShellCoreTest {
  protected:
    void SetUp() override {
        ShellCoreTest::SetUp();
        manager_.initSaveData();
    }
    // The save data as the next launch reads it.
    SaveData& reread() {
        EXPECT_TRUE(manager_.loadSaveData());
        return manager_.getSaveData();
    }
    // A fresh manager reading this folder's files, as a relaunch does.
    int savedAppValue(int group, int index) {
        // The second manager lives only for this call, so the value is returned by copy and not as
        // a reference into it.
        AppManagerCore fresh;
        EXPECT_TRUE(fresh.loadSaveData());
        return fresh.getSaveData().getAppDataInt(group, index);
    }
};

TEST_F(MenuRecordTest, StartingGradeIsStoredAndKept) {
    EXPECT_FALSE(menu::startingGradeChosen(manager_));
    // Grade 4 is the non-zero one of the two offered grades, so it can't be confused with a
    // cleared level.
    menu::chooseStartingGrade(manager_, 4);
    EXPECT_TRUE(menu::startingGradeChosen(manager_));
    EXPECT_EQ(manager_.getMyData().level, 4);
    AppManagerCore fresh;
    ASSERT_TRUE(fresh.loadSaveData());
    EXPECT_EQ(fresh.getSaveData().getLevel(), 4);
    EXPECT_TRUE(menu::startingGradeChosen(fresh));
    EXPECT_EQ(menu::gradeRecordOf(fresh).level, 4);
}

TEST_F(MenuRecordTest, ResetClearsTheRecordAndAsksForTheStartingGradeAgain) {
    menu::chooseStartingGrade(manager_, 4);
    SaveData& save = manager_.getSaveData();
    save.setWin(5);
    save.setLose(3);
    save.setDraw(1);
    save.setLevel(7);
    // Index 6 is the counter that gradeRecordOf() returns as topCounter. Non-zero values are
    // needed here, or the zero checks below would pass without any clearing.
    save.setAppDataInt(2, 1, 1);
    save.setAppDataInt(2, 2, 2);
    save.setAppDataInt(2, 6, 9);
    // Carries the non-zero totals into the player data, so the later checks on getMyData() would
    // fail if the reset touched the save data alone.
    manager_.copySaveDataToMyData();
    menu::resetRecord(manager_);
    const menu::GradeRecord r = menu::gradeRecordOf(manager_);
    EXPECT_EQ(r.level, 0);
    EXPECT_EQ(r.wins + r.losses + r.draws, 0);
    EXPECT_EQ(r.results, (std::array<int, 5>{}));
    EXPECT_EQ(r.topCounter, 0);
    EXPECT_EQ(manager_.getMyData().wins, 0);
    EXPECT_EQ(manager_.getMyData().level, 0);
    EXPECT_FALSE(menu::startingGradeChosen(manager_));
    EXPECT_EQ(savedAppValue(0, 2), 0) << "the reset is on disk";
    AppManagerCore fresh;
    ASSERT_TRUE(fresh.loadSaveData());
    EXPECT_EQ(fresh.getSaveData().getWin(), 0);
}

TEST_F(MenuRecordTest, SkinIsStoredInRange) {
    EXPECT_EQ(menu::storedSkin(manager_), 0);
    menu::storeSkin(manager_, 3);
    EXPECT_EQ(savedAppValue(0, 5), 3);
    // Written straight into the save data because storeSkin() would clamp 12 to 5 and the fallback
    // in storedSkin() would not be reached.
    manager_.getSaveData().setAppDataInt(0, 5, 12);
    EXPECT_EQ(menu::storedSkin(manager_), 0) << "a skin out of range reads as the first";
}

TEST_F(MenuRecordTest, LoginDaysFillTheTableAndRestartEvery28) {
    SaveInfoData& info = manager_.getSaveInfoData();
    // A leftover mark in the second table shows that the first log-in, with an old count of 0,
    // clears that table as well.
    info.setAppDataInt(3, 7, 1);
    menu::countLoginDay(manager_);
    EXPECT_EQ(info.getAppDataInt(1, 0), 1.0f);
    EXPECT_EQ(info.getAppDataInt(2, 0), 1.0f);
    EXPECT_EQ(info.getAppDataInt(3, 7), 0.0f) << "day 0 clears both tables";
    // The old count is now 1, so day 1 is marked and the mark of day 0 stays.
    menu::countLoginDay(manager_);
    EXPECT_EQ(info.getAppDataInt(2, 1), 1.0f);
    EXPECT_EQ(info.getAppDataInt(2, 0), 1.0f);
    // With an old count of 28 the day is 28 % 28 = 0: the tables start over and day 0 is marked,
    // while the count itself runs on to 29.
    info.setAppDataInt(1, 0, 28);
    menu::countLoginDay(manager_);
    EXPECT_EQ(info.getAppDataInt(1, 0), 29.0f);
    EXPECT_EQ(info.getAppDataInt(2, 1), 0.0f);
    EXPECT_EQ(info.getAppDataInt(2, 0), 1.0f);
    EXPECT_TRUE(exists(AppManagerCore::kSaveInfoFileName));
}

TEST_F(MenuRecordTest, GiftGoesIntoTheGoldOnce) {
    SaveData& save = manager_.getSaveData();
    save.setGold(100);
    EXPECT_FALSE(menu::giftWaiting(manager_));
    save.setNotiGiftCnt(0, 50);
    ASSERT_TRUE(menu::giftWaiting(manager_));
    EXPECT_EQ(menu::takeGift(manager_), 50);
    EXPECT_FALSE(menu::giftWaiting(manager_));
    EXPECT_EQ(reread().getGold(), 150);
    // A notice in slot 1 alone is shown once and brings no gold.
    manager_.getSaveData().setNotiGiftCnt(1, 1);
    ASSERT_TRUE(menu::giftWaiting(manager_));
    EXPECT_EQ(menu::takeGift(manager_), 0);
    EXPECT_FALSE(menu::giftWaiting(manager_));
}

TEST_F(MenuRecordTest, RewardsWatchedAwayFromTheMenuAreAdded) {
    manager_.getSaveData().setGold(10);
    EXPECT_EQ(menu::collectPendingRewards(manager_, 30), 30);
    // An amount of 0 leaves the gold alone, so the file holds 10 + 30 = 40.
    EXPECT_EQ(menu::collectPendingRewards(manager_, 0), 0);
    EXPECT_EQ(reread().getGold(), 40);
}

TEST_F(MenuRecordTest, ReviewPromptAfterTheFirstAndSecondCountedMatchThenNever) {
    // The steps depend on their order, since the flags set by one step carry over to the next.
    // Counts 1 and 2 each appear twice: the first call prompts and sets a flag, and the second
    // finds it set.
    const struct {
        int playCount;
        bool prompt;
    } steps[] = {{0, false}, {1, true}, {1, false}, {2, true}, {2, false}, {3, false}};
    for (const auto& s : steps) {
        AppManagerCore::setReviewPlayCnt(s.playCount);
        EXPECT_EQ(menu::takeReviewPrompt(manager_), s.prompt) << "play count " << s.playCount;
    }
    EXPECT_TRUE(AppManagerCore::getReviewOk());
    EXPECT_TRUE(manager_.getSaveData().getReviewClicked());
}

TEST_F(MenuRecordTest, AcceptingTheReviewStopsThePrompts) {
    // Play count 1 would bring up a prompt by itself, so the false result below is due to
    // acceptReview().
    AppManagerCore::setReviewPlayCnt(1);
    menu::acceptReview(manager_);
    EXPECT_FALSE(menu::takeReviewPrompt(manager_));
    EXPECT_TRUE(reread().getReviewClicked());
}

}  // namespace
