/*
 * Checks the calendar conversions with known timestamps, with fields that need carrying, at the
 * limits of the integer types and over a full 400-year cycle. Most tests build a date with one
 * helper, convert it and compare all seven fields with another. Since _gettimems rewrites its
 * argument, table entries are copied before the call. Months are zero-based throughout, so 1 is
 * February.
 */
#include "util/Calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

using vkutils::_timeData;

// Values are stored unchecked, so the tests can pass days, months or seconds that are out of
// range.
_timeData date(int year, int mon, int mday, int hour = 0, int min = 0, int sec = 0, int msec = 0) {
    _timeData t;
    t.year = year;
    t.mon = mon;
    t.mday = mday;
    t.hour = hour;
    t.min = min;
    t.sec = sec;
    t.msec = msec;
    return t;
}

void expectDate(const _timeData& t, int year, int mon, int mday, int hour, int min, int sec,
                int msec) {
    EXPECT_EQ(t.year, year);
    EXPECT_EQ(t.mon, mon);
    EXPECT_EQ(t.mday, mday);
    EXPECT_EQ(t.hour, hour);
    EXPECT_EQ(t.min, min);
    EXPECT_EQ(t.sec, sec);
    EXPECT_EQ(t.msec, msec);
}

TEST(Calendar, LeapYears) {
    // 1900 and 2100 fail the rule of 100, while 2000, 2400 and 0 pass through the rule of 400.
    struct Case {
        int year;
        bool leap;
    } const cases[] = {{1970, false}, {1972, true}, {1900, false}, {2000, true}, {2024, true},
                       {2100, false}, {2400, true}, {0, true},     {2023, false}};
    for (const Case& c : cases) EXPECT_EQ(vkutils::IsLeapYear(c.year), c.leap) << c.year;
}

TEST(Calendar, KnownMilliseconds) {
    struct Case {
        _timeData t;
        std::int64_t ms;
    } const cases[] = {
        {date(1970, 0, 1), 0},
        {date(1970, 0, 1, 0, 0, 0, 1), 1},
        {date(1970, 0, 2), 86400000},
        {date(2000, 1, 29), 951782400000},
        {date(2000, 2, 1), 951868800000},
        {date(2024, 0, 1, 12, 34, 56, 789), 1704112496789},
        {date(2100, 1, 28), 4107456000000},
        {date(2100, 2, 1), 4107542400000},  // 2100 has no 29 February
        {date(1969, 11, 31, 23, 59, 59, 999), -1},
        {date(1, 0, 1), -62135596800000},
    };
    // Each row is checked both ways. The 1969 row expects -1 as a real time, the last millisecond
    // before 1970, and the way back confirms it.
    for (const Case& c : cases) {
        _timeData t = c.t;
        EXPECT_EQ(vkutils::_gettimems(&t), c.ms) << c.t.year << "-" << c.t.mon << "-" << c.t.mday;
        _timeData back;
        vkutils::gettime(&back, c.ms);
        expectDate(back, c.t.year, c.t.mon, c.t.mday, c.t.hour, c.t.min, c.t.sec, c.t.msec);
    }
}

TEST(Calendar, NormalisesOutOfRangeFields) {
    struct Case {
        _timeData in;
        _timeData out;
    } const cases[] = {
        {date(2024, 1, 30), date(2024, 2, 1)},  // 30 February 2024 is 1 March
        {date(2023, 1, 29), date(2023, 2, 1)},
        {date(2024, 12, 1), date(2025, 0, 1)},
        {date(2024, -1, 1), date(2023, 11, 1)},
        {date(2024, 2, 0), date(2024, 1, 29)},
        {date(2024, 0, -30), date(2023, 11, 1)},
        {date(2024, 11, 31, 23, 59, 60), date(2025, 0, 1)},
        {date(2024, 0, 1, 0, 0, -1), date(2023, 11, 31, 23, 59, 59)},
        {date(2024, 0, 1, 48), date(2024, 0, 3)},
        {date(2024, 0, 1, 0, 0, 0, 1500), date(2024, 0, 1, 0, 0, 1, 500)},
        {date(2023, 0, 366), date(2024, 0, 1)},
        {date(2024, 0, 366), date(2024, 11, 31)},  // 2024 is a leap year
        {date(2000, 13, 29), date(2001, 2, 1)},    // month 13 carries first: 29 Feb 2001 is 1 March
    };
    // The struct must match the expected fields, and the returned time must equal that of the
    // already normal date. For second -1, the borrow runs through minute, hour and day into 31
    // December 2023.
    for (const Case& c : cases) {
        _timeData t = c.in;
        _timeData expected = c.out;
        const std::int64_t ms = vkutils::_gettimems(&t);
        expectDate(t, c.out.year, c.out.mon, c.out.mday, c.out.hour, c.out.min, c.out.sec,
                   c.out.msec);
        EXPECT_EQ(ms, vkutils::_gettimems(&expected));
    }
}

