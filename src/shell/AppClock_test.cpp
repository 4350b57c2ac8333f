/*
 * Drives the clock, the log-in day change and the gift countdown of AppManagerCore without waiting
 * for real time to pass. The tests set the clock with setSvrTimeMs(), feed it frames through
 * tick() or tickGiftElaspeTime(), and then read the save fields, the files written and the
 * commands the services recorded. The log-in and gift tables build a new manager for each row,
 * because login time, gift flag and countdown carry over from one call to the next. Months count
 * from 0 throughout, so {2024, 5, 10} is 10 June.
 */
#include "shell/ShellCoreFixture.h"

namespace {

using ClockTest = ShellCoreTest;

struct Date {
    int year, mon, mday;
};

// Sets the monthly counters of the slot directory to non-zero values.
void fillMonthlyCounters(SaveInfoData& info) {
    // These are the slots clearMonthlyCounters() resets: one in group 1 and 28 each in groups 2
    // and 3. A change to that method's ranges has to be made here and in the check below as well.
    info.setAppDataInt(1, 0, 5);
    for (int i = 0; i < 28; ++i) {
        info.setAppDataInt(2, i, 1);
        info.setAppDataInt(3, i, 2);
    }
}

// One slot left non-zero gives false, so a partial reset counts as not cleared.
bool monthlyCountersCleared(const SaveInfoData& info) {
    if (info.getAppDataInt(1, 0) != 0.0f) return false;
    for (int i = 0; i < 28; ++i) {
        if (info.getAppDataInt(2, i) != 0.0f || info.getAppDataInt(3, i) != 0.0f) return false;
    }
    return true;
}

TEST_F(ClockTest, TheClockFollowsSetTimeAndTicks) {
    // setSvrTimeMs() takes seconds despite its name, hence the division.
    manager_.setSvrTimeMs(clockMs(2024, 1, 29, 23, 59) / 1000);
    vkutils::_timeData t = manager_.getTime();
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.mon, 1);
    EXPECT_EQ(t.mday, 29);
    // Each frame adds 16 ms, so 4000 frames add 64 s and the clock stands at 00:00:04 on the next
    // day.
    for (int i = 0; i < 4000; ++i) manager_.tick(1.0f / 60.0f);  // about a minute at 60 fps
    t = manager_.getTime();
    EXPECT_EQ(t.mon, 2) << "past midnight after 23:59 on 29 February is 1 March";
    EXPECT_EQ(t.mday, 1);
    // dt * 1000 is truncated per frame: 16 ms a frame, not 16.67.
    EXPECT_EQ(manager_.getSvrTimeMs(), clockMs(2024, 1, 29, 23, 59) + 4000 * 16);
    // tick() also feeds the gift countdown, with the same truncation per frame.
    EXPECT_EQ(manager_.getPendingGiftMs(), 4000 * 16);
}

TEST_F(ClockTest, LocalClockIsTodayAsUtcFields) {
    const std::int64_t ms = AppManagerCore::localClockMs();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ASSERT_NE(::localtime_r(&now, &local), nullptr);
    vkutils::_timeData t;
    // localClockMs() packs the local calendar fields without a time zone shift, so unpacking them
    // must give the local year back. It sets the milliseconds to 0.
    vkutils::gettime(&t, ms);
    EXPECT_EQ(t.year, local.tm_year + 1900);
    EXPECT_EQ(t.msec, 0);
}

TEST_F(ClockTest, DateComparisonsIgnoreTheTimeOfDay) {
    auto at = [](int year, int mon, int mday, int hour) {
        vkutils::_timeData t;
        vkutils::gettime(&t, clockMs(year, mon, mday, hour));
        return t;
    };
    struct Case {
        vkutils::_timeData now, last;
        bool older, later;
    } const cases[] = {
        {at(2024, 5, 10, 1), at(2024, 5, 10, 23), false, false},
        {at(2024, 5, 11, 0), at(2024, 5, 10, 23), false, true},
        {at(2024, 5, 9, 23), at(2024, 5, 10, 0), true, false},
        {at(2025, 0, 1, 0), at(2024, 11, 31, 23), false, true},
        {at(2024, 11, 31, 0), at(2025, 0, 1, 0), true, false},
        {at(2024, 6, 1, 0), at(2024, 5, 30, 0), false, true},
    };
    // Both checks compare a key of (year * 12 + month) * 32 + day. 31 December 2024 gives 777599
    // and 1 January 2025 gives 777601, so the order holds across the year's end. Equal dates make
    // both checks false.
    for (const Case& c : cases) {
        EXPECT_EQ(AppManagerCore::checkLogOnTimeOldDay(c.now, c.last), c.older);
        EXPECT_EQ(AppManagerCore::checkLogOnTimeDiffDay(c.now, c.last), c.later);
    }
}

