// The room service inside the game: the first window serves, a later one finds
// the port taken and connects to the service already there.
#include "online/EmbeddedServer.h"

#include <gtest/gtest.h>

#include "online/SessionTestFixture.h"

namespace janggi::online {
namespace {

using namespace janggi::online::testing;

// Port 0 avoids a clash with whatever else runs on the machine, so the test can check only the
// start of the address.
TEST(EmbeddedServer, ServesOnLoopbackAndSessionsMeetThere) {
    bool servesHere = false;
    const std::string address = EmbeddedServer::start(0, &servesHere);
    EXPECT_TRUE(servesHere);
    EXPECT_TRUE(EmbeddedServer::running());
    EXPECT_EQ(address.rfind("ws://127.0.0.1:", 0), 0u);
    // The second start finds the service running and returns its address without looking at the
    // port argument.
    EXPECT_EQ(EmbeddedServer::start(0), address) << "started once";

    {
        Side first(address, "uuid-1");
        Side second(address, "uuid-2");
        first.manager->connectPhotonSvr("ninefold-board", "1.0.1", 8, 1);
        // The second side connects only after the first has its "setmy" report, which fixes the
        // order of the two searches.
        ASSERT_TRUE(eventually([&] { return first.hasReport("setmy"); }));
        second.manager->connectPhotonSvr("ninefold-board", "1.0.1", 8, 1);
        EXPECT_TRUE(eventually([&] { return second.messages().size() == 1; }));
        first.manager->stopServiceThread();
        second.manager->stopServiceThread();
        // Service threads are waited for before the sides go out of scope and before the service
        // itself is stopped.
        EXPECT_TRUE(PhotonManager::waitForServiceThreads(2s));
    }
    {
        // A manager left at its default address uses the service running here.
        Side side(address, "uuid-3");
        side.manager->setServerAddress("embedded");
        side.manager->connectPhotonSvr("ninefold-board", "1.0.1", 8, 1);
        EXPECT_TRUE(eventually([&] { return side.hasReport("setmy"); }));
        side.manager->stopServiceThread();
        EXPECT_TRUE(PhotonManager::waitForServiceThreads(2s));
    }
    EmbeddedServer::stop();
    EXPECT_FALSE(EmbeddedServer::running());
    // The first stop emptied the instance, so a repeated stop returns at once.
    EmbeddedServer::stop();
}

// A server object made directly in the test plays the other window: it holds the port without
// being the instance that EmbeddedServer tracks.
TEST(EmbeddedServer, APortTakenByAnotherWindowIsUsedAsItIs) {
    server::ServerConfig config;
    config.port = 0;
    server::Server otherWindow(config);
    ASSERT_TRUE(otherWindow.start());

    // Starts as true so that the false expected below can only come from start writing it.
    bool servesHere = true;
    const std::string address = EmbeddedServer::start(otherWindow.port(), &servesHere);
    EXPECT_FALSE(servesHere);
    EXPECT_FALSE(EmbeddedServer::running());
    EXPECT_EQ(address, "ws://127.0.0.1:" + std::to_string(otherWindow.port()));
    {
        Side side(address, "uuid-1");
        side.manager->connectPhotonSvr("ninefold-board", "1.0.1", 1, 1);
        EXPECT_TRUE(eventually([&] { return side.hasReport("conserver"); }));
        // The player count of the other server proves that the session went there and not to a
        // service of this process.
        EXPECT_EQ(otherWindow.stats().players, 1u);
        side.manager->stopServiceThread();
        EXPECT_TRUE(PhotonManager::waitForServiceThreads(2s));
    }
    // The other window's service saw this one come and go.
    EXPECT_TRUE(eventually([&] { return otherWindow.stats().players == 0; }));
    otherWindow.stop();
}

// The same setting is resolved twice, once while another server holds the port and once after it
// is gone; the address stays equal and only the serving side changes.
TEST(EmbeddedServer, TheSurvivorOfTheWindowThatServedTakesThePortOver) {
    server::ServerConfig config;
    config.port = 0;
    // Held by pointer so that the test can destroy the server halfway through.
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
        // The side starts with an empty address and gets the "embedded:PORT" setting afterwards,
        // so the manager has to work with the setting itself and not with a resolved address.
        Side side("", "uuid-4");
        side.manager->setServerAddress(setting);
        side.manager->connectPhotonSvr("ninefold-board", "1.0.1", 2, 1);
        EXPECT_TRUE(eventually([&] { return side.hasReport("setmy"); }));
        side.manager->stopServiceThread();
        EXPECT_TRUE(PhotonManager::waitForServiceThreads(2s));
    }
    // The instance outlives the test, and the next one expects that no service runs.
    EmbeddedServer::stop();
}

TEST(EmbeddedServer, AConfiguredAddressIsUsedAsItIs) {
    EXPECT_EQ(resolveServerAddress("wss://rooms.example.org:443"), "wss://rooms.example.org:443");
    // Passing a full address through must not start a service as a side effect.
    EXPECT_FALSE(EmbeddedServer::running());
}

}  // namespace
}  // namespace janggi::online
