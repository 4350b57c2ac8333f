// The desktop host's analytics: every event becomes one line in the file
// "analytics.log" of the writable folder (and a debug line in the program log),
// so screen visits and match events can be looked at without any service.
// The file keeps the latest lines only and is rewritten atomically on each
// event. Owner: the desktop host. Thread: main thread (guarded anyway).
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

namespace janggi::desktop {

class AnalyticsLog {
  public:
    // `path` empty: events only go to the program log.
    explicit AnalyticsLog(std::string path, std::size_t maxLines = 500);

    // Appends "<UTC time> <kind> <text>"; line breaks in the text become spaces.
    void append(const std::string& kind, const std::string& text);

    std::size_t maxLines() const { return m_maxLines; }

  private:
    void loadOnce();

    std::mutex m_lock;
    std::string m_path;
    std::size_t m_maxLines;
    bool m_loaded = false;
    std::deque<std::string> m_lines;
};

}  // namespace janggi::desktop
