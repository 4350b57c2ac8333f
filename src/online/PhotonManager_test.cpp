// Online sessions against a real room service on loopback: the grade search
// as the service receives it, two sessions meeting and talking, and every way
// a session ends.
#include "online/PhotonManager.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "online/SessionTestFixture.h"
#include "server/RoomService.h"

namespace janggi::online {
namespace {

using namespace janggi::online::testing;

// The user name is shared by the whole process, so these ids are what tells the two sides apart in
// the identity messages.
constexpr const char* kUuidA = "5e0c7a42-93b1-4d6e-8c20-1f7b3a9d6e58";
constexpr const char* kUuidB = "0f9d2c11-7a3e-4b5f-9c61-2e8d4a7b1c03";

std::string styled(const Json::Value& value) { return styledJson(value); }

// The envelope a received event must arrive in, built here from its parts.
std::string onMessageEnvelope(const std::string& rmsg) {
    Json::Value envelope(Json::objectValue);
    envelope["cmd"] = "onmessage";
    envelope["ret_code"] = "0";
    envelope["rmsg"] = rmsg;
    return styled(envelope);
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

void send(PhotonManager& manager, const std::vector<std::uint8_t>& bytes) {
    manager.sendData(bytes.data(), static_cast<std::int16_t>(bytes.size()));
}

// Each case searches a service with no waiting room, so every random join misses and the session
// ends up alone in a room of its own. That makes the full widening sequence visible.
TEST_F(SessionTest, GradeSearchWidensAsTheServiceSeesIt) {
    struct Case {
        int grade;
        int limit;
        std::vector<std::string> filters;
    };
    // Each miss widens the range by one grade on both sides: 3, then 2 to 4, then 1 to 5. At the
    // bottom the range keeps its width (0 to 2, then 0 to 4); at the top it is cut off at 17.
    const Case cases[] = {
        {3, 3, {"C0 == 3 ", "C0 >= 2  AND C0 <= 4 ", "C0 >= 1  AND C0 <= 5 "}},
        {0, 3, {"C0 == 0 ", "C0 >= 0  AND C0 <= 2 ", "C0 >= 0  AND C0 <= 4 "}},
        {17, 3, {"C0 == 17 ", "C0 >= 16  AND C0 <= 17 ", "C0 >= 15  AND C0 <= 17 "}},
        {9, 1, {"C0 == 9 "}},
    };
    // The watch keeps the requests of all cases, so these offsets mark where the current case
    // begins.
    std::size_t filtersBefore = 0;
    std::size_t roomsBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("grade " + std::to_string(c.grade) + " limit " + std::to_string(c.limit));
        Side& side = addSide(kUuidA);
        side.manager->connectPhotonSvr("janggi-test", "1.0.1", c.grade, c.limit);
        ASSERT_TRUE(eventually([&] { return side.hasReport("setmy"); }));
        EXPECT_EQ(side.reports(), (std::vector<std::string>{"conserver", "createroom", "setmy"}));
        // Each miss counts as one join, and the search stops widening when the count reaches the
        // limit: with limit 3, the third miss leads to the room.
        EXPECT_EQ(side.manager->randomJoinsMade(), c.limit);
        EXPECT_EQ(side.manager->localPlayerNumber(), 1);
        EXPECT_TRUE(side.manager->localIsMaster());
        EXPECT_EQ(side.masterFlag(), 1);

        const auto filters = watch.joinFilters();
        EXPECT_EQ(std::vector<std::string>(filters.begin() + static_cast<long>(filtersBefore),
                                           filters.end()),
                  c.filters);
        filtersBefore = filters.size();
        for (const auto& join : watch.joins()) {
            // The list still holds joins from earlier cases and the widened ones of this case.
            // Only the exact-grade join is inspected.
            if (join.sqlFilter != c.filters.front()) continue;
            EXPECT_EQ(join.maxPlayers, 2);
            EXPECT_EQ(join.matchmakingMode, 1);
            EXPECT_EQ(join.lobbyName, "vkjglobby");
            EXPECT_EQ(join.lobbyType, 2);
            EXPECT_EQ(join.expectedProperties.at("C0"), wire::PropertyValue(std::int64_t{c.grade}));
        }
        const auto rooms = watch.roomsCreated();
        ASSERT_EQ(rooms.size(), roomsBefore + 1);
        roomsBefore = rooms.size();
        const wire::CreateRoom& room = rooms.back();
        EXPECT_EQ(room.name, "");
        EXPECT_TRUE(room.isVisible);
        EXPECT_TRUE(room.isOpen);
        EXPECT_EQ(room.maxPlayers, 2);
        EXPECT_EQ(room.properties.at("C0"), wire::PropertyValue(std::int64_t{c.grade}));
        EXPECT_EQ(room.propsListedInLobby, (std::vector<std::string>{"C0"}));
        EXPECT_EQ(room.lobbyName, "vkjglobby");
        EXPECT_EQ(room.lobbyType, 2);
        EXPECT_EQ(room.emptyRoomTtlMs, 0);

        // Leave the room so that the next search cannot find it.
        side.manager->disconnectPhotonSvr();
        ASSERT_TRUE(eventually([&] { return side.hasReport("disconroom"); }));
    }
}

// Puts two sides into one room. The tests rely on the fixed roles that follow: a is player 1 and
// master, b is player 2.
class MeetingTest : public SessionTest {
  protected:
    // A (grade 3) waits in its own room; B (grade 4) finds it on the second,
    // widened random join.
    void meet() {
        a = &addSide(kUuidA);
        b = &addSide(kUuidB);
        // Limit 1 lets A make its room after a single miss. Waiting for "setmy" before B starts
        // ensures that the room exists when B searches, so the roles cannot swap.
        a->manager->connectPhotonSvr("janggi-test", "1.0.1", 3, 1);
        ASSERT_TRUE(eventually([&] { return a->hasReport("setmy"); }));
        b->manager->connectPhotonSvr("janggi-test", "1.0.1", 4, 3);
        // One message on each side means that both "sendmydata" texts have arrived. Later message
        // counts therefore start from one.
        ASSERT_TRUE(
            eventually([&] { return b->messages().size() == 1 && a->messages().size() == 1; }));
    }
    Side* a = nullptr;
    Side* b = nullptr;
};

TEST_F(MeetingTest, TwoSessionsMeetAndExchangeTheirIdentities) {
    meet();
    const std::string name = PhotonManager::userName();
    EXPECT_EQ(name.rfind("user", 0), 0u);
    // B's first filter, exactly grade 4, misses A's room of grade 3. One miss widens it to 3 to 5,
    // which fits.
    EXPECT_EQ(watch.joinFilters().back(), "C0 >= 3  AND C0 <= 5 ");
    // There is no "createroom" here because B joined a room that was already there.
    EXPECT_EQ(b->reports(), (std::vector<std::string>{"conserver", "setmy"}));
    EXPECT_EQ(a->manager->localPlayerNumber(), 1);
    EXPECT_EQ(b->manager->localPlayerNumber(), 2);
    EXPECT_EQ(a->masterFlag(), 1);
    EXPECT_EQ(b->masterFlag(), 0);
    EXPECT_FALSE(b->manager->localIsMaster());

    // Each side's "setmy" names itself; each side's "sendmydata" reached the other.
    Json::Value setmy(Json::objectValue);
    setmy["setdatacom"] = "setmy";
    setmy["realname"] = name;
    setmy["name"] = name;
    setmy["parid"] = kUuidB;
    Json::Value envelope(Json::objectValue);
    envelope["cmd"] = "onsetdata";
    envelope["ret_code"] = "0";
    envelope["rmsg"] = styled(setmy);
    EXPECT_NE(std::find(b->texts.begin(), b->texts.end(), styled(envelope)), b->texts.end());

    Json::Value fromB(Json::objectValue);
    fromB["cmd"] = "sendmydata";
    fromB["realname"] = name;
    // The name sent to the other side is the fixed word "opponent"; the real one travels in
    // "realname".
    fromB["name"] = "opponent";
    fromB["parid"] = kUuidB;
    EXPECT_EQ(a->messages(), (std::vector<std::string>{styled(fromB)}));
    EXPECT_EQ(a->texts.back(), onMessageEnvelope(styled(fromB)));
    Json::Value fromA = fromB;
    fromA["parid"] = kUuidA;
    EXPECT_EQ(b->messages(), (std::vector<std::string>{styled(fromA)}));
}

TEST_F(MeetingTest, PacketsAndTextsArriveAsTheirEnvelopesInOrder) {
    meet();
    // The four bytes "mbtd" mark a packet. They are taken off and the rest becomes hex, so 01 AB
    // arrives as "01ab".
    send(*b->manager, {'m', 'b', 't', 'd', 0x01, 0xAB});
    send(*b->manager, bytesOf("{\"cmd\":\"mg_gvup\"}"));
    // One byte short of the packet mark, so it must arrive unchanged as text.
    send(*b->manager, {'m', 'b', 't'});
    // Twelve bytes follow the mark: 200 is c8 and 3 is 03, which gives 000000c8, 00000003 and
    // ffffffff in the expected text.
    send(*b->manager, {'m', 'b', 't', 'd', 0, 0, 0, 200, 0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF});
    // Five is the identity message from the meeting plus the four sent above.
    ASSERT_TRUE(eventually([&] { return a->messages().size() == 5; }));

    Json::Value packet(Json::objectValue);
    packet["cmd"] = "mg_byte";
    packet["rmsg"] = "01ab";
    Json::Value move = packet;
    move["rmsg"] = "000000c800000003ffffffff";
    const std::vector<std::string> expected{
        onMessageEnvelope(styled(packet)),
        onMessageEnvelope("{\"cmd\":\"mg_gvup\"}"),
        onMessageEnvelope("mbt"),
        onMessageEnvelope(styled(move)),
    };
    EXPECT_EQ(std::vector<std::string>(a->texts.end() - 4, a->texts.end()), expected);

    // A negative length is dropped; the other way round works too.
    const std::uint8_t data[] = {'x'};
    // If this call did send its byte, "x" would reach B before "back" and the last two checks
    // would not both hold.
    a->manager->sendData(data, -1);
    send(*a->manager, bytesOf("back"));
    ASSERT_TRUE(eventually([&] { return b->messages().size() == 2; }));
    EXPECT_EQ(b->messages().back(), "back");
}

TEST_F(MeetingTest, TheOpponentLeavingEndsTheOtherSession) {
    meet();
    a->manager->disconnectPhotonSvr();
    // endSession changes the state in the calling thread, before it asks to leave the room, so
    // this needs no waiting.
    EXPECT_EQ(a->manager->getState(), 6);
    ASSERT_TRUE(eventually([&] { return a->hasReport("disconroom"); }));
    ASSERT_TRUE(eventually([&] { return b->hasReport("disconroom"); }));
    const auto reports = b->reports();
    // Only the tail is compared, since B's list also holds the reports from its connection and
    // meeting.
    EXPECT_EQ(std::vector<std::string>(reports.end() - 2, reports.end()),
              (std::vector<std::string>{"oppout", "disconroom"}));
    // "oppout" is for the side that stays behind; A left by itself and gets only the end report.
    EXPECT_FALSE(a->hasReport("oppout"));
    EXPECT_EQ(a->manager->getState(), 7);
    EXPECT_EQ(b->manager->getState(), 7);
    // Nothing is sent once the session is over.
    send(*b->manager, bytesOf("late"));
    EXPECT_TRUE(PhotonManager::waitForServiceThreads(2s));
    // Checked after both threads have ended, when nothing more can arrive: A still has only the
    // identity message, so "late" was dropped.
    EXPECT_EQ(a->messages().size(), 1u);
}

TEST_F(MeetingTest, TheServiceGoingAwayEndsBothSessions) {
    meet();
    // Neither side asked to leave here, so both ends come from the lost connection and not through
    // endSession.
    server->stop();
    ASSERT_TRUE(
        eventually([&] { return a->hasReport("disconroom") && b->hasReport("disconroom"); }));
    EXPECT_TRUE(PhotonManager::waitForServiceThreads(2s));
    EXPECT_EQ(a->manager->getState(), 7);
    EXPECT_EQ(b->manager->threadRunning(), 0);
}

TEST_F(SessionTest, TwoSearchesStartedTogetherMeetInOneRoom) {
    // Both random joins find nothing; the last request of each joins the
    // room the other made meanwhile, or makes the one the other joins.
    Side& a = addSide(kUuidA);
    Side& b = addSide(kUuidB);
    a.manager->connectPhotonSvr("janggi-test", "1.0.1", 2, 1);
    b.manager->connectPhotonSvr("janggi-test", "1.0.1", 2, 1);
    EXPECT_TRUE(eventually([&] { return a.messages().size() == 1 && b.messages().size() == 1; }));
    // A single room shows that the closing join-or-create request paired the two, where separate
    // creations would have left each side waiting alone.
    EXPECT_EQ(watch.roomsCreated().size(), 1u);
    // Which side makes the room depends on timing, so the test only asks that exactly one of them
    // is master.
    EXPECT_NE(a.manager->localIsMaster(), b.manager->localIsMaster());
}

TEST_F(SessionTest, ASecondStartWhileConnectingOrSearchingDoesNothing) {
    Side& side = addSide(kUuidA);
    side.manager->connectPhotonSvr("janggi-test", "1.0.1", 5, 2);
    EXPECT_EQ(side.manager->getState(), 1);
    // Grade 12 differs from the running session's 5, so a start that wrongly took effect would
    // show up as a "C0 == 12 " filter below.
    side.manager->connectPhotonSvr("janggi-test", "1.0.1", 12, 1);
    // Leaving before the connection completes has no effect either.
    side.manager->disconnectPhotonSvr();
    EXPECT_EQ(side.manager->getState(), 1);
    ASSERT_TRUE(eventually([&] { return side.hasReport("setmy"); }));
    side.manager->connectPhotonSvr("janggi-test", "1.0.1", 12, 1);
    // Limit 2 gives two filters, 5 and then 4 to 6. The start at grade 12 during the finished
    // search must add none.
    EXPECT_TRUE(eventually([&] { return watch.joinFilters().size() >= 2; }));
    EXPECT_EQ(watch.joinFilters(), (std::vector<std::string>{"C0 == 5 ", "C0 >= 4  AND C0 <= 6 "}));
    EXPECT_EQ(server->stats().players, 1u) << "one connection only";
    EXPECT_EQ(watch.roomsCreated().size(), 1u);
    EXPECT_EQ(side.reports(), (std::vector<std::string>{"conserver", "createroom", "setmy"}));
}

TEST_F(SessionTest, ANewSessionRightAfterTheLastOneEndedIsItsOwn) {
    Side& side = addSide(kUuidA);
    // The rounds repeat the handover, because how far the old thread has got when the new session
    // starts varies from run to run.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Reports of the previous round would satisfy the wait for "setmy" at once.
        side.texts.clear();
        side.manager->connectPhotonSvr("janggi-test", "1.0.1", round, 1);
        ASSERT_TRUE(eventually([&] { return side.hasReport("setmy"); }));
        side.manager->disconnectPhotonSvr();
        // Waits for the state and not for the thread, which is the earliest moment at which a new
        // start is accepted.
        ASSERT_TRUE(eventually([&] { return side.manager->getState() == 7; }));
        // The old thread may still be winding down: the new session starts
        // at once and must keep its own client.
        side.manager->connectPhotonSvr("janggi-test", "1.0.1", round + 10, 1);
        EXPECT_EQ(side.manager->getState(), 1);
        EXPECT_EQ(side.manager->threadRunning(), 1);
        // hasReport would still find the first session's "setmy". The last report is "disconroom"
        // until the new session adds its own, so the last one is what counts.
        ASSERT_TRUE(eventually([&] { return side.reports().back() == "setmy"; }));
        // The first session used grade 0 to 2 and this one 10 to 12, so the grade of the newest
        // room proves which session made it.
        EXPECT_EQ(watch.roomsCreated().back().properties.at("C0"),
                  wire::PropertyValue(std::int64_t{round + 10}));
        // The old thread has gone and the new one is still there, so the old one's cleanup did not
        // touch the new session.
        EXPECT_TRUE(eventually([] { return PhotonManager::liveServiceThreads() == 1; }));
        // The state stays at 3 after the search succeeds; being in a room has no state of its own.
        EXPECT_EQ(side.manager->getState(), 3);
        side.manager->disconnectPhotonSvr();
        ASSERT_TRUE(eventually([&] { return side.manager->getState() == 7; }));
        ASSERT_TRUE(PhotonManager::waitForServiceThreads(2s));
    }
}

TEST_F(SessionTest, AServiceThatCannotBeReachedEndsTheSession) {
    // One is a well-formed address with no service expected behind it, the other is no address at
    // all. Both must end in the same way.
    const char* addresses[] = {"ws://127.0.0.1:1", "not an address"};
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        Side& side = addSide(kUuidA);
        side.manager->setServerAddress(address);
        side.manager->connectPhotonSvr("janggi-test", "1.0.1", 3, 3);
        ASSERT_TRUE(eventually([&] { return side.hasReport("disconroom"); }));
        // Exactly one report: without "conserver" the game knows that the connection never stood,
        // and a second "disconroom" could be taken for a later session's.
        EXPECT_EQ(side.reports(), (std::vector<std::string>{"disconroom"}));
        EXPECT_TRUE(PhotonManager::waitForServiceThreads(2s));
        EXPECT_EQ(side.manager->getState(), 7);
    }
}

