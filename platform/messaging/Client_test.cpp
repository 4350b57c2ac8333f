// The client against a real room service on loopback, started by each test
// on a free port.
#include "messaging/Client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "server/Server.h"

namespace janggi::messaging {
namespace {

using namespace std::chrono_literals;

// Records every handler call as a line of text, and the values tests check.
class RecordingListener : public Listener {
  public:
    void connectReturn(int errorCode, const std::string&, const std::string& region,
                       const std::string&) override {
        // The region comes last, so a refusal that names no region leaves a line ending in a
        // space, as the unknown-region test expects.
        log.push_back("connect " + std::to_string(errorCode) + " " + region);
    }
    void connectionErrorReturn(int errorCode) override {
        log.push_back("connectionError " + std::to_string(errorCode));
    }
    void serverErrorReturn(int errorCode) override {
        log.push_back("serverError " + std::to_string(errorCode));
    }
    void disconnectReturn() override { log.push_back("disconnect"); }
    void onAvailableRegions(const std::vector<std::string>& regions,
                            const std::vector<std::string>&) override {
        std::string line = "regions";
        for (const auto& r : regions) line += " " + r;
        log.push_back(line);
    }
    void joinRandomRoomReturn(int localPlayerNr, const Properties&, const Properties&,
                              int errorCode, const std::string&) override {
        log.push_back("joinRandom " + std::to_string(localPlayerNr) + " " +
                      std::to_string(errorCode));
    }
    void createRoomReturn(int localPlayerNr, const Properties& props, const Properties&,
                          int errorCode, const std::string&) override {
        log.push_back("create " + std::to_string(localPlayerNr) + " " + std::to_string(errorCode));
        roomProps = props;
    }
    void joinRandomOrCreateRoomReturn(int localPlayerNr, const Properties&, const Properties&,
                                      int errorCode, const std::string&) override {
        log.push_back("joinRandomOrCreate " + std::to_string(localPlayerNr) + " " +
                      std::to_string(errorCode));
    }
    void leaveRoomReturn(int errorCode, const std::string&) override {
        log.push_back("leaveReturn " + std::to_string(errorCode));
    }
    void joinRoomEventAction(int playerNr, const std::vector<int>& numbers,
                             const Player& player) override {
        // Gives lines such as "joined 2 bob [1,2,]". Each number is followed by a comma, the last
        // one too, and tests that match the text must include it.
        std::string line = "joined " + std::to_string(playerNr) + " " + player.getName() +
                           (player.getIsMasterClient() ? " master" : "") + " [";
        for (int n : numbers) line += std::to_string(n) + ",";
        log.push_back(line + "]");
        // Runs after the line is logged, so a callback sees its own join in the log. An unset
        // callback is skipped.
        if (onJoin) onJoin(playerNr);
    }
    void leaveRoomEventAction(int playerNr, bool) override {
        log.push_back("left " + std::to_string(playerNr));
    }
    void customEventAction(int playerNr, std::uint8_t code,
                           const std::vector<std::uint8_t>& content) override {
        events.push_back({playerNr, code, content});
    }

    // Matches a whole line, not a part of one, and says nothing of how often or when it was
    // logged. A repeated result has to be awaited by the log's length instead.
    bool has(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    std::vector<std::string> log;
    std::vector<wire::Event> events;
    Properties roomProps;
    std::function<void(int)> onJoin;
};

// One player: a client and the listener that records for it. The listener is declared first
// because the client is given a reference to it; it is thus built before the client and destroyed
// after it.
struct Peer {
    explicit Peer(ClientOptions options = {}) : client(listener, "janggi-test", "1.0.1", options) {}
    RecordingListener listener;
    Client client;
};

// Gives each test its own service and the helpers that take clients as far as a shared room.
// connect() and pump() return bool for the caller to assert, while startServer() and meet() return
// void because ASSERT macros inside them need that.
class ClientTest : public ::testing::Test {
  protected:
    // Tests that need another configuration call startServer() again before connecting; that
    // replaces this service and updates the address.
    void SetUp() override { startServer({}); }

    void startServer(server::ServerConfig config) {
        // The port and regions are set here whatever the caller passed, so connect() can rely on
        // "kr" being the first region.
        config.port = 0;
        config.regions = {"kr", "eu"};
        server = std::make_unique<server::Server>(config);
        ASSERT_TRUE(server->start());
        address = "ws://127.0.0.1:" + std::to_string(server->port());
    }

