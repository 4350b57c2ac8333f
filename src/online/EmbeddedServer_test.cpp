// The room service inside the game: the first window serves, a later one finds
// the port taken and connects to the service already there.
#include "online/EmbeddedServer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

#include "online/SessionTestFixture.h"

namespace janggi::online {
namespace {

using namespace janggi::online::testing;

// Port 0 is asked for so that the test does not depend on a fixed port being free. The second
// start returns the first address instead of choosing a new port.
TEST(EmbeddedServer, ServesOnLoopbackAndSessionsMeetThere) {
    bool servesHere = false;
    const std::string address = EmbeddedServer::start(0, &servesHere);
    EXPECT_TRUE(servesHere);
    EXPECT_TRUE(EmbeddedServer::running());
    EXPECT_EQ(address.rfind("ws://127.0.0.1:", 0), 0u);
    EXPECT_EQ(EmbeddedServer::start(0), address) << "started once";

    {
        Side first(address, "uuid-1");
        Side second(address, "uuid-2");
        first.manager->connectPhotonSvr("ninefold-board", "1.0.1", 8, 1);
        // The second side connects only once the first has its report, which fixes the order in
        // which the two reach the service.
        ASSERT_TRUE(eventually([&] { return first.hasReport("setmy"); }));
        second.manager->connectPhotonSvr("ninefold-board", "1.0.1", 8, 1);
        EXPECT_TRUE(eventually([&] { return second.messages().size() == 1; }));
        first.manager->stopServiceThread();
        second.manager->stopServiceThread();
        EXPECT_TRUE(PhotonManager::waitForServiceThreads(2s));
    }
    {
        // A manager left at its default address uses the service running here.
        Side side(address, "uuid-3");
        // Replaces the address given to the constructor. While a service runs in this process,
        // start ignores the port it is asked for, so the plain setting leads to the port chosen
        // above rather than to kEmbeddedPort.
        side.manager->setServerAddress("embedded");
        side.manager->connectPhotonSvr("ninefold-board", "1.0.1", 8, 1);
        EXPECT_TRUE(eventually([&] { return side.hasReport("setmy"); }));
        side.manager->stopServiceThread();
        EXPECT_TRUE(PhotonManager::waitForServiceThreads(2s));
    }
    EmbeddedServer::stop();
    EXPECT_FALSE(EmbeddedServer::running());
    // Stopping again when nothing runs must be harmless.
    EmbeddedServer::stop();
}

// The other window is played by a Server object that EmbeddedServer does not hold, so running()
// stays false although the service lives in the same process.
TEST(EmbeddedServer, APortTakenByAnotherWindowIsUsedAsItIs) {
    server::ServerConfig config;
    config.port = 0;
    server::Server otherWindow(config);
    ASSERT_TRUE(otherWindow.start());

    // Starts out true, so the check below proves that start wrote false.
    bool servesHere = true;
    const std::string address = EmbeddedServer::start(otherWindow.port(), &servesHere);
    EXPECT_FALSE(servesHere);
    EXPECT_FALSE(EmbeddedServer::running());
    EXPECT_EQ(address, "ws://127.0.0.1:" + std::to_string(otherWindow.port()));
    {
        Side side(address, "uuid-1");
        side.manager->connectPhotonSvr("ninefold-board", "1.0.1", 1, 1);
        EXPECT_TRUE(eventually([&] { return side.hasReport("conserver"); }));
        // Counted at the other server, which shows that the session really went there.
        EXPECT_EQ(otherWindow.stats().players, 1u);
        side.manager->stopServiceThread();
        EXPECT_TRUE(PhotonManager::waitForServiceThreads(2s));
    }
    // The other window's service saw this one come and go.
    EXPECT_TRUE(eventually([&] { return otherWindow.stats().players == 0; }));
    otherWindow.stop();
}

// The same setting is resolved twice, and only the holder of the port changes in between: first
// the probe finds the other window's service, then the bind succeeds here.
TEST(EmbeddedServer, TheSurvivorOfTheWindowThatServedTakesThePortOver) {
    server::ServerConfig config;
    config.port = 0;
    // Held by pointer so that the server can be destroyed in the middle of the test, before the
    // setting is resolved again.
    auto otherWindow = std::make_unique<server::Server>(config);
    ASSERT_TRUE(otherWindow->start());
    const std::uint16_t port = otherWindow->port();
    const std::string setting = "embedded:" + std::to_string(port);

    EXPECT_EQ(resolveServerAddress(setting), "ws://127.0.0.1:" + std::to_string(port));
    EXPECT_FALSE(EmbeddedServer::running()) << "the other window serves";
    otherWindow->stop();
    otherWindow.reset();

    // The next search finds the port free and serves it here.
    EXPECT_EQ(resolveServerAddress(setting), "ws://127.0.0.1:" + std::to_string(port));
    EXPECT_TRUE(EmbeddedServer::running());
    {
        Side side("", "uuid-4");
        side.manager->setServerAddress(setting);
        side.manager->connectPhotonSvr("ninefold-board", "1.0.1", 2, 1);
        EXPECT_TRUE(eventually([&] { return side.hasReport("setmy"); }));
        side.manager->stopServiceThread();
        EXPECT_TRUE(PhotonManager::waitForServiceThreads(2s));
    }
    EmbeddedServer::stop();
}

// A program that is not a room service on a loopback port: it answers
// every connection with a line of its own (or keeps silent) and closes.
class ForeignProgram {
  public:
    // The thread starts only when both bind and listen succeeded. A failed object therefore has
    // nothing to join, and ok() tells the caller to try other ports.
    ForeignProgram(std::uint16_t port, bool silent) : m_silent(silent) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_ok = ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
               ::listen(m_fd, 8) == 0;
        // Reads the port back from the socket, so that port() reports what was really bound.
        socklen_t length = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &length);
        m_port = ntohs(addr.sin_port);
        if (m_ok) m_thread = std::thread([this] { serve(); });
    }
    // The shutdown wakes a thread blocked in accept, which then fails and ends serve. The join
    // comes last, because destroying a thread that is still joinable would terminate the program.
    ~ForeignProgram() {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        if (m_thread.joinable()) m_thread.join();
    }
    // A copy would close the same descriptor twice, and the thread keeps a pointer to this object.
    ForeignProgram(const ForeignProgram&) = delete;
    ForeignProgram& operator=(const ForeignProgram&) = delete;
    bool ok() const { return m_ok; }
    std::uint16_t port() const { return m_port; }

