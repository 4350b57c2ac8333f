// Two room-service nodes and one private Redis on loopback: players on
// different nodes meet, play and leave; many pairs race for rooms; a node is
// killed; Redis restarts under traffic.
#include "server/cluster/ClusterRooms.h"

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <map>
#include <optional>
#include <set>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/GradeRoom.h"
#include "server/RawTestClient.h"
#include "server/Server.h"
#include "server/cluster/RedisProcess.h"

namespace janggi::server::cluster {
namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace code = wire::code;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Every node gets this as its heartbeat timeout, and the tests measure with it: the kill test
// wants leave notices within 1500 ms, while reads that wait for a node or Redis to go allow twice
// that, 3000 ms.
constexpr auto kHeartbeat = 1500ms;

// A test player: the service tests' raw client, saying hello under its own
// name as its user id, and waiting a little longer for frames that cross
// the nodes.
class Player : public RawClient {
  public:
    using RawClient::RawClient;

    // Hides the base class's read so that a call without an argument waits up to 3 s; readUntil
    // below does the same. A limit that runs out shows as an empty optional, which the tests
    // assert on.
    std::optional<wire::Frame> read(std::chrono::milliseconds limit = 3000ms) {
        return RawClient::read(limit);
    }
    template <class T>
    std::optional<T> readUntil(std::chrono::milliseconds limit = 3000ms) {
        return RawClient::readUntil<T>(limit);
    }

    // Walks the two-step greeting in the order the server answers it: Hello until Welcome, then
    // SelectRegion until Connected. It stops with false at the first missing answer, so true means
    // that the player may send room requests. It uses request ids 1 and 2; the tests go on from 3.
    bool hello(const std::string& name) {
        if (!ok()) return false;
        send(1, wire::Hello{wire::kProtocolVersion, "app", "1.0.1", name, name});
        if (!readUntil<wire::Welcome>()) return false;
        send(2, wire::SelectRegion{"kr"});
        return readUntil<wire::Connected>().has_value();
    }
};

// Builds the search that matches gradeRoom of the same number: searchFor(3) sends the filter "C0
// == 3", which finds gradeRoom(3) and passes over gradeRoom(5). Tests keep pairs apart by giving
// each its own number.
wire::JoinRandom searchFor(std::int64_t c0) {
    return wire::JoinRandom{{}, 2, 0, "vkjglobby", 2, "C0 == " + std::to_string(c0)};
}

// An event whose whole content is the one byte n, so a receiver can tell from the content which
// send it came from and check order and repeats.
wire::RaiseEvent move(std::uint8_t n) { return wire::RaiseEvent{true, 200, 0, {n}}; }

// Settings for one node. Nodes given the same url form one cluster, and the id must differ between
// them.
ServerConfig nodeConfig(const std::string& url, const std::string& id) {
    ServerConfig c;
    // Port 0 lets the system pick a free port, so several nodes run side by side; the tests ask
    // port() for the real one.
    c.port = 0;
    c.cluster.redisUrl = url;
    c.cluster.nodeId = id;
    c.cluster.heartbeatTimeout = kHeartbeat;
    // Puts the cluster's room service in place of the single-process one; without it the nodes
    // would not share rooms.
    c.roomService = makeClusterRoomService;
    // Every test client connects from 127.0.0.1.
    c.maxConnectionsPerSource = c.maxConnections;
    // The handshake limit has to be lifted along with the connection limit: the pairs test opens
    // 200 connections to each node from the one loopback address.
    c.maxHandshakesPerSource = c.maxConnections;
    return c;
}

class ClusterTest : public ::testing::Test {
  protected:
    // Runs before each test of the fixture. Both a skip and a failed assertion here keep the test
    // body from running, so the bodies can count on a running Redis.
    void SetUp() override {
        if (!RedisProcess::installed()) {
            GTEST_SKIP() << "redis-server is not installed (Debian package redis-server)";
        }
        std::string error;
        ASSERT_TRUE(redis.start(&error)) << error;
    }