TEST_F(SessionTest, ClosingTheSharedManagerStopsItsSession) {
    // The post hook refers to this local queue, so the service thread has to end before the test
    // returns. The wait after closeInstance sees to that.
    host::GameMessageQueue queue;
    SessionHooks hooks;
    hooks.installationUuid = [] { return std::string(kUuidA); };
    hooks.post = [&queue](std::string text) { queue.append(std::move(text)); };
    PhotonManager* manager = PhotonManager::getInstance();
    manager->setHooks(hooks);
    manager->setServerAddress(address);
    manager->connectPhotonSvr("janggi-test", "1.0.1", 4, 1);
    // The room must exist first, so that closing hits a session that is fully under way.
    ASSERT_TRUE(eventually([&] { return server->stats().rooms == 1; }));
    PhotonManager::closeInstance();
    EXPECT_TRUE(PhotonManager::waitForServiceThreads(1s));
    // Nobody called disconnectPhotonSvr. The service loses its player because the ending thread
    // releases the client.
    EXPECT_TRUE(eventually([&] { return server->stats().players == 0; }));
    EXPECT_NE(PhotonManager::getInstance(), nullptr) << "a fresh one on next use";
    // The line above created another instance, which would otherwise stay behind for the next
    // test.
    PhotonManager::closeInstance();
}