  private:
    void serve() {
        while (true) {
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) return;
            if (!m_silent) {
                // A well-formed HTTP answer on purpose: it passes the probe's check of the first
                // bytes and is turned down only by its server header.
                static constexpr char kLine[] = "HTTP/1.1 200 OK\r\nServer: other\r\n\r\nhello";
                (void)::send(c, kLine, sizeof kLine - 1, MSG_NOSIGNAL);
            }
            ::close(c);
        }
    }
    int m_fd = -1;
    bool m_ok = false;
    bool m_silent;
    std::uint16_t m_port = 0;
    std::thread m_thread;
};

// `count` foreign programs on consecutive loopback ports, the first free
// port after them included in the block when `freeAfter`.
std::vector<std::unique_ptr<ForeignProgram>> foreignBlock(int count, bool freeAfter) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        // The process id spreads test runs that go on side by side, and each attempt moves on by
        // 97. With id 1234 the first base is 20000 + 8638 = 28638 and the next 28735. Bases stay
        // below 60000, so adding a few ports cannot pass 65535.
        const auto base =
            static_cast<std::uint16_t>(20000 + (::getpid() * 7 + attempt * 97) % 40000);
        std::vector<std::unique_ptr<ForeignProgram>> block;
        for (int i = 0; i < count; ++i) {
            // Programs at even offsets answer with their own line, those at odd offsets close
            // without a word, so a block of two covers both kinds.
            block.push_back(std::make_unique<ForeignProgram>(base + i, i % 2 == 1));
            // The failed program stays at the back, where the check after the loop finds it and
            // gives up the block.
            if (!block.back()->ok()) break;
        }
        if (!block.back()->ok()) continue;
        if (freeAfter) {
            // Binds the port only to see that it is free; the probe's destructor releases it
            // before the block is returned.
            ForeignProgram probe(static_cast<std::uint16_t>(base + count), true);
            if (!probe.ok()) continue;
        }
        return block;
    }
    return {};
}