    // Starts nodes[0] as "one" and nodes[1] as "two" on the fixture's Redis. It is a separate call
    // rather than part of SetUp because the kill test has to fork before its process starts any
    // server threads.
    void startNodes() {
        for (const char* id : {"one", "two"}) {
            nodes.push_back(std::make_unique<Server>(nodeConfig(redis.url(), id)));
            ASSERT_TRUE(nodes.back()->start());
        }
    }

    // Sends a room request until the node takes it (it may still be joining
    // the cluster); the result, or nothing after the deadline.
    static std::optional<wire::RoomResult> retryRoom(Player& p, const wire::Message& request,
                                                     std::chrono::milliseconds limit) {
        // The deadline is checked only before a new try, so a call can outlast the limit by the
        // wait for its last answer, up to 3 s.
        const auto deadline = Clock::now() + limit;
        std::uint32_t id = 100;
        while (Clock::now() < deadline) {
            // Ids run from 101, apart from the small fixed ids the tests use themselves.
            p.send(++id, request);
            auto r = p.readUntil<wire::RoomResult>();
            // Silence ends the retries at once: a node must answer even while it cannot serve, so
            // a missing answer is a failure and not a reason to ask again.
            if (!r) return std::nullopt;
            // Only kServerFull, the code a node gives while it is not connected to the cluster, is
            // worth another try. Any other result, kNoMatchFound included, goes back to the test
            // as it is.
            if (r->code != code::kServerFull) return r;
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }

    // Declared before the nodes because members are destroyed in reverse order: the servers shut
    // down while their Redis still runs.
    RedisProcess redis;
    std::vector<std::unique_ptr<Server>> nodes;
};

TEST_F(ClusterTest, PlayersOnDifferentNodesMeetByFilterPlayInOrderAndLeave) {
    startNodes();
    Player a(nodes[0]->port()), decoy(nodes[1]->port()), b(nodes[1]->port());
    ASSERT_TRUE(a.hello("cho"));
    ASSERT_TRUE(decoy.hello("decoy"));
    ASSERT_TRUE(b.hello("han"));
    // The decoy's room is on b's own node but has C0 5. Had b been seated in the nearest open room
    // instead of the matching one, the name check below would fail.
    decoy.send(3, gradeRoom(5));
    ASSERT_EQ(decoy.readUntil<wire::RoomResult>()->code, code::kOk);
    a.send(3, gradeRoom(3));
    const auto created = a.readUntil<wire::RoomResult>();
    ASSERT_TRUE(created && created->code == code::kOk);

    // Only the room on the other node fits the filter.
    b.send(4, searchFor(3));
    const auto joined = b.readUntil<wire::RoomResult>();
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->code, code::kOk) << joined->message;
    EXPECT_EQ(joined->room.name, created->room.name);
    EXPECT_EQ(joined->localNumber, 2);
    ASSERT_EQ(joined->room.players.size(), 2u);
    EXPECT_EQ(joined->room.players[0].name, "cho");
    // A player's own joining is announced to it too, so a's first notice is about "cho" and has to
    // be read before the one about "han".
    ASSERT_EQ(a.readUntil<wire::PlayerJoined>()->player.name, "cho");
    const auto seen = a.readUntil<wire::PlayerJoined>();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->player.name, "han");
    EXPECT_EQ(seen->playerNumbers, (std::vector<std::int32_t>{1, 2}));

    // Events cross in both directions, in order, each once, with the
    // sender's own number.
    for (std::uint8_t i = 0; i < 40; ++i) {
        // The two directions use separate ranges, 0 to 39 from a and 100 to 139 from b, so an
        // event echoed or sent the wrong way would show in its content.
        a.send(10, move(i));
        b.send(10, move(static_cast<std::uint8_t>(100 + i)));
    }
    for (std::uint8_t i = 0; i < 40; ++i) {
        const auto atB = b.readUntil<wire::Event>();
        ASSERT_TRUE(atB);
        EXPECT_EQ(atB->sender, 1);
        EXPECT_EQ(atB->content, std::vector<std::uint8_t>{i});
        const auto atA = a.readUntil<wire::Event>();
        ASSERT_TRUE(atA);
        EXPECT_EQ(atA->sender, 2);
        EXPECT_EQ(atA->content, std::vector<std::uint8_t>{static_cast<std::uint8_t>(100 + i)});
    }