// Shut until opened, once; opening twice is the same as once.
class Gate {
  public:
    void open() {
        {
            const std::lock_guard lock(m_lock);
            m_open = true;
        }
        m_opened.notify_all();
    }
    void wait() {
        std::unique_lock lock(m_lock);
        m_opened.wait(lock, [this] { return m_open; });
    }

  private:
    std::mutex m_lock;
    std::condition_variable m_opened;
    bool m_open = false;
};

// The room service of this process, but the first connection to end is
// taken out of its room only once the gate opens, as by a service thread
// busy elsewhere: a player who left only by closing its connection is then
// still in the room when the service tells the others it is going away.
class HeldFirstDeparture final : public server::RoomService {
  public:
    HeldFirstDeparture(server::RoomRegistry& registry, Gate& gate)
        : m_rooms(registry), m_gate(gate) {}

    void attach(const std::shared_ptr<server::Peer>& peer, std::uint32_t requestId,
                const wire::Hello& hello) override {
        m_rooms.attach(peer, requestId, hello);
    }
    void detach(server::Peer& peer) override {
        if (!m_held.exchange(true)) m_gate.wait();
        m_rooms.detach(peer);
    }
    void selectRegion(server::Peer& peer, std::uint32_t requestId,
                      const wire::SelectRegion& request) override {
        m_rooms.selectRegion(peer, requestId, request);
    }
    void joinRandom(server::Peer& peer, std::uint32_t requestId,
                    const wire::JoinRandom& request) override {
        m_rooms.joinRandom(peer, requestId, request);
    }
    void createRoom(server::Peer& peer, std::uint32_t requestId,
                    const wire::CreateRoom& request) override {
        m_rooms.createRoom(peer, requestId, request);
    }
    void joinRandomOrCreate(server::Peer& peer, std::uint32_t requestId,
                            const wire::JoinRandomOrCreate& request) override {
        m_rooms.joinRandomOrCreate(peer, requestId, request);
    }
    void leaveRoom(server::Peer& peer, std::uint32_t requestId) override {
        m_rooms.leaveRoom(peer, requestId);
    }
    void raiseEvent(server::Peer& peer, std::uint32_t requestId,
                    const wire::RaiseEvent& request) override {
        m_rooms.raiseEvent(peer, requestId, request);
    }

