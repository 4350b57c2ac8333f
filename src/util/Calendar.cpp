/*
 * Converts between broken-down dates and milliseconds since 1970 by way of a day count. Going in,
 * out-of-range fields are carried upwards from milliseconds to days and from months to years, and
 * the day count is turned back into a date to normalise the struct. Going out, the count is split
 * into whole days and a remainder within the day. Both directions round towards minus infinity,
 * which keeps times before 1970 correct.
 */
#include "util/Calendar.h"

#include <climits>

namespace vkutils {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;

// C++ division truncates towards zero, so a negative inexact quotient is lowered by one: -1 / 1000
// gives -1 here, and floorMod then gives 999.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

// Days since 1970-01-01 of a date with month 1-12 (H. Hinnant's civil algorithms).
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years are counted from March, which puts the leap day at the end of the year; January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 shifts day 0 to 1970-01-01. That date gives era 4 and
    // doe 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month;  // 1-12
    int day;    // 1-31
};

Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives the year within the
    // era.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), static_cast<int>(m), static_cast<int>(d)};
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::int64_t _gettimems(_timeData* t) {
    if (t == nullptr) return -1;
    const std::int64_t secCarry = floorDiv(t->msec, 1000);
    const std::int64_t msec = floorMod(t->msec, 1000);
    const std::int64_t secs = t->sec + secCarry;
    const std::int64_t mins = t->min + floorDiv(secs, 60);
    const std::int64_t hours = t->hour + floorDiv(mins, 60);
    const std::int64_t dayCarry = floorDiv(hours, 24);
    const std::int64_t years = t->year + floorDiv(t->mon, 12);
    const std::int64_t month0 = floorMod(t->mon, 12);

    // The day is added to the first of the month, so it may have any value: 30 February 2024 is 1
    // February plus 29 days, 1 March.
    const std::int64_t days =
        daysFromCivil(years, month0 + 1, 1) + (std::int64_t{t->mday} - 1) + dayCarry;
    const Civil date = civilFromDays(days);
    // Checked before the first write to t, so a year too large for int leaves the struct as it
    // was.
    if (date.year < INT_MIN || date.year > INT_MAX) return -1;

    t->msec = static_cast<int>(msec);
    t->sec = static_cast<int>(floorMod(secs, 60));
    t->min = static_cast<int>(floorMod(mins, 60));
    t->hour = static_cast<int>(floorMod(hours, 24));
    t->mday = date.day;
    t->mon = date.month - 1;
    t->year = static_cast<int>(date.year);
    // Here t is already normalised. The result -1 is also the valid time one millisecond before
    // 1970, so it does not prove failure by itself.
    if (date.year < 0 || date.year > kMaxClockYear) return -1;

    return days * kMsPerDay + t->hour * std::int64_t{3600000} + t->min * std::int64_t{60000} +
           t->sec * std::int64_t{1000} + msec;
}

_timeData* _gmtime_r(std::int64_t ms, _timeData* t) {
    if (t == nullptr) return nullptr;
    const std::int64_t days = floorDiv(ms, kMsPerDay);
    std::int64_t rest = ms % kMsPerDay;  // not ms - days * day: that overflows near INT64_MIN
    // For ms = -1, days is -1 and rest becomes 86399999, which is 23:59:59.999 on 31 December
    // 1969.
    if (rest < 0) rest += kMsPerDay;
    const Civil date = civilFromDays(days);
    t->year = static_cast<int>(date.year);  // |ms| < 2^63 keeps the year within ±3e8
    t->mon = date.month - 1;
    t->mday = date.day;
    t->hour = static_cast<int>(rest / 3600000);
    rest %= 3600000;
    t->min = static_cast<int>(rest / 60000);
    rest %= 60000;
    t->sec = static_cast<int>(rest / 1000);
    t->msec = static_cast<int>(rest % 1000);
    return t;
}

_timeData* gettime(_timeData* t, std::int64_t ms) { return _gmtime_r(ms, t); }

}  // namespace vkutils