    b.send(20, wire::LeaveRoom{});
    const auto left = b.readUntil<wire::LeaveResult>();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->code, code::kOk);
    // The next frame is the notice: no event came twice.
    const auto next = a.read();
    ASSERT_TRUE(next);
    const auto* notice = std::get_if<wire::PlayerLeft>(&next->message);
    ASSERT_TRUE(notice) << "type " << static_cast<int>(wire::typeOf(next->message));
    // Number 2 was b; a, number 1, stays master of the room.
    EXPECT_EQ(notice->number, 2);
    EXPECT_EQ(notice->masterNumber, 1);
    b.send(21, move(1));
    const auto refused = b.readUntil<wire::Error>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, code::kNotInRoom);

    // The seat is free again for a player of either node.
    Player c(nodes[1]->port());
    ASSERT_TRUE(c.hello("c"));
    const auto third = retryRoom(c, searchFor(3), 3000ms);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->code, code::kOk);
    // Numbers are not handed out again within a room: b's seat is free but its number 2 is spent,
    // so the newcomer becomes 3.
    EXPECT_EQ(third->localNumber, 3);
}

TEST_F(ClusterTest, TwoHundredPairsAtOnceEndInCompleteRooms) {
    startNodes();
    constexpr int kPairs = 200;
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 2 * kPairs; ++i) {
        // Players alternate between the nodes while i / 2 names the pair: players 6 and 7 are both
        // pair 3, one on each node.
        players.push_back(std::make_unique<Player>(nodes[i % 2]->port()));
        ASSERT_TRUE(players.back()->hello("p" + std::to_string(i)));
    }
    // Both players of pair i search for C0 == i or create it, one on each
    // node, all requests in flight together.
    for (int i = 0; i < 2 * kPairs; ++i) {
        const int pair = i / 2;
        players[static_cast<std::size_t>(i)]->send(
            7, wire::JoinRandomOrCreate{searchFor(pair), gradeRoom(pair)});
    }
    std::map<std::string, std::set<int>> roomsOfPair;
    std::map<std::string, int> seatsOfRoom;
    for (int i = 0; i < 2 * kPairs; ++i) {
        const auto r = players[static_cast<std::size_t>(i)]->readUntil<wire::RoomResult>(10000ms);
        ASSERT_TRUE(r) << "player " << i;
        ASSERT_EQ(r->code, code::kOk) << "player " << i << ": " << r->message;
        // Rooms hold two, so a number of 3 would mean that a third player had been let in, or that
        // a failed join had used up a number.
        EXPECT_LE(r->localNumber, 2);
        roomsOfPair[r->room.name].insert(i / 2);
        ++seatsOfRoom[r->room.name];
    }
    // If both players of one pair created a room, there would be 201 names instead of 200.
    EXPECT_EQ(roomsOfPair.size(), static_cast<std::size_t>(kPairs)) << "a pair was split";
    for (const auto& [room, pairs] : roomsOfPair) {
        // One pair per room shows that the filter held under load; two seats per room shows that
        // nobody was left alone or squeezed in.
        EXPECT_EQ(pairs.size(), 1u) << room;
        EXPECT_EQ(seatsOfRoom[room], 2) << room;
    }
}

TEST_F(ClusterTest, ManySearchersOnBothNodesTakeTheLastSeatOnce) {
    startNodes();
    Player host(nodes[0]->port());
    ASSERT_TRUE(host.hello("host"));
    host.send(3, gradeRoom(3));
    ASSERT_EQ(host.readUntil<wire::RoomResult>()->code, code::kOk);
    std::vector<std::unique_ptr<Player>> searchers;
    for (int i = 0; i < 20; ++i) {
        searchers.push_back(std::make_unique<Player>(nodes[i % 2]->port()));
        ASSERT_TRUE(searchers.back()->hello("s" + std::to_string(i)));
    }
    // All 20 searches, ten through each node, go out before any answer is read, so they compete
    // for the single free seat.
    for (auto& s : searchers) s->send(4, searchFor(3));
    int seated = 0;
    for (auto& s : searchers) {
        const auto r = s->readUntil<wire::RoomResult>();
        ASSERT_TRUE(r);
        if (r->code == code::kOk) {
            ++seated;
            // The host is 1, so the winner must be 2 however many others tried before it.
            EXPECT_EQ(r->localNumber, 2);
        } else {
            // Losing the race must look like an ordinary search without a result, not like an
            // error or an unavailable node.
            EXPECT_EQ(r->code, code::kNoMatchFound);
        }
    }
    EXPECT_EQ(seated, 1);
}

