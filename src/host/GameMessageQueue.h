// The game-message queue: JSON texts from the host's game services and from the
// online session, handed to the game on the main thread one per pump tick.
//
// Owner: one process-wide queue (`GameMessageQueue::shared()`), created empty
// when the library loads and never destroyed, so a late host callback always
// has somewhere to go; the application manager drains it and clears it at
// teardown. Thread: `append` from any thread; `handleFirst` on the main thread.
// One mutex (the manager's `msglock`) guards every access.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace janggi::host {

class GameMessageQueue {
  public:
    using Handler = std::function<void(const std::string& text)>;

    // Appends one text under the lock.
    void append(std::string text);

    // Under the lock: when the queue is not empty, copies its first text, hands
    // the copy to `handler` while the lock is still held, then removes every
    // entry equal to it. True when a text was handled. A text equal to the
    // handled one that the handler appends is dropped with it.
    bool handleFirst(const Handler& handler);

    std::size_t size() const;
    void clear();

    static GameMessageQueue& shared();

  private:
    mutable std::recursive_mutex m_msglock;
    std::deque<std::string> m_texts;
};

}  // namespace janggi::host
