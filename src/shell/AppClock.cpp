#include <cstdint>
#include <ctime>

#include "host/Host.h"
#include "shell/AppManagerCore.h"

// The game's clock: local wall-clock milliseconds advanced by the frame timer,
// the day change at log-in (daily gift, monthly counters) and the gift
// countdown.

namespace {

constexpr std::int64_t kDayMs = 86400000;

// Comparable form of a date: year, month and day only.
std::int64_t dateKey(const vkutils::_timeData& t) {
    return (std::int64_t{t.year} * 12 + t.mon) * 32 + t.mday;
}

}  // namespace

std::int64_t AppManagerCore::localClockMs() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) return 0;
    vkutils::_timeData t;
    t.msec = 0;
    t.sec = local.tm_sec;
    t.min = local.tm_min;
    t.hour = local.tm_hour;
    t.mday = local.tm_mday;
    t.mon = local.tm_mon;
    t.year = local.tm_year + 1900;
    return vkutils::_gettimems(&t);
}

void AppManagerCore::setSvrTimeMs(std::int64_t seconds) {
    constexpr std::int64_t kLimit = INT64_MAX / 1000;
    svrTimeMs = (seconds > kLimit ? kLimit : seconds < -kLimit ? -kLimit : seconds) * 1000;
    refreshTime();
}

void AppManagerCore::refreshTime() { vkutils::gettime(&m_curTime, svrTimeMs); }

vkutils::_timeData AppManagerCore::getTime() {
    refreshTime();
    return m_curTime;
}

void AppManagerCore::tick(float dt) {
    svrTimeMs += static_cast<std::int64_t>(static_cast<double>(dt) * 1000.0);
    tickGiftElaspeTime(dt);
}

bool AppManagerCore::checkLogOnTimeOldDay(const vkutils::_timeData& now,
                                          const vkutils::_timeData& last) {
    return dateKey(now) < dateKey(last);
}

bool AppManagerCore::checkLogOnTimeDiffDay(const vkutils::_timeData& now,
                                           const vkutils::_timeData& last) {
    return dateKey(now) > dateKey(last);
}

void AppManagerCore::clearMonthlyCounters() {
    m_saveInfoData.setAppDataInt(1, 0, 0);
    for (int i = 0; i < 28; ++i) {
        m_saveInfoData.setAppDataInt(2, i, 0);
        m_saveInfoData.setAppDataInt(3, i, 0);
    }
}

bool AppManagerCore::checkLogIn() {
    vkutils::_timeData last;
    vkutils::gettime(&last, m_saveData.getLoginTime());
    const vkutils::_timeData now = getTime();

    if (checkLogOnTimeOldDay(now, last)) {
        // The device clock went back: no second daily gift, and the monthly
        // counters start again.
        clearMonthlyCounters();
        getDayGift();
        saveSaveData();
        saveSaveDataInfo();
    }
    if (!checkLogOnTimeDiffDay(now, last)) return false;

    setLoginTime(svrTimeMs);
    changeDay(now);
    saveSaveData();
    syncSavedGameData();

    // The year counts too: the same month a year later is a new month.
    const bool sameMonth = now.year == last.year && now.mon == last.mon;
    if (sameMonth && now.mday != 1) return true;
    clearMonthlyCounters();
    saveSaveDataInfo();
    return true;
}

void AppManagerCore::changeDay(const vkutils::_timeData& today) {
    vkutils::_timeData midnight = today;
    midnight.hour = 0;
    midnight.min = 0;
    midnight.sec = 0;
    midnight.msec = 0;
    const std::int64_t next = vkutils::_gettimems(&midnight) + kDayMs;
    if (m_saveData.getDayChangeTime() >= next) return;
    m_saveData.setDayChangeTime(next);
    m_saveData.setDayGetend(false);
    saveSaveData();
    syncSavedGameData();
}

void AppManagerCore::tickGiftElaspeTime(float dt) {
    m_pendingGiftMs += static_cast<std::int64_t>(static_cast<double>(dt) * 1000.0);
}

bool AppManagerCore::checkGifttime() {
    addGiftElaspeTime(m_pendingGiftMs);
    m_pendingGiftMs = 0;
    // Unsigned on purpose: a countdown that went negative counts as long past.
    if (static_cast<std::uint64_t>(getGiftElaspeTime()) >=
        static_cast<std::uint64_t>(kGiftIntervalMs)) {
        m_bGiftReady = true;
    }
    saveSaveData();
    return m_bGiftReady;
}

void AppManagerCore::resetGiftTime() {
    m_pendingGiftMs = 0;
    m_bGiftReady = false;
    setGiftElaspeTime(0);
}

void AppManagerCore::addGiftElaspeTime(std::int64_t ms) {
    // Saturating: the countdown comes from a save file and may be anything.
    std::int64_t sum = 0;
    if (__builtin_add_overflow(getGiftElaspeTime(), ms, &sum)) sum = ms > 0 ? INT64_MAX : INT64_MIN;
    setGiftElaspeTime(sum);
}

void AppManagerCore::getDayGift() { m_saveData.setDayGetend(true); }

void AppManagerCore::vibrate(int ms) { janggi::host::Host::getInstance().vibrate(ms); }