TEST_F(ClusterTest, KilledNodesPlayersLeaveWithinTheHeartbeatAndMatchesGoOn) {
    // The node to be killed runs in a child process, forked before this
    // process starts any thread.
    int pipeFds[2];
    // The child's port is chosen by the system inside the child, so it comes back to the parent
    // through this pipe.
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ends with the test process, whatever becomes of the test.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(pipeFds[0]);
        Server doomed(nodeConfig(redis.url(), "doomed"));
        // A failed start is reported as port 0, which the parent's check below turns into a test
        // failure.
        std::uint16_t port = doomed.start() ? doomed.port() : 0;
        (void)!::write(pipeFds[1], &port, sizeof port);
        // The child must never leave this block: it would run the rest of the test a second time
        // and then tear down its copy of the fixture. The server goes on working in its own
        // threads.
        for (;;) ::pause();
    }
    // Reaped on every way out of the test, a failed assertion included.
    struct Reaper {
        // Killing again after the test has already done so is harmless: until waitpid collects the
        // child its pid stays taken, so the signal cannot hit another process.
        pid_t pid;
        ~Reaper() {
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    } reaper{child};
    ::close(pipeFds[1]);
    std::uint16_t doomedPort = 0;
    // Blocks until the child's server has started. The parent has closed its own write end, so if
    // the child dies early the read returns 0 bytes and the test fails instead of hanging.
    ASSERT_EQ(::read(pipeFds[0], &doomedPort, sizeof doomedPort),
              static_cast<ssize_t>(sizeof doomedPort));
    ::close(pipeFds[0]);
    ASSERT_NE(doomedPort, 0);
    Server survivor(nodeConfig(redis.url(), "survivor"));
    ASSERT_TRUE(survivor.start());

    Player host(doomedPort), guest(survivor.port());
    ASSERT_TRUE(host.hello("host"));
    ASSERT_TRUE(guest.hello("guest"));
    host.send(3, gradeRoom(3));
    ASSERT_EQ(host.readUntil<wire::RoomResult>()->code, code::kOk);
    const auto joined = retryRoom(guest, searchFor(3), 3000ms);
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->code, code::kOk);
    // Proves that events cross the nodes before the kill, so the notice later comes from losing a
    // working room.
    host.send(10, move(1));
    ASSERT_TRUE(guest.readUntil<wire::Event>());
    // And the other way round: a room of the survivor with a player of the
    // doomed node.
    Player keeper(survivor.port()), visitor(doomedPort);
    ASSERT_TRUE(keeper.hello("keeper"));
    ASSERT_TRUE(visitor.hello("visitor"));
    keeper.send(3, gradeRoom(8));
    ASSERT_EQ(keeper.readUntil<wire::RoomResult>()->code, code::kOk);
    const auto visited = retryRoom(visitor, searchFor(8), 3000ms);
    ASSERT_TRUE(visited);
    ASSERT_EQ(visited->code, code::kOk);
    ASSERT_TRUE(keeper.readUntil<wire::PlayerJoined>());

    const auto killedAt = Clock::now();
    ::kill(child, SIGKILL);
    // Waits up to 3 s although only 1.5 s is allowed, so a late notice fails below with its
    // measured time rather than as a missing one.
    const auto notice = guest.readUntil<wire::PlayerLeft>(2 * kHeartbeat);
    const auto took = Clock::now() - killedAt;
    ASSERT_TRUE(notice) << "no leave notice";
    const auto visitorLeft = keeper.readUntil<wire::PlayerLeft>(2 * kHeartbeat);
    ASSERT_TRUE(visitorLeft);
    EXPECT_EQ(visitorLeft->number, 2);
    // Measured after both notices, so it bounds the slower of the two cases: the room's holder
    // vanishing and a guest's node vanishing.
    EXPECT_LE(Clock::now() - killedAt, kHeartbeat);
    RecordProperty(
        "leave_notice_ms",
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    // The host was number 1 and its node held the room, so this notice can only come from the
    // guest's own node.
    EXPECT_EQ(notice->number, 1);
    EXPECT_LE(took, kHeartbeat)
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    // Leaving must still be answered although the node that held the room is dead; the guest then
    // searches again further down.
    guest.send(11, wire::LeaveRoom{});
    EXPECT_EQ(guest.readUntil<wire::LeaveResult>()->code, code::kOk);

    // The dead node's room is gone from the directory; new matches work.
    Player late(survivor.port());
    ASSERT_TRUE(late.hello("late"));
    late.send(3, searchFor(3));
    EXPECT_EQ(late.readUntil<wire::RoomResult>()->code, code::kNoMatchFound);
    late.send(4, gradeRoom(4));
    ASSERT_EQ(late.readUntil<wire::RoomResult>()->code, code::kOk);
    guest.send(12, searchFor(4));
    const auto again = guest.readUntil<wire::RoomResult>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->code, code::kOk);
}

