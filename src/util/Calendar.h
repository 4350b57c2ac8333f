// Calendar arithmetic for the game's own clock. The clock counts local
// wall-clock time: local date and time fields are turned into milliseconds as
// if they were UTC and back the same way, so every day boundary is a local
// midnight. Proleptic Gregorian calendar. No state; any thread.
#pragma once

#include <cstdint>

namespace vkutils {

// A broken-down date and time.
struct _timeData {
    int msec = 0;     // 0-999
    int sec = 0;      // 0-59
    int min = 0;      // 0-59
    int hour = 0;     // 0-23
    int mday = 1;     // 1-31
    int mon = 0;      // 0-11
    int year = 1970;  // full year, e.g. 2024
};

// Leap years by the rule of 4, 100 and 400.
bool IsLeapYear(int year);

// Years past this give -1 from _gettimems: their milliseconds would not fit.
inline constexpr int kMaxClockYear = 200000000;

// Normalises t in place the way a calendar does (milliseconds carry into
// seconds, seconds into minutes, minutes into hours, hours into days, months
// into years, days beyond the month's length into the following months, and
// the same downwards for values below range), then returns the milliseconds
// since 1970-01-01 00:00:00.000 of t taken as UTC. A normalised year below 0 or
// above kMaxClockYear gives -1 (t is left unchanged when its year would not fit
// in an int).
std::int64_t _gettimems(_timeData* t);

// The inverse: fills t from a millisecond count (negative counts are before
// 1970). Returns t.
_timeData* _gmtime_r(std::int64_t ms, _timeData* t);
_timeData* gettime(_timeData* t, std::int64_t ms);

}  // namespace vkutils