  private:
    server::LocalRoomService m_rooms;
    Gate& m_gate;
    std::atomic<bool> m_held{false};
};

// A runs the room service in its own window and quits mid-match.
class HostQuitTest : public MeetingTest {
  protected:
    void configure(server::ServerConfig& config) override {
        // One thread may wait at the gate while the other tells B the
        // service is going away.
        config.threads = 2;
        config.roomService = [this](server::RoomRegistry& registry, const server::ServerConfig&) {
            return std::make_unique<HeldFirstDeparture>(registry, gate);
        };
    }
    void TearDown() override {
        gate.open();
        MeetingTest::TearDown();
    }
    Gate gate;
};

TEST_F(HostQuitTest, TheOpponentIsToldOfTheLeaveBeforeTheServiceGoes) {
    meet();
    ASSERT_FALSE(HasFatalFailure());
    a->manager->quit(true);
    // The service stops as A's window would stop it; A's connection ending
    // is taken only once B's session is over.
    std::thread opener([this] {
        eventually([this] { return b->manager->getState() == PhotonSession::kOver; });
        gate.open();
    });
    server->stop();
    opener.join();
    // Without the session's own leave B would hear only of the service going
    // away, as a lost connection.
    const auto reports = b->reports();
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(reports.end() - 2, reports.end()),
              (std::vector<std::string>{"oppout", "disconroom"}));
    EXPECT_EQ(a->manager->getState(), PhotonSession::kOver);
}