TEST_F(ClusterTest, RedisRestartUnderTrafficLosesNothingAcrossTheNodesAndLocalRoomsGoOn) {
    startNodes();
    // Thirty pairs play across the nodes, six on one node each.
    constexpr int kCross = 30;
    constexpr int kLocal = 6;
    struct Pair {
        std::unique_ptr<Player> a, b;
    };
    std::vector<Pair> cross, local;
    const auto makePair = [&](std::uint16_t portA, std::uint16_t portB, std::int64_t c0) {
        Pair p{std::make_unique<Player>(portA), std::make_unique<Player>(portB)};
        EXPECT_TRUE(p.a->hello("a") && p.b->hello("b"));
        p.a->send(3, gradeRoom(c0));
        EXPECT_EQ(p.a->readUntil<wire::RoomResult>()->code, code::kOk);
        p.b->send(3, searchFor(c0));
        EXPECT_EQ(p.b->readUntil<wire::RoomResult>()->code, code::kOk);
        return p;
    };
    for (int i = 0; i < kCross; ++i) {
        cross.push_back(makePair(nodes[0]->port(), nodes[1]->port(), 100 + i));
    }
    for (int i = 0; i < kLocal; ++i) {
        const auto port = nodes[static_cast<std::size_t>(i % 2)]->port();
        local.push_back(makePair(port, port, 200 + i));
    }
    ASSERT_FALSE(HasFailure());
    // Traffic in flight while Redis goes: what Redis took but never passed
    // on is sent again when it returns, so every cross-node pair gets every
    // move, in order, and nobody is told the other left.
    for (std::uint8_t i = 0; i < 20; ++i) {
        for (auto& p : cross) {
            p.a->send(10, move(i));
            p.b->send(10, move(i));
        }
    }
    std::string error;
    ASSERT_TRUE(redis.restart(&error)) << error;

    const auto nextEvent = [](Player& p) -> std::optional<wire::Event> {
        while (const auto f = p.read(2 * kHeartbeat + 2000ms)) {
            if (std::holds_alternative<wire::PlayerLeft>(f->message)) return std::nullopt;
            if (const auto* e = std::get_if<wire::Event>(&f->message)) return *e;
        }
        return std::nullopt;
    };
    for (std::size_t n = 0; n < cross.size(); ++n) {
        for (std::uint8_t i = 0; i < 20; ++i) {
            for (auto* p : {cross[n].a.get(), cross[n].b.get()}) {
                const auto got = nextEvent(*p);
                ASSERT_TRUE(got) << "pair " << n << ", move " << int{i};
                EXPECT_EQ(got->content, std::vector<std::uint8_t>{i});
            }
        }
    }
    // The pairs on one node play on.
    for (auto& p : local) {
        p.a->send(10, move(7));
        const auto got = p.b->readUntil<wire::Event>();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->content, std::vector<std::uint8_t>{7});
    }

    // Once the nodes are back, players meet across them again.
    Player& a0 = *cross[0].a;
    Player& b0 = *cross[0].b;
    for (auto* p : {&a0, &b0}) {
        p->send(30, wire::LeaveRoom{});
        ASSERT_TRUE(p->readUntil<wire::LeaveResult>());
    }
    const auto made = retryRoom(a0, gradeRoom(12), 5000ms);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->code, code::kOk);
    const auto met = retryRoom(b0, searchFor(12), 5000ms);
    ASSERT_TRUE(met);
    EXPECT_EQ(met->code, code::kOk);
    a0.send(40, move(9));
    const auto after = b0.readUntil<wire::Event>();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->content, std::vector<std::uint8_t>{9});
}