    // Services the clients until `done` holds; false after five seconds.
    static bool pump(const std::vector<Peer*>& peers, const std::function<bool()>& done) {
        // The condition is tested only after a round of service(), so even a condition that
        // already holds lets every listed client work once. Clients left out of the list get no
        // service and dispatch nothing.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            for (auto* p : peers) p->client.service();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    bool connect(Peer& p, const std::string& name) {
        if (!p.client.connect(AuthenticationValues{"1766484000"}, name, address)) return false;
        // Any earlier "connect 0 kr" line satisfies this wait at once, so a test that reconnects
        // the same peer must clear its log first.
        return pump({&p}, [&] { return p.listener.has("connect 0 kr"); });
    }

    // Describes a two-player room whose grade is the property C0, listed in the lobby. The lobby
    // name and type must stay equal to those in searchGrade(), or the searches would look in a
    // different lobby from the one holding the rooms.
    static RoomOptions gradeRoom(std::int64_t grade) {
        RoomOptions o;
        o.maxPlayers = 2;
        o.customRoomProperties = {{"C0", grade}};
        o.propsListedInLobby = {"C0"};
        o.lobbyName = "vkjglobby";
        o.lobbyType = LobbyType::SqlLobby;
        return o;
    }

    static bool searchGrade(Client& c, const std::string& filter) {
        // The C0 property passed here stays 3 whatever the filter says; callers vary only the
        // filter.
        return c.opJoinRandomRoom({{"C0", std::int64_t{3}}}, 2, MatchmakingMode::SerialMatching,
                                  "vkjglobby", LobbyType::SqlLobby, filter);
    }

    // A in a grade-3 room as player 1, B joined as player 2.
    void meet(Peer& a, Peer& b) {
        ASSERT_TRUE(connect(b, "bob"));
        ASSERT_TRUE(connect(a, "alice"));
        // No room exists yet, so this search is expected to find nothing: player number -1 with
        // code 32760. Only then does A create the room.
        ASSERT_TRUE(searchGrade(a.client, "C0 == 3 "));
        // Both are serviced throughout, so neither falls silent while waiting.
        ASSERT_TRUE(pump({&a, &b}, [&] { return a.listener.has("joinRandom -1 32760"); }));
        ASSERT_TRUE(a.client.opCreateRoom("", gradeRoom(3)));
        // Waits for A's own join event, which follows the create result, so A is fully in the room
        // before B searches.
        ASSERT_TRUE(pump({&a, &b}, [&] { return a.listener.has("joined 1 alice master [1,]"); }));
        // The range 2 to 4 includes A's grade 3, so B lands in A's room and becomes player 2.
        ASSERT_TRUE(searchGrade(b.client, "C0 >= 2  AND C0 <= 4 "));
        // Both sides must have seen B's arrival. Otherwise a test could raise an event or leave
        // while one client still holds the old player list.
        ASSERT_TRUE(pump({&a, &b}, [&] {
            return a.listener.has("joined 2 bob [1,2,]") && b.listener.has("joined 2 bob [1,2,]");
        }));
    }

