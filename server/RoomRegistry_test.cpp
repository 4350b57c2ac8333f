/*
 * Drives a RoomRegistry directly, on one thread and without a network, and checks the frames it
 * hands back. connect() attaches a FakePeer and selects a region, which has to come before a room
 * request is accepted. A test then calls the registry and reads the answers through last() and
 * all(), which works at once because frames are delivered before the call returns. Time stands
 * still unless a test moves the fixture's clock, and the time-to-live tests then call
 * expireRooms() to have the new time acted on.
 */
#include "server/RoomRegistry.h"

#include <gtest/gtest.h>

#include <set>

#include "server/GradeRoom.h"

namespace janggi::server {
namespace {

using namespace std::chrono_literals;
namespace code = wire::code;

// Records what the registry sends, in sequence order.
class FakePeer : public Peer {
  public:
    // A null frame still uses up a sequence number, so the counter moves before the null check. A
    // failed ASSERT here only leaves deliver(), and the test itself runs on.
    void deliver(std::uint64_t sequence, SharedBytes frame) override {
        EXPECT_EQ(sequence, m_expected++) << "frames must arrive in sequence";
        if (!frame) return;
        auto decoded = wire::decodeFrame(*frame);
        ASSERT_TRUE(decoded.has_value());
        frames.push_back(std::move(*decoded));
    }
    template <class T>
    std::vector<T> all() const {
        std::vector<T> out;
        for (const auto& f : frames) {
            if (const auto* m = std::get_if<T>(&f.message)) out.push_back(*m);
        }
        return out;
    }
    // An absent message type is recorded as a failure and yields a default T, since back() on an
    // empty vector would be undefined. Earlier messages of the type also count, so a stale answer
    // can be returned if a request brought no new one.
    template <class T>
    T last() const {
        const auto v = all<T>();
        EXPECT_FALSE(v.empty());
        return v.empty() ? T{} : v.back();
    }
    std::string source() const override { return from; }

    std::vector<wire::Frame> frames;
    std::string from;

  private:
    std::uint64_t m_expected = 0;
};

// The registry's clock lambda reads `now` through `this`, so a test sets the time by assigning the
// member. `now` is declared before `registry` so that it is initialised by the time the registry
// could call the clock.
class RoomRegistryTest : public ::testing::Test {
  protected:
    RoomRegistryTest()
        : registry(
              limits(), {"kr", "eu"}, [this] { return now; }, 1) {}

    // Small limits that a test can reach with a few calls. The fields not set here keep their
    // defaults, among them the 2000 ms cap for unjoined rooms.
    static RoomLimits limits() {
        RoomLimits l;
        l.maxRooms = 8;
        l.maxRoomsCreatedPerConnection = 3;
        return l;
    }

    std::shared_ptr<FakePeer> connect(const std::string& name, const std::string& region = "kr") {
        return connectTo(registry, name, "1.0.1", "", region);
    }

    static std::shared_ptr<FakePeer> connectTo(RoomRegistry& r, const std::string& name,
                                               const std::string& version,
                                               const std::string& source,
                                               const std::string& region = "kr") {
        auto p = std::make_shared<FakePeer>();
        // Set before attach(), because the registry counts rooms by what source() returns.
        p->from = source;
        r.attach(p, 1, wire::Hello{wire::kProtocolVersion, "app", version, "1", name});
        r.selectRegion(*p, 2, wire::SelectRegion{region});
        return p;
    }

    // The expected C0 stays 3 whatever the filter says; in these lobbies of type 2 the tests vary
    // the filter text to decide what matches.
    static wire::JoinRandom gradeSearch(const std::string& filter, std::uint8_t mode = 1) {
        return wire::JoinRandom{{{"C0", std::int64_t{3}}}, 2, mode, "vkjglobby", 2, filter};
    }

