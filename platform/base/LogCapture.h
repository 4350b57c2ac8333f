// Collects the lines the logger writes while it lives, so a test can check
// what was reported; the logger goes back to stderr when it ends. One at a
// time; tests only.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"

namespace vkutils {

class LogCapture {
  public:
    LogCapture() {
        janggi::log::setSink(
            [this](janggi::log::Level, std::string_view tag, std::string_view message) {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_lines.push_back(std::string(tag) + ": " + std::string(message));
            });
    }
    ~LogCapture() { janggi::log::setSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    // Every line so far, one per line, for failure messages.
    std::string text() const {
        std::string all;
        for (const std::string& line : lines()) all += line + "\n";
        return all;
    }
    bool contains(std::string_view words) const { return text().find(words) != std::string::npos; }

  private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}  // namespace vkutils
