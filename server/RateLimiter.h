// Token bucket for the messages of one connection: `perSecond` sustained,
// `burst` at once. The caller passes the time, so tests step it by hand.
// Owned by one connection and used on its strand only.
#pragma once

#include <algorithm>
#include <chrono>

namespace janggi::server {

class RateLimiter {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    RateLimiter(double perSecond, double burst)
        : m_rate(perSecond), m_burst(burst), m_tokens(burst) {}

    bool allow(TimePoint now) {
        if (m_started) {
            const std::chrono::duration<double> elapsed = now - m_last;
            m_tokens = std::min(m_burst, m_tokens + std::max(0.0, elapsed.count()) * m_rate);
        }
        m_started = true;
        m_last = now;
        if (m_tokens < 1.0) return false;
        m_tokens -= 1.0;
        return true;
    }

  private:
    double m_rate;
    double m_burst;
    double m_tokens;
    bool m_started = false;
    TimePoint m_last{};
};

}  // namespace janggi::server