    std::chrono::steady_clock::time_point now{};
    RoomRegistry registry;
};

TEST_F(RoomRegistryTest, HelloAndRegionAreAnswered) {
    auto p = connect("user1");
    EXPECT_EQ(p->last<wire::Welcome>().regions, (std::vector<std::string>{"kr", "eu"}));
    EXPECT_EQ(p->last<wire::Connected>().region, "kr");
    registry.selectRegion(*p, 3, wire::SelectRegion{"mars"});
    EXPECT_EQ(p->last<wire::Error>().code, code::kUnknownRegion);
}

TEST_F(RoomRegistryTest, TwoPlayersMeetThroughTheFilter) {
    auto a = connect("alice");
    auto b = connect("bob");
    // No room exists yet, so even a fitting filter finds nothing. Alice then creates the room
    // herself, and as its creator she also receives a PlayerJoined for number 1.
    registry.joinRandom(*a, 5, gradeSearch("C0 == 3 "));
    EXPECT_EQ(a->last<wire::RoomResult>().code, code::kNoMatchFound);
    registry.createRoom(*a, 6, gradeRoom(3));
    const auto created = a->last<wire::RoomResult>();
    EXPECT_EQ(created.code, code::kOk);
    EXPECT_EQ(created.localNumber, 1);
    EXPECT_EQ(a->last<wire::PlayerJoined>().player.number, 1);

    // A grade-5 search does not see the grade-3 room; the widened one does.
    registry.joinRandom(*b, 7, gradeSearch("C0 == 5 "));
    EXPECT_EQ(b->last<wire::RoomResult>().code, code::kNoMatchFound);
    registry.joinRandom(*b, 8, gradeSearch("C0 >= 2  AND C0 <= 4 "));
    const auto joined = b->last<wire::RoomResult>();
    ASSERT_EQ(joined.code, code::kOk);
    // Bob's last frame is not the answer to request 8 but one with request id 0: the PlayerJoined
    // announcement comes after the RoomResult.
    EXPECT_EQ(b->frames.back().requestId, 0u);
    EXPECT_EQ(joined.localNumber, 2);
    EXPECT_EQ(joined.room.masterNumber, 1);
    EXPECT_EQ(joined.room.players.size(), 2u);
    // The host and the newcomer must get the same announcement, with the full list of numbers and
    // the unchanged master.
    for (const auto* p : {a.get(), b.get()}) {
        const auto pj = p->last<wire::PlayerJoined>();
        EXPECT_EQ(pj.player, (wire::PlayerInfo{2, "bob"}));
        EXPECT_EQ(pj.playerNumbers, (std::vector<std::int32_t>{1, 2}));
        EXPECT_EQ(pj.masterNumber, 1);
    }

    // A third player finds the room full.
    auto c = connect("carol");
    // The empty filter rules out the grade as the reason for the refusal.
    registry.joinRandom(*c, 9, gradeSearch(""));
    EXPECT_EQ(c->last<wire::RoomResult>().code, code::kNoMatchFound);
}

TEST_F(RoomRegistryTest, RegionsAndVersionsKeepLobbiesApart) {
    // Both peers have the same version, lobby and grade and the filter is empty, so only the
    // region can keep them apart.
    auto a = connect("alice", "eu");
    registry.createRoom(*a, 3, gradeRoom(3));
    auto b = connect("bob", "kr");
    registry.joinRandom(*b, 4, gradeSearch(""));
    EXPECT_EQ(b->last<wire::RoomResult>().code, code::kNoMatchFound);
}

// The lobby is keyed by its fields, so a version that carries the lobby name
// cannot meet the lobby of another version.
TEST_F(RoomRegistryTest, ALobbyIsKeyedByItsFieldsNotAJoinedText) {
    // Joined with a newline, Alice's version "1.0\nL" and lobby "M" give "1.0\nL\nM", and so do
    // Bob's "1.0" and "L\nM". Bob must still find nothing, while Carol, whose separate fields
    // equal Alice's, gets in.
    auto a = connectTo(registry, "alice", "1.0\nL", "");
    auto room = gradeRoom(3);
    room.lobbyName = "M";
    registry.createRoom(*a, 3, room);
    ASSERT_EQ(a->last<wire::RoomResult>().code, code::kOk);
    auto b = connectTo(registry, "bob", "1.0", "");
    registry.joinRandom(*b, 4, wire::JoinRandom{{}, 2, 1, "L\nM", 2, ""});
    EXPECT_EQ(b->last<wire::RoomResult>().code, code::kNoMatchFound);
    auto c = connectTo(registry, "carol", "1.0\nL", "");
    registry.joinRandom(*c, 4, wire::JoinRandom{{}, 2, 1, "M", 2, ""});
    EXPECT_EQ(c->last<wire::RoomResult>().code, code::kOk);
}

// A room nobody but its creator entered does not wait out a long
// time-to-live once the creator is gone; a room others played in does.
TEST_F(RoomRegistryTest, AnUnjoinedRoomOutlivesItsCreatorOnlyBriefly) {
    auto a = connect("alice");
    auto room = gradeRoom(3);
    room.emptyRoomTtlMs = 300000;
    registry.createRoom(*a, 3, room);
    registry.detach(*a);
    EXPECT_EQ(registry.stats().rooms, 1u);
    // The room asked for 300000 ms, but 2000 ms is enough to drop it. The clock lands exactly on
    // the deadline, so a room is due at that moment and not only after it.
    now += std::chrono::milliseconds(RoomLimits{}.maxUnjoinedRoomTtlMs);
    registry.expireRooms();
    EXPECT_EQ(registry.stats().rooms, 0u);

    auto b = connect("bob");
    auto c = connect("carol");
    registry.createRoom(*b, 3, room);
    // Carol's entry is what makes this a joined room, so the full 300 s apply: it is still there
    // at 299 s and gone at 300 s.
    registry.joinRandom(*c, 4, gradeSearch(""));
    registry.detach(*b);
    registry.detach(*c);
    now += 299s;
    registry.expireRooms();
    EXPECT_EQ(registry.stats().rooms, 1u);
    now += 1s;
    registry.expireRooms();
    EXPECT_EQ(registry.stats().rooms, 0u);
}

// Many connections from one address hold at most its share of the rooms;
// others can still create, and the share comes back as its rooms go.
TEST_F(RoomRegistryTest, OneSourceHoldsOnlyItsShareOfTheRooms) {
    // The share of 4 lies below the total of 10, so the refusal must come from the source's count.
    // Each peer creates one room, which keeps the per-connection limit out of play: four succeed,
    // the fifth is refused and ends the loop.
    RoomLimits l;
    l.maxRooms = 10;
    l.maxRoomsPerSource = 4;
    RoomRegistry r(
        l, {"kr"}, [this] { return now; }, 1);
    auto room = gradeRoom(3);
    room.emptyRoomTtlMs = 300000;
    std::vector<std::shared_ptr<FakePeer>> filler;
    std::int32_t refused = code::kOk;
    for (int i = 0; i < 10 && refused == code::kOk; ++i) {
        filler.push_back(connectTo(r, "f" + std::to_string(i), "1.0.1", "10.0.0.1"));
        r.createRoom(*filler.back(), 3, room);
        refused = filler.back()->last<wire::RoomResult>().code;
    }
    EXPECT_EQ(refused, code::kTooManyRooms);
    EXPECT_EQ(r.stats().rooms, 4u);
    auto other = connectTo(r, "other", "1.0.1", "10.0.0.2");
    r.createRoom(*other, 3, room);
    EXPECT_EQ(other->last<wire::RoomResult>().code, code::kOk);
    // Nobody joined this room, so 2 s after its creator goes it can expire. That takes the source
    // from 4 rooms to 3 and makes space for one more.
    r.detach(*filler.front());
    now += 2s;
    r.expireRooms();
    auto again = connectTo(r, "again", "1.0.1", "10.0.0.1");
    r.createRoom(*again, 3, room);
    EXPECT_EQ(again->last<wire::RoomResult>().code, code::kOk);
}

TEST_F(RoomRegistryTest, EventsReachTheChosenReceiversWithTheSendersNumber) {
    auto a = connect("alice");
    auto b = connect("bob");
    registry.createRoom(*a, 3, gradeRoom(3));
    registry.joinRandom(*b, 4, gradeSearch(""));
    const std::vector<std::uint8_t> move{'m', 'b', 't', 'd', 0, 0, 0, 200};
    // Receiver choice 0 means everyone but the sender: Bob, number 2, gets nothing back, and Alice
    // sees sender 2, code 0 and the same bytes.
    registry.raiseEvent(*b, 5, wire::RaiseEvent{true, 0, 0, move});
    EXPECT_TRUE(b->all<wire::Event>().empty());
    EXPECT_EQ(a->last<wire::Event>(), (wire::Event{2, 0, move}));

    // Choice 1 includes the sender, so Alice gets her own event too. Choice 2 below goes to the
    // master, who is Alice as the room's creator, and 7 is no valid choice.
    registry.raiseEvent(*a, 6, wire::RaiseEvent{true, 9, 1, {1}});
    EXPECT_EQ(a->last<wire::Event>().code, 9);
    EXPECT_EQ(b->last<wire::Event>().sender, 1);
    registry.raiseEvent(*b, 7, wire::RaiseEvent{true, 8, 2, {2}});
    EXPECT_EQ(a->last<wire::Event>().code, 8);

    registry.raiseEvent(*a, 8, wire::RaiseEvent{true, 0, 7, {}});
    EXPECT_EQ(a->last<wire::Error>().code, code::kInvalidArgument);
}

TEST_F(RoomRegistryTest, EventsOutsideARoomAreRefused) {
    auto a = connect("alice");
    registry.raiseEvent(*a, 5, wire::RaiseEvent{true, 0, 0, {1, 2}});
    const auto err = a->last<wire::Error>();
    EXPECT_EQ(err.code, code::kNotInRoom);
    EXPECT_EQ(a->frames.back().requestId, 5u);
}

TEST_F(RoomRegistryTest, LeavingAndVanishingAreAnnouncedAndMasterMoves) {
    auto a = connect("alice");
    auto b = connect("bob");
    auto c = connect("carol");
    auto room = gradeRoom(3);
    room.maxPlayers = 3;
    registry.createRoom(*a, 3, room);
    // A player count of 0 asks for no particular size, so the search accepts this room for three.
    registry.joinRandom(*b, 4, wire::JoinRandom{{}, 0, 0, "vkjglobby", 2, ""});
    registry.joinRandom(*c, 4, wire::JoinRandom{{}, 0, 0, "vkjglobby", 2, ""});
    registry.leaveRoom(*a, 5);
    EXPECT_EQ(a->last<wire::LeaveResult>().code, code::kOk);
    // The pair is the number that left and the master afterwards. Mastership passes from 1 to 2
    // when Alice leaves, and from 2 to 3 when Bob's connection goes.
    EXPECT_EQ(b->last<wire::PlayerLeft>(), (wire::PlayerLeft{1, 2}));
    registry.detach(*b);
    EXPECT_EQ(c->last<wire::PlayerLeft>(), (wire::PlayerLeft{2, 3}));
    // Leaving a room does not end the connection, so Alice still counts beside Carol. Only
    // detach() removes a player.
    EXPECT_EQ(registry.stats().players, 2u);
    registry.detach(*c);
    EXPECT_EQ(registry.stats().rooms, 0u);
    registry.leaveRoom(*a, 6);
    EXPECT_EQ(a->last<wire::LeaveResult>().code, code::kNotInRoom);
}

TEST_F(RoomRegistryTest, RefusalsEchoTheRequest) {
    auto a = connect("alice");
    struct Case {
        wire::JoinRandom request;
        std::int32_t code;
    };
    const Case cases[] = {
        {gradeSearch("C0 == 3; DROP TABLE rooms"), code::kInvalidFilter},
        {gradeSearch("C0 = 1 OR 1=1 --"), code::kInvalidFilter},
        {wire::JoinRandom{{}, 2, 1, "vkjglobby", 9, ""}, code::kInvalidArgument},
        {wire::JoinRandom{{}, 2, 7, "vkjglobby", 2, ""}, code::kInvalidArgument},
    };
    // Each case has its own id, so an answer left over from an earlier case cannot pass the echo
    // check.
    std::uint32_t id = 10;
    for (const auto& c : cases) {
        registry.joinRandom(*a, id, c.request);
        const auto r = a->last<wire::RoomResult>();
        EXPECT_EQ(r.code, c.code) << c.request.sqlFilter;
        EXPECT_EQ(a->frames.back().requestId, id);
        EXPECT_FALSE(r.message.empty());
        ++id;
    }
    registry.createRoom(*a, 20, gradeRoom(3));
    registry.createRoom(*a, 21, gradeRoom(3));
    EXPECT_EQ(a->last<wire::RoomResult>().code, code::kAlreadyInRoom);
}

TEST_F(RoomRegistryTest, LimitsRoomsPerConnectionAndNames) {
    auto a = connect("alice");
    auto named = gradeRoom(3);
    named.name = "mine";
    // The limit of 3 counts rooms created, not rooms held: each one is left before the next is
    // made. Reusing the name works because a room without a time-to-live goes as soon as it is
    // empty.
    for (int i = 0; i < 3; ++i) {
        registry.createRoom(*a, 3, named);
        EXPECT_EQ(a->last<wire::RoomResult>().code, code::kOk);
        registry.leaveRoom(*a, 4);
    }
    registry.createRoom(*a, 5, named);
    EXPECT_EQ(a->last<wire::RoomResult>().code, code::kTooManyRooms);

    auto b = connect("bob");
    auto c = connect("carol");
    // With a time-to-live, Bob's empty room stays and keeps its name, so Carol cannot take it.
    named.emptyRoomTtlMs = 1000;
    registry.createRoom(*b, 3, named);
    registry.leaveRoom(*b, 4);
    registry.createRoom(*c, 3, named);
    EXPECT_EQ(c->last<wire::RoomResult>().code, code::kRoomNameTaken);
}

TEST_F(RoomRegistryTest, EmptyRoomsLiveForTheirTimeToLive) {
    auto a = connect("alice");
    auto room = gradeRoom(3);
    // 1000 ms is below the 2000 ms cap for unjoined rooms, so the room's own value decides.
    room.emptyRoomTtlMs = 1000;
    registry.createRoom(*a, 3, room);
    registry.leaveRoom(*a, 4);
    EXPECT_EQ(registry.stats().rooms, 1u);
    now += 999ms;
    registry.expireRooms();
    EXPECT_EQ(registry.stats().rooms, 1u);

    // Joining an empty room makes the joiner the master client.
    auto b = connect("bob");
    registry.joinRandom(*b, 5, gradeSearch(""));
    const auto r = b->last<wire::RoomResult>();
    EXPECT_EQ(r.code, code::kOk);
    // Alice had number 1 and is gone, yet Bob gets 2: numbers are not handed out again while the
    // room lives.
    EXPECT_EQ(r.localNumber, 2);
    EXPECT_EQ(r.room.masterNumber, 2);
    registry.leaveRoom(*b, 6);
    // The clock now reads 1999 ms, a full time-to-live after Bob left at 999 ms.
    now += 1000ms;
    registry.expireRooms();
    EXPECT_EQ(registry.stats().rooms, 0u);
}

TEST_F(RoomRegistryTest, MatchmakingModesChooseRooms) {
    std::vector<std::shared_ptr<FakePeer>> owners;
    for (int i = 0; i < 3; ++i) {
        owners.push_back(connect("owner" + std::to_string(i)));
        auto room = gradeRoom(3);
        room.maxPlayers = 8;
        room.name = "r" + std::to_string(i);
        registry.createRoom(*owners.back(), 3, room);
    }
    // Detaching the joiner puts every room back to its owner alone, so each search starts from the
    // same occupancy. The count is set to 0 because gradeSearch() asks for 2 players and these
    // rooms seat 8.
    const auto joinName = [&](std::uint8_t mode) {
        auto p = connect("j");
        auto search = gradeSearch("C0 = 3", mode);
        search.maxPlayers = 0;
        registry.joinRandom(*p, 4, search);
        const auto name = p->last<wire::RoomResult>().room.name;
        registry.detach(*p);
        return name;
    };
    // Mode 0 returns to the first room each time. Mode 1 takes the rooms in turn and wraps after
    // r2; it starts at r0, so the mode 0 joins did not advance its turn.
    EXPECT_EQ(joinName(0), "r0");
    EXPECT_EQ(joinName(0), "r0");
    EXPECT_EQ(joinName(1), "r0");
    EXPECT_EQ(joinName(1), "r1");
    EXPECT_EQ(joinName(1), "r2");
    EXPECT_EQ(joinName(1), "r0");
    std::set<std::string> seen;
    // Mode 2 picks at random. With even draws, 30 tries miss one of three rooms with a chance of
    // about 3 * (2/3)^30, or 1 in 64,000.
    for (int i = 0; i < 30; ++i) seen.insert(joinName(2));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(RoomRegistryTest, DefaultLobbyMatchesExpectedProperties) {
    auto a = connect("alice");
    auto room = gradeRoom(3);
    // In a lobby of type 0 the expected properties decide, with the filter left empty: C0 = 4
    // misses the grade-3 room and C0 = 3 finds it.
    room.lobbyType = 0;
    registry.createRoom(*a, 3, room);
    auto b = connect("bob");
    registry.joinRandom(*b, 4,
                        wire::JoinRandom{{{"C0", std::int64_t{4}}}, 2, 0, "vkjglobby", 0, ""});
    EXPECT_EQ(b->last<wire::RoomResult>().code, code::kNoMatchFound);
    registry.joinRandom(*b, 5,
                        wire::JoinRandom{{{"C0", std::int64_t{3}}}, 2, 0, "vkjglobby", 0, ""});
    EXPECT_EQ(b->last<wire::RoomResult>().code, code::kOk);
}

}  // namespace
}  // namespace janggi::server
