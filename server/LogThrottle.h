// At most one log line per interval for an event that can repeat thousands of
// times a second (refused connections, running out of descriptors): the first
// occurrence is reported at once, later ones are counted and reported with
// the next line. Used by one thread at a time (its owner's strand).
#pragma once

#include <chrono>
#include <cstddef>

namespace janggi::server {

class LogThrottle {
  public:
    using Clock = std::chrono::steady_clock;

    explicit LogThrottle(std::chrono::milliseconds interval) : m_interval(interval) {}

    // True when a line is due now; `*suppressed` is then the number of
    // occurrences since the last line that were not reported.
    bool due(Clock::time_point now, std::size_t* suppressed) {
        if (m_started && now - m_last < m_interval) {
            ++m_suppressed;
            return false;
        }
        m_started = true;
        m_last = now;
        *suppressed = m_suppressed;
        m_suppressed = 0;
        return true;
    }

  private:
    const std::chrono::milliseconds m_interval;
    Clock::time_point m_last{};
    std::size_t m_suppressed = 0;
    bool m_started = false;
};

}  // namespace janggi::server