    std::unique_ptr<server::Server> server;
    std::string address;
};

TEST_F(ClientTest, ConnectsToTheFirstRegionByDefault) {
    Peer p;
    ASSERT_TRUE(connect(p, "alice"));
    EXPECT_EQ(p.client.getState(), ClientState::Connected);
    // The list keeps the service's order, and the default mode takes its first entry, "kr".
    EXPECT_EQ(p.client.getAvailableRegions(), (std::vector<std::string>{"kr", "eu"}));
    EXPECT_FALSE(p.client.getIsInRoom());
    EXPECT_EQ(p.client.getLocalPlayer().getNumber(), -1);
    EXPECT_FALSE(p.client.connect({}, "again", address)) << "already connected";
}

TEST_F(ClientTest, SelectModeWaitsForTheChosenRegion) {
    ClientOptions options;
    options.regionSelectionMode = RegionSelectionMode::Select;
    Peer p(options);
    EXPECT_FALSE(p.client.selectRegion("eu")) << "no choice is awaited yet";
    ASSERT_TRUE(p.client.connect({}, "alice", address));
    EXPECT_FALSE(p.client.connect({}, "alice", address)) << "still connecting";
    // In Select mode the connection stops here until the owner answers; the connect result arrives
    // only after selectRegion().
    ASSERT_TRUE(pump({&p}, [&] { return p.listener.has("regions kr eu"); }));
    ASSERT_TRUE(p.client.selectRegion("eu"));
    ASSERT_TRUE(pump({&p}, [&] { return p.listener.has("connect 0 eu"); }));
    EXPECT_EQ(p.client.getRegion(), "eu");
}

TEST_F(ClientTest, AnUnknownRegionRefusesTheConnection) {
    ClientOptions options;
    options.regionSelectionMode = RegionSelectionMode::Select;
    Peer p(options);
    ASSERT_TRUE(p.client.connect({}, "alice", address));
    ASSERT_TRUE(pump({&p}, [&] { return p.listener.has("regions kr eu"); }));
    // The client accepts any name while a choice is awaited; it is the service that refuses it, so
    // the call itself returns true.
    ASSERT_TRUE(p.client.selectRegion("mars"));
    ASSERT_TRUE(pump({&p}, [&] { return p.listener.has("disconnect"); }));
    // Entry 0 is the region list and entry 1 the refusal. The line ends in a space because the
    // refusal carries an empty region.
    EXPECT_EQ(p.listener.log[1], "connect " + std::to_string(wire::code::kUnknownRegion) + " ");
}

TEST_F(ClientTest, TwoPlayersMeetAndExchangeEventsInOrder) {
    Peer a, b;
    meet(a, b);
    EXPECT_TRUE(a.client.getIsInRoom());
    EXPECT_EQ(a.client.getLocalPlayer().getNumber(), 1);
    EXPECT_TRUE(a.client.getLocalPlayer().getIsMasterClient());
    EXPECT_EQ(b.client.getLocalPlayer().getNumber(), 2);
    EXPECT_FALSE(b.client.getLocalPlayer().getIsMasterClient());
    EXPECT_EQ(b.client.getRoomPlayers().size(), 2u);
    EXPECT_EQ(b.client.getRoomName(), a.client.getRoomName());
    EXPECT_TRUE(b.listener.has("joinRandom 2 0"));
    EXPECT_TRUE(a.listener.has("create 1 0"));
    EXPECT_EQ(a.listener.roomProps.at("C0"), PropertyValue(std::int64_t{3}));

    const std::vector<std::uint8_t> packet{'m', 'b', 't', 'd', 0x01, 0xAB};
    ASSERT_TRUE(b.client.opRaiseEvent(true, packet, 0));
    // All fifty events are queued before the next service() call, and each ends in its own index,
    // so a lost or swapped event shows up in the check below.
    for (std::uint8_t i = 0; i < 50; ++i) {
        const std::vector<std::uint8_t> move{'m', 'b', 't', 'd', 0, 0, 0, 200, i};
        ASSERT_TRUE(a.client.opRaiseEvent(true, move, 0));
    }
    ASSERT_TRUE(pump({&a, &b},
                     [&] { return !a.listener.events.empty() && b.listener.events.size() == 50; }));
    // B raised this one, so the sender is 2; A's events reach B with sender 1.
    EXPECT_EQ(a.listener.events[0], (wire::Event{2, 0, packet}));
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(b.listener.events[i].sender, 1);
        EXPECT_EQ(b.listener.events[i].content.back(), i) << "events arrive in order";
    }
    // Others only: the sender does not hear itself.
    EXPECT_EQ(a.listener.events.size(), 1u);

