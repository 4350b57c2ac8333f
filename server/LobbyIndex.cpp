#include "server/LobbyIndex.h"

#include <vector>

namespace janggi::server {

LobbyIndex::LobbyIndex(std::uint32_t seed, std::size_t searchBudget)
    : m_budget(searchBudget), m_rng(seed) {}

void LobbyIndex::add(std::shared_ptr<const Entry> entry) {
    std::lock_guard lock(m_mutex);
    const auto id = entry->id;
    m_joinable[id] = std::move(entry);
}

void LobbyIndex::remove(std::uint64_t id) {
    std::lock_guard lock(m_mutex);
    m_joinable.erase(id);
}

std::size_t LobbyIndex::size() const {
    std::lock_guard lock(m_mutex);
    return m_joinable.size();
}

bool LobbyIndex::fits(const Entry& entry, const Query& query) const {
    if (query.maxPlayers != 0 && query.maxPlayers != entry.maxPlayers) return false;
    if (query.filter) return query.filter->matches(entry.values);
    if (query.expected) {
        for (const auto& [key, value] : *query.expected) {
            const auto it = entry.properties.find(key);
            if (it == entry.properties.end() || it->second != value) return false;
        }
    }
    return true;
}

std::optional<std::uint64_t> LobbyIndex::find(const Query& query) {
    std::lock_guard lock(m_mutex);
    if (m_joinable.empty()) return std::nullopt;
    const std::size_t cost =
        query.filter ? query.filter->cost() : 1 + (query.expected ? query.expected->size() : 0);
    // Rooms this search may look at; at least one, so a costly filter still
    // finds the room it was written for when the lobby is small.
    std::size_t left = std::max<std::size_t>(1, m_budget / cost);
    const auto mode = query.mode;
    // Fill: the oldest fitting room. Serial: the first fitting room after the
    // one chosen last, wrapping round, so that searchers spread over the rooms.
    auto it = mode == MatchmakingMode::SerialMatching ? m_joinable.upper_bound(m_cursor)
                                                      : m_joinable.begin();
    const auto first = it;
    std::vector<std::uint64_t> candidates;
    for (bool wrapped = false; left > 0; --left) {
        if (it == m_joinable.end()) {
            if (wrapped || first == m_joinable.begin()) break;
            it = m_joinable.begin();
            wrapped = true;
        }
        if (wrapped && it == first) break;
        if (fits(*it->second, query)) {
            if (mode != MatchmakingMode::RandomMatching) {
                if (mode == MatchmakingMode::SerialMatching) m_cursor = it->first;
                return it->first;
            }
            candidates.push_back(it->first);
        }
        ++it;
    }
    if (candidates.empty()) return std::nullopt;
    return candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(m_rng)];
}

}  // namespace janggi::server
