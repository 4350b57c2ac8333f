#include "host/GameMessageQueue.h"

#include <algorithm>
#include <utility>

namespace janggi::host {

void GameMessageQueue::append(std::string text) {
    std::lock_guard<std::recursive_mutex> lock(m_msglock);
    m_texts.push_back(std::move(text));
}

bool GameMessageQueue::handleFirst(const Handler& handler) {
    std::lock_guard<std::recursive_mutex> lock(m_msglock);
    if (m_texts.empty()) return false;
    const std::string first = m_texts.front();
    if (handler) handler(first);
    // Equal texts queued back to back (a host repeating its reply) are handled once.
    m_texts.erase(std::remove(m_texts.begin(), m_texts.end(), first), m_texts.end());
    return true;
}

std::size_t GameMessageQueue::size() const {
    std::lock_guard<std::recursive_mutex> lock(m_msglock);
    return m_texts.size();
}

void GameMessageQueue::clear() {
    std::lock_guard<std::recursive_mutex> lock(m_msglock);
    m_texts.clear();
}

GameMessageQueue& GameMessageQueue::shared() {
    static GameMessageQueue* queue = new GameMessageQueue();  // outlives every host thread
    return *queue;
}

}  // namespace janggi::host
