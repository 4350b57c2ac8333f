// Matchmaking against relay on one registry, from several threads: searches
// over a full lobby must not hold up the events of rooms already playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "server/RoomRegistry.h"

namespace janggi::server {
namespace {

using Clock = std::chrono::steady_clock;

class CountingPeer : public Peer {
  public:
    void deliver(std::uint64_t, SharedBytes frame) override {
        if (frame) ++frames;
    }
    std::atomic<std::size_t> frames{0};
};

// A 500-character filter that no room of the lobby satisfies.
std::string longFilter() {
    std::string f = "C0 = -1";
    while (f.size() < 480) f += " OR C1 = -1";
    return f;
}

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// Two searchers keep scanning a lobby of 4,000 rooms (without a cost cap, so
// each search is long) while a bystander room relays 300 events. Relay waits for
// no search: its p99 stays far below the time of one search. (Before: every
// search held the one registry lock, and relay waited for it.)
TEST(RoomRegistryStorm, RelayDoesNotWaitForMatchmaking) {
    RoomLimits limits;
    limits.maxRooms = 5000;
    limits.searchBudget = SIZE_MAX;
    RoomRegistry registry(
        limits, {"kr"}, [] { return Clock::now(); }, 1);
    const auto connect = [&](const std::string& name) {
        auto p = std::make_shared<CountingPeer>();
        registry.attach(p, 1, wire::Hello{wire::kProtocolVersion, "app", "1.0.1", "1", name});
        registry.selectRegion(*p, 2, wire::SelectRegion{"kr"});
        return p;
    };
    wire::CreateRoom room;
    room.maxPlayers = 2;
    room.propsListedInLobby = {"C0", "C1"};
    room.lobbyName = "vkjglobby";
    room.lobbyType = 2;
    std::vector<std::shared_ptr<CountingPeer>> owners;
    for (int i = 0; i < 4000; ++i) {
        owners.push_back(connect("owner"));
        room.properties = {{"C0", std::int64_t{i}}, {"C1", std::int64_t{i}}};
        registry.createRoom(*owners.back(), 3, room);
    }
    ASSERT_EQ(registry.stats().rooms, 4000u);
    auto a = connect("a");
    auto b = connect("b");
    room.lobbyName = "elsewhere";
    room.properties = {{"C0", std::int64_t{1}}};
    registry.createRoom(*a, 3, room);
    registry.joinRandom(*b, 4, wire::JoinRandom{{}, 2, 0, "elsewhere", 2, ""});
    ASSERT_EQ(registry.stats().players, 4002u);

    const std::size_t framesBefore = b->frames.load();
    const std::string filter = longFilter();
    std::atomic<bool> done{false};
    std::mutex searchMutex;
    std::vector<double> searchMs;
    std::vector<std::thread> searchers;
    for (int t = 0; t < 2; ++t) {
        searchers.emplace_back([&] {
            auto seeker = connect("seeker");
            while (!done) {
                const auto start = Clock::now();
                registry.joinRandom(*seeker, 5, wire::JoinRandom{{}, 2, 0, "vkjglobby", 2, filter});
                const std::chrono::duration<double, std::milli> took = Clock::now() - start;
                std::lock_guard lock(searchMutex);
                searchMs.push_back(took.count());
            }
        });
    }
    std::vector<double> relayMs;
    const wire::RaiseEvent move{true, 0, 0, {'m', 'b', 't', 'd', 0, 0, 0, 200}};
    for (int i = 0; i < 300; ++i) {
        const auto start = Clock::now();
        registry.raiseEvent(*a, 6, move);
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        relayMs.push_back(took.count());
        // Spread over time like a game's moves, rather than racing the
        // searchers for the lock.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    done = true;
    for (auto& t : searchers) t.join();
    ASSERT_FALSE(searchMs.empty());
    EXPECT_EQ(b->frames.load() - framesBefore, relayMs.size());
    const double search = percentile(searchMs, 0.5);
    const double relay99 = percentile(relayMs, 0.99);
    std::printf("search p50 %.3f ms; relay p99 %.4f ms over %zu events\n", search, relay99,
                relayMs.size());
    EXPECT_LT(relay99, search / 4);
}

}  // namespace
}  // namespace janggi::server