TEST_F(ClockTest, LogInTable) {
    struct Case {
        const char* why;
        Date last, now;
        // giftTaken is the flag after the log-in, and it starts as true. A new day clears it
        // through changeDay(), the same day leaves it alone, and a clock set back sets it again
        // through getDayGift().
        bool newDay, countersCleared, giftTaken;
    } const cases[] = {
        {"same day", {2024, 5, 10}, {2024, 5, 10}, false, false, true},
        {"later day, same month", {2024, 5, 10}, {2024, 5, 11}, true, false, false},
        {"the 1st of the next month", {2024, 5, 30}, {2024, 6, 1}, true, true, false},
        {"the 1st after the 1st", {2024, 6, 1}, {2024, 6, 1}, false, false, true},
        {"a later month", {2024, 2, 5}, {2024, 4, 20}, true, true, false},
        {"same month a year later", {2024, 2, 5}, {2025, 2, 9}, true, true, false},
        {"new year's day", {2024, 11, 31}, {2025, 0, 1}, true, true, false},
        {"clock set one day back", {2024, 5, 10}, {2024, 5, 9}, false, true, true},
        {"first log-in ever", {1970, 0, 1}, {2024, 5, 9}, true, true, false},
    };
    for (const Case& c : cases) {
        AppManagerCore manager;
        manager.setGameServices(&services_);
        // The last log-in is at 9:00 and the new one at 14:00, so the rows with equal dates also
        // show that later hours alone do not make a new day.
        manager.getSaveData().setLoginTime(clockMs(c.last.year, c.last.mon, c.last.mday, 9));
        manager.getSaveData().setDayGetend(true);  // yesterday's gift was taken
        fillMonthlyCounters(manager.getSaveInfoData());
        manager.setSvrTimeMs(clockMs(c.now.year, c.now.mon, c.now.mday, 14) / 1000);

        EXPECT_EQ(manager.checkLogIn(), c.newDay) << c.why;
        EXPECT_EQ(monthlyCountersCleared(manager.getSaveInfoData()), c.countersCleared) << c.why;
        EXPECT_EQ(manager.getSaveData().getDayGetend(), c.giftTaken) << c.why;
        // Checked for new days only: otherwise checkLogIn() returns before it stores the login
        // time or calls changeDay(). The day change time is the midnight after the log-in,
        // whatever the hour.
        if (c.newDay) {
            EXPECT_EQ(manager.getLoginTime(), manager.getSvrTimeMs()) << c.why;
            EXPECT_EQ(manager.getSaveData().getDayChangeTime(),
                      clockMs(c.now.year, c.now.mon, c.now.mday, 0) + 86400000)
                << c.why;
        }
    }
}

TEST_F(ClockTest, ClockBackWritesBothFiles) {
    manager_.getSaveData().setLoginTime(clockMs(2024, 5, 10));
    manager_.setSvrTimeMs(clockMs(2024, 5, 9) / 1000);
    // The clock-back branch saves both files, then checkLogIn() returns false before it reaches
    // syncSavedGameData().
    EXPECT_FALSE(manager_.checkLogIn());
    EXPECT_TRUE(exists("vksave0.sav"));
    EXPECT_TRUE(exists("vksi.sav"));
    EXPECT_TRUE(services_.commands().empty()) << "no new day, no cloud sync";
}