// The walk meets a program that answers wrongly at port and one that says nothing at port + 1, so
// the service has to end up at port + 2.
TEST(EmbeddedServer, APortHeldByAnotherProgramIsPassedOverForTheNext) {
    const auto foreign = foreignBlock(2, true);
    ASSERT_FALSE(foreign.empty());
    const std::uint16_t port = foreign.front()->port();
    EXPECT_FALSE(EmbeddedServer::answersAsRoomService(port));
    bool servesHere = false;
    const std::string address = EmbeddedServer::start(port, &servesHere);
    EXPECT_EQ(address, "ws://127.0.0.1:" + std::to_string(port + 2));
    EXPECT_TRUE(servesHere);
    EXPECT_TRUE(EmbeddedServer::answersAsRoomService(static_cast<std::uint16_t>(port + 2)));
    // A second window walks the same ports and finds this one's service.
    EmbeddedServer::stop();
    // This server now takes port + 2 as the other window, after the service run here has let go of
    // it.
    server::ServerConfig config;
    config.port = static_cast<std::uint16_t>(port + 2);
    server::Server otherWindow(config);
    ASSERT_TRUE(otherWindow.start());
    EXPECT_EQ(resolveServerAddress("embedded:" + std::to_string(port)),
              "ws://127.0.0.1:" + std::to_string(port + 2));
    EXPECT_FALSE(EmbeddedServer::running());
    otherWindow.stop();
}

// The block is as long as the walk, so no port is left to serve on. The first half checks the
// empty address from start, the second what a session reports when it is given such a setting.
TEST(EmbeddedServer, EveryPortHeldByOtherProgramsEndsTheSearchSayingSo) {
    const auto foreign = foreignBlock(EmbeddedServer::kPortsTried, false);
    ASSERT_FALSE(foreign.empty());
    const std::uint16_t port = foreign.front()->port();
    bool servesHere = true;
    EXPECT_EQ(EmbeddedServer::start(port, &servesHere), "");
    EXPECT_FALSE(servesHere);
    Side side("", "uuid-5");
    side.manager->setServerAddress("embedded:" + std::to_string(port));
    side.manager->connectPhotonSvr("ninefold-board", "1.0.1", 2, 1);
    side.drain();
    ASSERT_EQ(side.texts.size(), 1u);
    Json::Value envelope;
    ASSERT_TRUE(parseJsonText(side.texts.front(), &envelope));
    EXPECT_EQ(envelope["cmd"].asString(), "onerror");
    EXPECT_NE(envelope["rmsg"].asString().find("held by another program"), std::string::npos);
    // The failure must leave the manager in state 0, besides sending the one error text.
    EXPECT_EQ(side.manager->getState(), 0) << "no session started";
}

// An address without the embedded prefix never reaches start. The check on running() also relies
// on the earlier tests having stopped their service, as the instance is shared by the whole
// process.
TEST(EmbeddedServer, AConfiguredAddressIsUsedAsItIs) {
    EXPECT_EQ(resolveServerAddress("wss://rooms.example.org:443"), "wss://rooms.example.org:443");
    EXPECT_FALSE(EmbeddedServer::running());
}

}  // namespace
}  // namespace janggi::online
