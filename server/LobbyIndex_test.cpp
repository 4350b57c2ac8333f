/*
 * Fills small lobbies with numbered rooms and checks which id find() returns. Ids stand for
 * creation order, so the expected results follow from the order of the rooms, the mode and the
 * search budget. The remaining tests cover the matching by expected properties and the comparison
 * of lobby keys.
 */
#include "server/LobbyIndex.h"

#include <gtest/gtest.h>

#include <set>

namespace janggi::server {
namespace {

// Sets C0 only and leaves `properties` empty, so these rooms suit searches by filter.
std::shared_ptr<const LobbyIndex::Entry> room(std::uint64_t id, std::int64_t c0,
                                              std::uint8_t maxPlayers = 2) {
    auto e = std::make_shared<LobbyIndex::Entry>();
    e->id = id;
    e->maxPlayers = maxPlayers;
    e->values[0] = c0;
    return e;
}

TEST(LobbyIndex, ModesChooseAmongTheFittingRooms) {
    LobbyIndex index(7, 100000);
    // Odd ids get C0 = 3 and even ids 4, so rooms 1, 3 and 5 fit the filter.
    for (std::uint64_t id = 1; id <= 5; ++id) index.add(room(id, id % 2 == 1 ? 3 : 4));
    const auto filter = LobbyFilter::parse("C0 = 3");
    // The query holds a bare pointer to the filter, which must outlive it.
    LobbyIndex::Query q{&*filter, nullptr, 2, MatchmakingMode::FillRoom};
    EXPECT_EQ(index.find(q), 1u);
    EXPECT_EQ(index.find(q), 1u);
    q.mode = MatchmakingMode::SerialMatching;
    // The cursor starts at 0, so the first serial search begins at room 1. After 5 it wraps round
    // to 1.
    EXPECT_EQ(index.find(q), 1u);
    EXPECT_EQ(index.find(q), 3u);
    EXPECT_EQ(index.find(q), 5u);
    EXPECT_EQ(index.find(q), 1u);
    index.remove(3);
    // The cursor stands at 1; with room 3 gone, the search passes 2 and 4 and lands on 5.
    EXPECT_EQ(index.find(q), 5u);
    q.mode = MatchmakingMode::RandomMatching;
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 40; ++i) seen.insert(*index.find(q));
    EXPECT_EQ(seen, (std::set<std::uint64_t>{1, 5}));
    q.maxPlayers = 4;
    EXPECT_FALSE(index.find(q));
}

// One search may evaluate a bounded number of filter nodes: past that it
// gives up (no match) rather than hold the lobby.
TEST(LobbyIndex, ASearchStopsAtItsBudget) {
    const auto filter = LobbyFilter::parse("C0 = 7 AND C0 >= 0");  // three nodes
    ASSERT_EQ(filter->cost(), 3u);
    const auto lobbyWithMatchAt = [](std::size_t position) {
        // Held by pointer because the index contains a mutex and cannot be moved out of the
        // lambda.
        auto index = std::make_unique<LobbyIndex>(1, 300);  // 100 rooms of this filter
        for (std::uint64_t id = 1; id <= 200; ++id) index->add(room(id, id == position ? 7 : 1));
        return index;
    };
    const LobbyIndex::Query q{&*filter, nullptr, 0, MatchmakingMode::FillRoom};
    // 300 nodes at 3 a room allow 100 rooms: a match in the 100th is still found, one in the 101st
    // is not.
    EXPECT_EQ(lobbyWithMatchAt(100)->find(q), 100u);
    EXPECT_FALSE(lobbyWithMatchAt(101)->find(q));
    // Serial matching spends the same budget from its cursor on.
    auto serial = lobbyWithMatchAt(150);
    LobbyIndex::Query sq = q;
    sq.mode = MatchmakingMode::SerialMatching;
    EXPECT_FALSE(serial->find(sq));
}

TEST(LobbyIndex, DefaultLobbyComparesExpectedProperties) {
    LobbyIndex index(1, 1000);
    auto e = std::make_shared<LobbyIndex::Entry>();
    e->id = 1;
    e->maxPlayers = 2;
    e->properties = {{"C0", std::int64_t{3}}, {"mode", std::string("blitz")}};
    index.add(e);
    // Names only one of the room's two properties; the room's extra C0 does not stand in the way.
    const wire::Properties match{{"mode", std::string("blitz")}};
    const wire::Properties other{{"mode", std::string("slow")}};
    EXPECT_EQ(index.find({nullptr, &match, 0, MatchmakingMode::FillRoom}), 1u);
    EXPECT_FALSE(index.find({nullptr, &other, 0, MatchmakingMode::FillRoom}));
}

TEST(LobbyIndex, LobbyKeysCompareFieldByField) {
    // Joined with line breaks, both keys would read the same, `kr`, `1.0`, `L`, `M`; only a
    // comparison field by field keeps them apart.
    const LobbyKey a{"kr", "1.0\nL", "M", 2};
    const LobbyKey b{"kr", "1.0", "L\nM", 2};
    EXPECT_NE(a, b);
    EXPECT_EQ(a, (LobbyKey{"kr", "1.0\nL", "M", 2}));
}

}  // namespace
}  // namespace janggi::server