TEST_F(ClockTest, TwoDayChangesOnOneDayChangeTheSaveOnce) {
    vkutils::_timeData today;
    vkutils::gettime(&today, clockMs(2024, 7, 15, 8));
    manager_.getSaveData().setDayGetend(true);
    manager_.changeDay(today);
    const std::int64_t counter = manager_.getSaveData().getSaveIdx();
    EXPECT_FALSE(manager_.getSaveData().getDayGetend());
    EXPECT_EQ(manager_.getSaveData().getDayChangeTime(), clockMs(2024, 7, 16, 0));
    // Marks the gift as taken without saving, so the save counter still has the value read above.
    manager_.getDayGift();
    vkutils::gettime(&today, clockMs(2024, 7, 15, 22));
    // At 22:00 the next midnight is the same as at 8:00, so changeDay() finds its time already
    // stored and returns before it clears the gift flag or saves.
    manager_.changeDay(today);
    EXPECT_EQ(manager_.getSaveData().getSaveIdx(), counter) << "nothing saved the second time";
    EXPECT_TRUE(manager_.getSaveData().getDayGetend()) << "the taken gift stays taken";
    EXPECT_EQ(services_.commandsNamed("changejavadata").size(), 1u);
}

TEST_F(ClockTest, GiftCountdownTable) {
    struct Case {
        // saved is the countdown already in the save data, pending the time ticked since. The
        // limit is inclusive: 599999 + 1 = 600000 is ready, 599999 is not. INT64_MAX + 5000
        // saturates at INT64_MAX instead of wrapping.
        std::int64_t saved, pending;
        bool ready;
    } const cases[] = {
        {0, 599999, false},
        {0, 600000, true},
        {599999, 1, true},
        {300000, 0, false},
        {-1, 0, true},  // compared unsigned: a negative countdown counts
                        // as long past
        {INT64_MAX, 5000, true},
    };
    for (const Case& c : cases) {
        AppManagerCore manager;
        manager.setGiftElaspeTime(c.saved);
        // Whatever the truncation drops is added straight to the saved countdown, so the two parts
        // sum to the row's exact total.
        manager.tickGiftElaspeTime(static_cast<float>(c.pending) / 1000.0f);
        // tickGiftElaspeTime truncates; top the pending time up to the exact case.
        manager.addGiftElaspeTime(c.pending - manager.getPendingGiftMs());
        EXPECT_EQ(manager.checkGifttime(), c.ready) << c.saved << " + " << c.pending;
        // checkGifttime() moves the pending time into the saved countdown and empties it, so a
        // second call does not count it twice.
        EXPECT_EQ(manager.getPendingGiftMs(), 0);
        EXPECT_TRUE(exists("vksave0.sav"));
    }
}

TEST_F(ClockTest, GiftBecomesReadyAfterTenMinutesOfFrames) {
    manager_.resetGiftTime();
    for (int i = 0; i < 9; ++i) manager_.tickGiftElaspeTime(60.0f);
    EXPECT_FALSE(manager_.checkGifttime());
    EXPECT_EQ(manager_.getGiftElaspeTime(), 540000);
    // 540000 + 59999 = 599999, one millisecond short of the limit; the 2 ms tick below takes it
    // over.
    manager_.tickGiftElaspeTime(59.999f);
    EXPECT_FALSE(manager_.checkGifttime());
    manager_.tickGiftElaspeTime(0.002f);
    EXPECT_TRUE(manager_.checkGifttime());
    EXPECT_TRUE(manager_.isGiftReady());
    // Readiness stays set until this reset, which also empties the pending time and the saved
    // countdown.
    manager_.resetGiftTime();
    EXPECT_FALSE(manager_.isGiftReady());
    EXPECT_EQ(manager_.getGiftElaspeTime(), 0);
}

TEST_F(ClockTest, FirstLaunchGiftIsAvailableAtOnce) {
    manager_.resetGiftTime();
    // A saved countdown equal to the whole interval makes the gift ready before any frame has
    // passed. It must be set after resetGiftTime(), which would put it back to 0.
    manager_.setGiftElaspeTime(AppManagerCore::kGiftIntervalMs);
    EXPECT_TRUE(manager_.checkGifttime());
}

TEST_F(ClockTest, VibrateGoesToTheHost) {
    AppManagerCore::vibrate(250);
    EXPECT_EQ(host_.callsNamed("vibrate"), std::vector<std::string>{"vibrate(250)"});
}

}  // namespace