// A Redis outage under rooms across the nodes, quiet when Redis goes (so
// nothing is lost on the way): the nodes hold the relay and resume it when
// Redis returns, unless the outage outlasts the players' idle time-out.
class RedisOutageTest : public ClusterTest {
  protected:
    void startPairs(std::chrono::milliseconds idleTimeout) {
        for (const char* id : {"one", "two"}) {
            ServerConfig config = nodeConfig(redis.url(), id);
            config.idleTimeout = idleTimeout;
            nodes.push_back(std::make_unique<Server>(config));
            ASSERT_TRUE(nodes.back()->start());
        }
        for (int i = 0; i < static_cast<int>(kPairs); ++i) {
            as.push_back(std::make_unique<Player>(nodes[0]->port()));
            bs.push_back(std::make_unique<Player>(nodes[1]->port()));
            ASSERT_TRUE(as.back()->hello("a") && bs.back()->hello("b"));
            as.back()->send(3, gradeRoom(300 + i));
            ASSERT_EQ(as.back()->readUntil<wire::RoomResult>()->code, code::kOk);
            bs.back()->send(3, searchFor(300 + i));
            ASSERT_EQ(bs.back()->readUntil<wire::RoomResult>()->code, code::kOk);
            ASSERT_TRUE(as.back()->readUntil<wire::PlayerJoined>());
        }
        for (std::size_t i = 0; i < kPairs; ++i) {
            as[i]->send(10, move(1));
            const auto got = nextEvent(*bs[i]);
            ASSERT_TRUE(got);
            ASSERT_EQ(got->content, std::vector<std::uint8_t>{1});
        }
    }
    // The next event; nothing when a PlayerLeft comes first or none in time.
    static std::optional<wire::Event> nextEvent(Player& p) {
        while (const auto f = p.read(6000ms)) {
            if (std::holds_alternative<wire::PlayerLeft>(f->message)) return std::nullopt;
            if (const auto* e = std::get_if<wire::Event>(&f->message)) return *e;
        }
        return std::nullopt;
    }
    static constexpr std::size_t kPairs = 4;
    std::vector<std::unique_ptr<Player>> as, bs;
};

TEST_F(RedisOutageTest, RoomsAcrossTheNodesResumeWhatWasSaidWhileRedisWasAway) {
    for (const auto outage : {1000ms, 5000ms}) {
        SCOPED_TRACE(std::to_string(outage.count()) + " ms");
        startPairs(20000ms);
        redis.stop();
        // Said while Redis is away, both ways (once the nodes noticed).
        std::this_thread::sleep_for(200ms);
        for (std::size_t i = 0; i < kPairs; ++i) {
            as[i]->send(11, move(2));
            bs[i]->send(11, move(3));
        }
        std::this_thread::sleep_for(outage);
        std::string error;
        ASSERT_TRUE(redis.start(&error)) << error;
        for (std::size_t i = 0; i < kPairs; ++i) {
            const auto atB = nextEvent(*bs[i]);
            const auto atA = nextEvent(*as[i]);
            ASSERT_TRUE(atB && atA) << "pair " << i;
            EXPECT_EQ(atB->content, std::vector<std::uint8_t>{2});
            EXPECT_EQ(atA->content, std::vector<std::uint8_t>{3});
            // And the relay goes on.
            as[i]->send(12, move(4));
            const auto later = nextEvent(*bs[i]);
            ASSERT_TRUE(later);
            EXPECT_EQ(later->content, std::vector<std::uint8_t>{4});
        }
        as.clear();
        bs.clear();
        for (auto& node : nodes) node->stop();
        nodes.clear();
    }
}

