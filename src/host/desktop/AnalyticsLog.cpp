/*
 * Keeps the newest event lines in memory and mirrors them to a file. Each append builds its line
 * before taking the lock, loads the earlier lines on first use, adds the new one, drops the oldest
 * beyond the limit and writes the whole set back, so lines from an earlier run carry over. With an
 * empty path it stops after the debug line.
 */
#include "host/desktop/AnalyticsLog.h"

#include <ctime>
#include <utility>

#include "base/Log.h"
#include "host/desktop/LocalFiles.h"

namespace janggi::desktop {
namespace {

constexpr const char* kTag = "analytics";

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Folds each run of spaces and control characters into one space, so a line break followed by
// three spaces becomes a single space and an event stays on one file line.
std::string oneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    bool lastSpace = false;
    for (char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        const bool space = byte < 0x20 || c == ' ';
        if (space) {
            if (!lastSpace) line.push_back(' ');
        } else {
            line.push_back(c);
        }
        lastSpace = space;
    }
    return line;
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::string path, std::size_t maxLines)
    : m_path(std::move(path)), m_maxLines(maxLines == 0 ? 1 : maxLines) {}

// The caller must hold m_lock. The flag is set before reading, so a failed read is not tried
// again.
void AnalyticsLog::loadOnce() {
    if (m_loaded) return;
    m_loaded = true;
    std::string text;
    if (m_path.empty() || !readSmallFile(m_path, 4u << 20, text)) return;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) m_lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    while (m_lines.size() > m_maxLines) m_lines.pop_front();
}

void AnalyticsLog::append(const std::string& kind, const std::string& text) {
    const std::string line = utcNow() + " " + kind + " " + oneLine(text);
    JLOG_DEBUG(kTag, "%s", line.c_str());
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_path.empty()) return;
    loadOnce();
    m_lines.push_back(line);
    while (m_lines.size() > m_maxLines) m_lines.pop_front();
    std::string file;
    for (const std::string& stored : m_lines) {
        file += stored;
        file += '\n';
    }
    if (!writeSmallFile(m_path, file)) JLOG_WARN(kTag, "analytics log not written");
}

}  // namespace janggi::desktop