TEST(Calendar, YearsOutsideTheClockGiveMinusOne) {
    _timeData before = date(-1, 0, 1);
    EXPECT_EQ(vkutils::_gettimems(&before), -1);
    // Year 0 is accepted as input, but day 0 of January steps back to 31 December of year -1. The
    // struct keeps that date even though the call returns -1.
    _timeData backIntoYearMinusOne = date(0, 0, 0);
    EXPECT_EQ(vkutils::_gettimems(&backIntoYearMinusOne), -1);
    EXPECT_EQ(backIntoYearMinusOne.year, -1);
    // All fields at the limit test that the carries are computed in 64 bits. The month carry alone
    // pushes the year beyond int, so the call gives up before writing.
    _timeData huge = date(INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    EXPECT_EQ(vkutils::_gettimems(&huge), -1);
    _timeData tiny = date(INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN);
    EXPECT_EQ(vkutils::_gettimems(&tiny), -1);
    // The limit itself is still a valid year; the result must be positive, which an overflow could
    // break.
    _timeData far = date(vkutils::kMaxClockYear, 0, 1);
    EXPECT_GT(vkutils::_gettimems(&far), 0);
    _timeData nullTime;
    EXPECT_EQ(vkutils::_gettimems(nullptr), -1);
    EXPECT_EQ(vkutils::gettime(nullptr, 0), nullptr);
    (void)nullTime;
}

TEST(Calendar, ExtremeMillisecondsStayInRange) {
    // INT64_MIN is where multiplying the rounded-down day count back would overflow. -86400001
    // lies one millisecond before a day boundary, so both its day and its remainder need the
    // negative handling.
    const std::int64_t values[] = {INT64_MIN, INT64_MIN + 1, -86400001, -1, 0, INT64_MAX};
    for (std::int64_t ms : values) {
        _timeData t;
        vkutils::_gmtime_r(ms, &t);
        EXPECT_GE(t.msec, 0);
        EXPECT_LE(t.msec, 999);
        EXPECT_GE(t.hour, 0);
        EXPECT_LE(t.hour, 23);
        EXPECT_GE(t.mday, 1);
        EXPECT_LE(t.mday, 31);
        EXPECT_GE(t.mon, 0);
        EXPECT_LE(t.mon, 11);
    }
    _timeData t;
    vkutils::gettime(&t, 0);
    expectDate(t, 1970, 0, 1, 0, 0, 0, 0);
}

TEST(Calendar, EveryDayOfFourCenturiesRoundTrips) {
    // 1900..2300 covers the 100- and 400-year rules in both directions.
    _timeData start = date(1900, 0, 1, 6, 30);
    std::int64_t ms = vkutils::_gettimems(&start);
    int previousDay = 0;
    // 146097 days are exactly 400 Gregorian years, so the loop ends on 31 December 2299. The fixed
    // time of 6:30 must survive each step, which shows that no day gains or loses milliseconds.
    for (int day = 0; day < 146097; ++day, ms += 86400000) {
        _timeData t;
        vkutils::gettime(&t, ms);
        ASSERT_EQ(t.hour, 6);
        // The day of the month either advances by one or restarts at 1. Starting previousDay at 0
        // lets the first day pass.
        ASSERT_TRUE(t.mday == previousDay + 1 || t.mday == 1) << t.year << "-" << t.mon;
        previousDay = t.mday;
        _timeData copy = t;
        ASSERT_EQ(vkutils::_gettimems(&copy), ms);
    }
}

}  // namespace