// A service with room for one room, held by a player of another grade: the
// search's join-or-create is refused with "try again" (32755) until the room
// is free.
class FullServiceTest : public SessionTest {
  protected:
    void configure(server::ServerConfig& config) override { config.rooms.maxRooms = 1; }
    Side& holdTheOneRoom() {
        Side& holder = addSide(kUuidB);
        holder.manager->connectPhotonSvr("janggi-test", "1.0.1", 9, 1);
        EXPECT_TRUE(eventually([&] { return holder.hasReport("setmy"); }));
        return holder;
    }
};

TEST_F(FullServiceTest, ATryAgainRefusalIsAskedAgainUntilARoomIsFree) {
    Side& holder = holdTheOneRoom();
    Side& a = addSide(kUuidA);
    a.manager->connectPhotonSvr("janggi-test", "1.0.1", 0, 1);
    // The holder's room, then A's refused tries.
    ASSERT_TRUE(eventually([&] { return watch.roomsCreated().size() >= 3; }));
    EXPECT_FALSE(a.hasReport("disconroom"));
    holder.manager->disconnectPhotonSvr();
    ASSERT_TRUE(eventually([&] { return a.hasReport("setmy"); }));
    EXPECT_EQ(a.reports(), (std::vector<std::string>{"conserver", "createroom", "setmy"}));
    EXPECT_EQ(a.manager->getState(), 3);
}

TEST_F(FullServiceTest, TryAgainRefusalsPastTheWindowEndTheSearch) {
    holdTheOneRoom();
    Side& a = addSide(kUuidA);
    // Asks after 250 and 500 ms fit in one second; the next (1 s) does not.
    a.manager->setTryAgainWindow(1000);
    a.manager->connectPhotonSvr("janggi-test", "1.0.1", 0, 1);
    ASSERT_TRUE(eventually([&] { return a.hasReport("disconroom"); }));
    EXPECT_EQ(a.reports(), (std::vector<std::string>{"conserver", "disconroom"}));
    EXPECT_EQ(watch.roomsCreated().size(), 1u + 3u);
}

TEST(PhotonManagerSingleton, IsCreatedOnFirstUseAndClosed) {
    PhotonManager* first = PhotonManager::getInstance();
    EXPECT_EQ(PhotonManager::getInstance(), first);
    EXPECT_EQ(first->getState(), 0);
    EXPECT_EQ(first->threadRunning(), 0);
    PhotonManager::closeInstance();
    // The second close finds no instance and returns at once.
    PhotonManager::closeInstance();
}

}  // namespace
}  // namespace janggi::online