    RaiseEventOptions toAll;
    toAll.receiverGroup = ReceiverGroup::All;
    ASSERT_TRUE(b.client.opRaiseEvent(true, packet, 7, toAll));
    // B already holds A's 50 events. With the group All it also receives its own, which makes 51,
    // the last with code 7.
    ASSERT_TRUE(pump({&a, &b}, [&] { return b.listener.events.size() == 51; }));
    EXPECT_EQ(b.listener.events.back().code, 7);
}

TEST_F(ClientTest, TheServiceSeesEachSearchAsSent) {
    std::vector<std::string> seen;
    std::mutex seenMutex;
    server::ServerConfig config;
    config.observer.joinRandom = [&](const std::string& player, const wire::JoinRandom& r) {
        // The observers and the final comparison take the same mutex, so the list is never read
        // while the service is adding to it.
        std::lock_guard lock(seenMutex);
        seen.push_back(player + ": " + r.sqlFilter);
    };
    config.observer.createRoom = [&](const std::string& player, const wire::CreateRoom& r) {
        std::lock_guard lock(seenMutex);
        seen.push_back(player + " creates C0=" +
                       std::to_string(std::get<std::int64_t>(r.properties.at("C0"))));
    };
    // Replaces the service from SetUp() before any client connects, so the observers see every
    // request of this test.
    startServer(config);
    Peer a;
    ASSERT_TRUE(connect(a, "alice"));
    ASSERT_TRUE(searchGrade(a.client, "C0 == 3 "));
    ASSERT_TRUE(pump({&a}, [&] { return a.listener.has("joinRandom -1 32760"); }));
    ASSERT_TRUE(searchGrade(a.client, "C0 >= 2  AND C0 <= 4 "));
    // The second failure logs the same line as the first, so has() would be true too early. Three
    // entries mean one connect and two failed searches.
    ASSERT_TRUE(pump({&a}, [&] { return a.listener.log.size() == 3; }));
    ASSERT_TRUE(a.client.opCreateRoom("", gradeRoom(3)));
    ASSERT_TRUE(pump({&a}, [&] { return a.client.getIsInRoom(); }));
    std::lock_guard lock(seenMutex);
    // The filters are compared exactly, including the double space before AND and the trailing
    // spaces, so a client that tidied the text would fail here.
    EXPECT_EQ(seen, (std::vector<std::string>{"alice: C0 == 3 ", "alice: C0 >= 2  AND C0 <= 4 ",
                                              "alice creates C0=3"}));
}

TEST_F(ClientTest, TheLargestEventTheProtocolAllowsIsRelayed) {
    Peer a, b;
    meet(a, b);
    // Exactly the protocol's limit; the refusal test below uses one byte more.
    std::vector<std::uint8_t> big(wire::kMaxEventBytes);
    // The bytes repeat only every 256 positions, since 7 is odd: index 37 gives 259, stored as 3.
    // A block lost or shifted in transit would therefore change the content.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(a.client.opRaiseEvent(true, big, 3));
    ASSERT_TRUE(pump({&a, &b}, [&] { return !b.listener.events.empty(); }));
    EXPECT_EQ(b.listener.events[0].content, big);
}

TEST_F(ClientTest, RequestsOutOfPlaceAreRefusedAtOnce) {
    Peer p;
    const std::vector<std::uint8_t> bytes{1, 2};
    // Each refusal here is the return value of the call itself, with no service() in between, so
    // it is the client that decides and nothing is sent.
    EXPECT_FALSE(p.client.opRaiseEvent(true, bytes, 0)) << "not connected";
    EXPECT_FALSE(p.client.opJoinRandomRoom());
    ASSERT_TRUE(connect(p, "alice"));
    EXPECT_FALSE(p.client.opRaiseEvent(true, bytes, 0)) << "not in a room";
    EXPECT_FALSE(p.client.opLeaveRoom());
    EXPECT_FALSE(p.client.connect({}, std::string(100, 'x'), address));
    ASSERT_TRUE(p.client.opCreateRoom("", gradeRoom(3)));
    // The first request has not been serviced yet and is still pending, which is enough to block a
    // second.
    EXPECT_FALSE(p.client.opCreateRoom("", gradeRoom(3))) << "one room request at a time";
    ASSERT_TRUE(pump({&p}, [&] { return p.client.getIsInRoom(); }));
    // The client is in a room by now, so the size is the only ground left for refusing.
    const std::vector<std::uint8_t> huge(wire::kMaxEventBytes + 1, 0);
    EXPECT_FALSE(p.client.opRaiseEvent(true, huge, 0));
}

TEST_F(ClientTest, AFilterOutsideTheGrammarIsRefusedNotRun) {
    Peer p;
    ASSERT_TRUE(connect(p, "alice"));
    // The client does not check the filter's grammar: the call returns true, and the refusal comes
    // back as the result of the search.
    ASSERT_TRUE(searchGrade(p.client, "C0 = 3; DROP TABLE rooms"));
    ASSERT_TRUE(pump({&p}, [&] {
        return p.listener.has("joinRandom -1 " + std::to_string(ErrorCode::INVALID_FILTER));
    }));
    // A bad filter ends only the search; the connection stays up for further requests.
    EXPECT_EQ(p.client.getState(), ClientState::Connected);
}

TEST_F(ClientTest, JoinRandomOrCreateMakesTheRoomWhenNoneMatches) {
    Peer a, b;
    ASSERT_TRUE(connect(a, "alice"));
    ASSERT_TRUE(connect(b, "bob"));
    const auto room = gradeRoom(5);
    // This call has no lobby arguments, so the lobby comes from the room options. The filter
    // spells equality with one "=", which the service accepts as well as "==".
    ASSERT_TRUE(
        a.client.opJoinRandomOrCreateRoom("", room, {}, 2, MatchmakingMode::FillRoom, "C0 = 5"));
    // Number 1 shows that Alice's call created the room. Bob's identical call below gets number 2,
    // so it joined that room instead of making another.
    ASSERT_TRUE(pump({&a}, [&] { return a.listener.has("joinRandomOrCreate 1 0"); }));
    ASSERT_TRUE(
        b.client.opJoinRandomOrCreateRoom("", room, {}, 2, MatchmakingMode::FillRoom, "C0 = 5"));
    ASSERT_TRUE(pump({&b}, [&] { return b.listener.has("joinRandomOrCreate 2 0"); }));
}

TEST_F(ClientTest, LeavingIsAnnouncedAndTheMasterMoves) {
    Peer a, b;
    meet(a, b);
    ASSERT_TRUE(a.client.opLeaveRoom());
    // Waits for both views: A's own result and the notice to B.
    ASSERT_TRUE(pump({&a, &b},
                     [&] { return a.listener.has("leaveReturn 0") && b.listener.has("left 1"); }));
    EXPECT_FALSE(a.client.getIsInRoom());
    // Leaving ends only the room; the connection stays up and could join another.
    EXPECT_EQ(a.client.getState(), ClientState::Connected);
    // Player 1 was the master, so the role passes to B, the only player left, without B asking for
    // it.
    EXPECT_TRUE(b.client.getLocalPlayer().getIsMasterClient());
}

TEST_F(ClientTest, AClosedClientLeavesItsRoom) {
    Peer a;
    // Held by pointer so that the test can destroy the client while A is still in the room.
    auto b = std::make_unique<Peer>();
    meet(a, *b);
    // Neither opLeaveRoom() nor disconnect() is called: the destructor closes the connection, and
    // the service must turn that into a leave notice for A.
    b.reset();
    ASSERT_TRUE(pump({&a}, [&] { return a.listener.has("left 2"); }));
}

TEST_F(ClientTest, AClientThatFallsSilentTimesOut) {
    server::ServerConfig config;
    // The timeout is set on the service, not on the client, and lies well inside the five seconds
    // pump() waits.
    config.idleTimeout = 600ms;
    startServer(config);
    Peer a, b;
    // meet() services both peers throughout, so the silence starts only after it returns.
    meet(a, b);
    // b is no longer serviced, so it answers no ping.
    ASSERT_TRUE(pump({&a}, [&] { return a.listener.has("left 2"); }));
}

TEST_F(ClientTest, DisconnectReportsOnlyTheDisconnect) {
    Peer a, b;
    meet(a, b);
    a.client.disconnect();
    ASSERT_TRUE(
        pump({&a, &b}, [&] { return a.listener.has("disconnect") && b.listener.has("left 1"); }));
    // The disconnect must be the final report, and a closure the owner asked for must not count as
    // a lost connection.
    EXPECT_EQ(a.listener.log.back(), "disconnect");
    EXPECT_FALSE(a.listener.has("connectionError " + std::to_string(ErrorCode::CONNECTION_LOST)));
    EXPECT_EQ(a.client.getState(), ClientState::Disconnected);
    // The client can connect again.
    a.listener.log.clear();
    ASSERT_TRUE(connect(a, "alice"));
}

TEST_F(ClientTest, ServerGoingAwayEndsTheConnection) {
    Peer a, b;
    meet(a, b);
    // Stopping runs on a second thread so that this one can keep servicing the clients, which
    // report the closure only from service().
    std::thread stopper([&] { server->stop(); });
    const bool ended = pump(
        {&a, &b}, [&] { return a.listener.has("disconnect") && b.listener.has("disconnect"); });
    // Joined before the assertion: a failing ASSERT returns from the test, and destroying a thread
    // that is still joinable terminates the program.
    stopper.join();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(a.listener.has("connectionError " + std::to_string(ErrorCode::SERVER_GOING_AWAY)));
}

TEST_F(ClientTest, NoServiceThereFailsTheConnect) {
    // Read before stopping, so the address names a port that was in use a moment ago and now has
    // no listener.
    const auto port = server->port();
    server->stop();
    Peer p;
    // The call returns true because the address parses; that nobody answers is learned only during
    // service().
    ASSERT_TRUE(p.client.connect({}, "alice", "ws://127.0.0.1:" + std::to_string(port)));
    ASSERT_TRUE(pump({&p}, [&] { return p.listener.has("disconnect"); }));
    EXPECT_EQ(p.listener.log.front(),
              "connectionError " + std::to_string(ErrorCode::CONNECT_FAILED));
    // The client is disconnected again and free to connect, so this refusal is due to the address
    // scheme alone.
    EXPECT_FALSE(p.client.connect({}, "alice", "gopher://x"));
}

TEST_F(ClientTest, OfAListTheFirstAddressThatAnswersIsKept) {
    // A port nobody listens on (taken from a service that stopped), then the
    // live service.
    server::ServerConfig goneConfig;
    goneConfig.port = 0;
    server::Server gone(goneConfig);
    ASSERT_TRUE(gone.start());
    const auto deadPort = gone.port();
    gone.stop();
    Peer p;
    ASSERT_TRUE(p.client.connect({}, "alice",
                                 "ws://127.0.0.1:" + std::to_string(deadPort) + "," + address));
    // Reaching "connect 0 kr" means the client passed over the dead first address and went on to
    // the live one by itself.
    ASSERT_TRUE(pump({&p}, [&] { return p.listener.has("connect 0 kr"); }));
    // An address that fails is not reported while a later one in the list still succeeds.
    EXPECT_FALSE(p.listener.has("connectionError " + std::to_string(ErrorCode::CONNECT_FAILED)));
    p.client.disconnect();
    ASSERT_TRUE(pump({&p}, [&] { return p.listener.has("disconnect"); }));

    // None answers: one failure, reported once.
    Peer q;
    const std::string dead = "ws://127.0.0.1:" + std::to_string(deadPort);
    ASSERT_TRUE(q.client.connect({}, "bob", dead + "," + dead));
    ASSERT_TRUE(pump({&q}, [&] { return q.listener.has("disconnect"); }));
    // Comparing the whole log shows that two failed addresses give one error and one disconnect,
    // not a pair for each.
    EXPECT_EQ(q.listener.log,
              (std::vector<std::string>{
                  "connectionError " + std::to_string(ErrorCode::CONNECT_FAILED), "disconnect"}));
}

TEST_F(ClientTest, DisconnectBeforeTheFirstServiceStillReports) {
    Peer p;
    ASSERT_TRUE(p.client.connect({}, "alice", address));
    // No network work has been done yet, but connect() returned true and so owes its one
    // disconnectReturn. The exact comparison below also rules out a connection error.
    p.client.disconnect();
    ASSERT_TRUE(pump({&p}, [&] { return p.listener.has("disconnect"); }));
    EXPECT_EQ(p.listener.log, (std::vector<std::string>{"disconnect"}));
}

TEST_F(ClientTest, HandlersMayCallTheClientBack) {
    Peer a, b;
    // As the game does: on entering the room, send my data at once.
    b.listener.onJoin = [&](int nr) {
        // The handler runs for every player who enters, so the number check limits the send to B's
        // own entry. It also calls a query from inside a handler, which works only because no
        // client lock is held then.
        if (nr == b.client.getLocalPlayer().getNumber()) {
            const std::string text = R"({"cmd":"sendmydata"})";
            b.client.opRaiseEvent(
                true, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                0);
        }
    };
    meet(a, b);
    // Exactly one event is expected: B sends once, on its own entry, and A sends nothing.
    ASSERT_TRUE(pump({&a, &b}, [&] { return a.listener.events.size() == 1; }));
    EXPECT_EQ(std::string(a.listener.events[0].content.begin(), a.listener.events[0].content.end()),
              R"({"cmd":"sendmydata"})");
}

}  // namespace
}  // namespace janggi::messaging
