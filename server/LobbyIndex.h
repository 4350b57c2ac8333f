// The rooms of one lobby that a random join may enter (open, visible, not
// full), in creation order, and the search over them. It has its own lock, so
// a long search never holds up the room state's lock (and with it the relay
// of events); the room state keeps it current under its own lock, taking this
// one second (never the other way round). The cost of one search is capped
// (filter nodes evaluated), so a search also holds this lock only briefly.
// Shared by the registry and the searches running on it; any thread.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "messaging/wire/Frame.h"
#include "server/LobbyFilter.h"

namespace janggi::server {

// Matchmaking modes of a random join.
enum class MatchmakingMode : std::uint8_t { FillRoom = 0, SerialMatching = 1, RandomMatching = 2 };
// Lobby types: in the SQL lobby the filter chooses, in the default lobby the
// expected properties do.
enum class LobbyType : std::uint8_t { Default = 0, Sql = 2 };

// What keeps lobbies apart, field by field, so that no choice of names can
// make two lobbies meet.
struct LobbyKey {
    std::string region;
    std::string appVersion;
    std::string lobbyName;
    std::uint8_t lobbyType = 0;
    auto operator<=>(const LobbyKey&) const = default;
};

class LobbyIndex {
  public:
    // A room as the search sees it; fixed when the room is made.
    struct Entry {
        std::uint64_t id = 0;  // creation order, unique in the registry
        std::uint8_t maxPlayers = 0;
        LobbyValues values;           // the SQL lobby's C0..C9
        wire::Properties properties;  // the default lobby's expected properties
    };

    struct Query {
        const LobbyFilter* filter = nullptr;         // SQL lobby
        const wire::Properties* expected = nullptr;  // default lobby
        std::uint8_t maxPlayers = 0;                 // 0: any size
        MatchmakingMode mode = MatchmakingMode::FillRoom;
    };

    // `searchBudget`: filter nodes one search may evaluate.
    LobbyIndex(std::uint32_t seed, std::size_t searchBudget);

    void add(std::shared_ptr<const Entry> entry);
    void remove(std::uint64_t id);
    std::size_t size() const;

    // The id of a fitting room, or nothing when none fits within the budget.
    std::optional<std::uint64_t> find(const Query& query);

  private:
    bool fits(const Entry& entry, const Query& query) const;

    const std::size_t m_budget;
    mutable std::mutex m_mutex;
    std::map<std::uint64_t, std::shared_ptr<const Entry>> m_joinable;
    std::uint64_t m_cursor = 0;  // serial matching: the room chosen last
    std::mt19937 m_rng;
};

}  // namespace janggi::server
