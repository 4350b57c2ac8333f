/*
 * Exercises resolve() over real loopback sockets, with two EmbeddedService objects in one process
 * standing in for two game windows.
 */
#include "EmbeddedService.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace janggi::server {
namespace {

// A port nothing listens on right now.
std::uint16_t freePort() {
    boost::asio::io_context ioc;
    // Port 0 lets the system pick an unused port; the acceptor closes on return, which frees that
    // port for the test to bind.
    boost::asio::ip::tcp::acceptor a(ioc, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return a.local_endpoint().port();
}

TEST(EmbeddedService, OtherSettingsPassThrough) {
    EmbeddedService service(EmbeddedService::loopbackConfig(freePort()));
    EXPECT_EQ(service.resolve("wss://rooms.example.org"), "wss://rooms.example.org");
    EXPECT_FALSE(service.hosting());
}

TEST(EmbeddedService, TheFirstWindowServesAndTheSecondJoinsIt) {
    const auto port = freePort();
    const std::string address = "ws://127.0.0.1:" + std::to_string(port);
    EmbeddedService first(EmbeddedService::loopbackConfig(port));
    EmbeddedService second(EmbeddedService::loopbackConfig(port));
    EXPECT_EQ(first.resolve("embedded"), address);
    EXPECT_TRUE(first.hosting());
    // Takes the early return for a process that is already hosting.
    EXPECT_EQ(first.resolve("embedded"), address) << "asking again changes nothing";
    EXPECT_EQ(second.resolve("embedded"), address);
    EXPECT_FALSE(second.hosting());

    // The serving window closes: the next session start serves in the other.
    first.stop();
    // stop() has released the port, so the second service's own start now succeeds where it failed
    // before.
    EXPECT_EQ(second.resolve("embedded"), address);
    EXPECT_TRUE(second.hosting());
}

}  // namespace
}  // namespace janggi::server