TEST_F(RedisOutageTest, AnOutageLongerThanTheIdleTimeOutEndsTheRoomsAcrossTheNodes) {
    startPairs(3000ms);
    redis.stop();
    // The players keep their connections alive meanwhile (pings answered by
    // their own node); after the idle time-out both are told the other left.
    const auto deadline = Clock::now() + 3000ms + 2 * kHeartbeat;
    while (Clock::now() < deadline) {
        for (std::size_t i = 0; i < kPairs; ++i) {
            as[i]->send(20, wire::Ping{1});
            bs[i]->send(20, wire::Ping{1});
        }
        std::this_thread::sleep_for(300ms);
    }
    for (std::size_t i = 0; i < kPairs; ++i) {
        EXPECT_TRUE(as[i]->readUntil<wire::PlayerLeft>()) << "pair " << i;
        EXPECT_TRUE(bs[i]->readUntil<wire::PlayerLeft>()) << "pair " << i;
    }
}

TEST_F(ClusterTest, RequestsWhileRedisIsDownGetAClearRefusal) {
    startNodes();
    Player p(nodes[0]->port());
    ASSERT_TRUE(p.hello("p"));
    redis.stop();
    // The refusal comes at once (the link may take a moment to notice).
    const auto deadline = Clock::now() + 3000ms;
    std::optional<wire::RoomResult> r;
    while (Clock::now() < deadline) {
        p.send(3, gradeRoom(1));
        r = p.readUntil<wire::RoomResult>(2000ms);
        ASSERT_TRUE(r) << "a room request hung";
        // A success means that the node had not yet noticed the loss. The player leaves that room
        // and asks again until it is refused or 3 s have passed; in the latter case the code check
        // below fails.
        if (r->code != code::kOk) break;
        p.send(4, wire::LeaveRoom{});
        ASSERT_TRUE(p.readUntil<wire::LeaveResult>());
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, code::kServerFull);
    // The code alone does not tell a full server from a lost cluster link, so the message has to
    // say it.
    EXPECT_NE(r->message.find("unavailable"), std::string::npos) << r->message;
}

// Stands outside the fixture because the password has to be set before Redis starts, and the
// fixture's SetUp starts it at once.
TEST(ClusterAuthTest, ANodeAuthenticatesWithThePasswordOfItsAddress) {
    if (!RedisProcess::installed()) GTEST_SKIP() << "redis-server is not installed";
    RedisProcess redis;
    redis.requirePassword("s3cret");
    std::string error;
    ASSERT_TRUE(redis.start(&error)) << error;
    const std::string address = "redis://:s3cret@127.0.0.1:" + std::to_string(redis.port());
    Server node(nodeConfig(address, "one"));
    ASSERT_TRUE(node.start());
    Player p(node.port());
    ASSERT_TRUE(p.hello("p"));
    p.send(3, gradeRoom(1));
    EXPECT_EQ(p.readUntil<wire::RoomResult>()->code, code::kOk);

    Server refused(nodeConfig("redis://:wrong@127.0.0.1:" + std::to_string(redis.port()), "two"));
    // A node that Redis turns away still starts and greets players; only room requests are
    // refused, with the same code as when Redis is down.
    ASSERT_TRUE(refused.start());
    Player q(refused.port());
    ASSERT_TRUE(q.hello("q"));
    q.send(3, gradeRoom(2));
    const auto r = q.readUntil<wire::RoomResult>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code, code::kServerFull);
}

}  // namespace
}  // namespace janggi::server::cluster
