/*
 * Checks the version gate at two levels. The parameterised cases feed bodies straight into
 * setJson, with no network, and compare the done and ok flags. The server tests start a real local
 * server on a free port, let the manager fetch from it and pump the HTTP client by hand, since
 * callbacks run only inside dispatchResponses. The HTTP client is a process-wide instance, so the
 * fixture destroys it after each test.
 */
#include "web/VersionCheckManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine2d/network/HttpClient.h"
#include "server/Server.h"

namespace {

struct DocumentCase {
    const char* name;
    const char* body;
    bool done;
    bool ok;
};

// Well-formed JSON, 40 arrays deep around a 1. If the parser accepted it, the root would be an
// array without "APPS", the minimum would stay 0 and the check would be done and ok; the expected
// "not done" therefore shows that the depth itself is refused.
const std::string kDeep = std::string(40, '[') + "1" + std::string(40, ']');

class VersionDocumentTest : public ::testing::TestWithParam<DocumentCase> {};

// Every case runs as build 12, so a minimum of 12 or lower passes and 13 fails. A refused body
// must leave both flags as connect_cdn reset them.
TEST_P(VersionDocumentTest, ReadsTheLowestPlayableBuild) {
    const DocumentCase& c = GetParam();
    VersionCheckManager check;
    // No server: the request is not sent, only the arguments are kept.
    check.connect_cdn("com.velkor.hexaplay", 12);
    check.setJson(c.body);
    EXPECT_EQ(check.isVersionCheckDone(), c.done);
    EXPECT_EQ(check.isVersionCheckOk(), c.ok);
    EXPECT_FALSE(check.isVersionCheckEnd());
}

INSTANTIATE_TEST_SUITE_P(
    Documents, VersionDocumentTest,
    ::testing::Values(
        DocumentCase{"EqualPasses", R"({"APPS":{"com.velkor.hexaplay":12}})", true, true},
        DocumentCase{"OlderMinimumPasses", R"({"APPS":{"com.velkor.hexaplay":3}})", true, true},
        DocumentCase{"NewerMinimumFails", R"({"APPS":{"com.velkor.hexaplay":13}})", true, false},
        DocumentCase{"NoAppsPasses", R"({"other":1})", true, true},
        DocumentCase{"OtherAppOnlyPasses", R"({"APPS":{"com.other":99}})", true, true},
        DocumentCase{"NonNumberMinimumCountsAsZero", R"({"APPS":{"com.velkor.hexaplay":"x"}})",
                     true, true},
        DocumentCase{"LargestInt64MinimumFails",
                     R"({"APPS":{"com.velkor.hexaplay":9223372036854775807}})", true, false},
        DocumentCase{"SmallestInt64MinimumPasses",
                     R"({"APPS":{"com.velkor.hexaplay":-9223372036854775808}})", true, true},
        DocumentCase{"LargestUInt64MinimumIsNotDone",
                     R"({"APPS":{"com.velkor.hexaplay":18446744073709551615}})", false, false},
        DocumentCase{"JustAboveInt64MinimumIsNotDone",
                     R"({"APPS":{"com.velkor.hexaplay":9223372036854775808}})", false, false},
        DocumentCase{"HugeRealMinimumIsNotDone", R"({"APPS":{"com.velkor.hexaplay":1.5e19}})",
                     false, false},
        DocumentCase{"NotJsonIsNotDone", "<html>busy</html>", false, false},
        DocumentCase{"TruncatedIsNotDone", R"({"APPS":{"com.velkor.hexaplay":)", false, false},
        DocumentCase{"DeepNestingIsNotDone", kDeep.c_str(), false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the HTTP client's callbacks until the check is done or a few seconds
// have passed.
void dispatchUntilIdle(VersionCheckManager& check) {
    auto& http = e2d::network::HttpClient::getInstance();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        http.dispatchResponses();
        // A failed response makes the manager send its next request from inside the callback, so
        // the pending count is read after dispatching: it reaches 0 only once no server is left to
        // ask.
        if (check.isVersionCheckDone() || http.pendingCount() == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    http.dispatchResponses();
}

class VersionServerTest : public ::testing::Test {
  protected:
    // Dropping the client here keeps a request left over from one test out of the next, and the
    // folder is removed because the tests of one process share its name.
    void TearDown() override {
        e2d::network::HttpClient::destroyInstance();
        std::filesystem::remove_all(dir_);
    }
    // Writes the document to disk before the server starts and returns the port the server really
    // got. Port 0 lets the system pick a free one, so parallel runs do not collide.
    std::uint16_t serve(const std::string& document) {
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "version.json") << document;
        janggi::server::ServerConfig config;
        config.port = 0;
        config.threads = 1;
        config.versionFile = (dir_ / "version.json").string();
        server_ = std::make_unique<janggi::server::Server>(config);
        EXPECT_TRUE(server_->start());
        return server_->port();
    }
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("version-" + std::to_string(::getpid()));
    std::unique_ptr<janggi::server::Server> server_;
};

// The address is given with a trailing slash to show that the document path is not joined with
// two. Build 12 against minimum 13 ends as done but not ok.
TEST_F(VersionServerTest, AnOutdatedBuildLearnsItFromTheRoomService) {
    const std::uint16_t port = serve(R"({"APPS":{"com.velkor.hexaplay":13}})");
    VersionCheckManager check;
    check.setServer("http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_EQ(check.documentUrl(),
              "http://127.0.0.1:" + std::to_string(port) + "/versioncheck/version.json");
    check.connect_cdn("com.velkor.hexaplay", 12);
    dispatchUntilIdle(check);
    EXPECT_TRUE(check.isVersionCheckDone());
    EXPECT_FALSE(check.isVersionCheckOk());
    server_->stop();
}

// Starting and stopping a server yields a port number that was just free, so the connection is
// refused quickly instead of waiting for a timeout.
TEST_F(VersionServerTest, NoServiceLeavesTheCheckNotDone) {
    const std::uint16_t port = serve("{}");
    server_->stop();  // the port is now closed
    VersionCheckManager check;
    check.setServer("http://127.0.0.1:" + std::to_string(port));
    check.connect_cdn("com.velkor.hexaplay", 12);
    dispatchUntilIdle(check);
    EXPECT_FALSE(check.isVersionCheckDone());
    EXPECT_FALSE(check.isVersionCheckOk());
}

TEST_F(VersionServerTest, OfSeveralServersTheFirstThatAnswersIsUsed) {
    const std::uint16_t port = serve(R"({"APPS":{"com.velkor.hexaplay":13}})");
    const std::string live = "http://127.0.0.1:" + std::to_string(port);
    // A closed port first, then a path without the document (404), then the live one.
    VersionCheckManager check;
    // The manager has to pass two kinds of failure, no connection and a status other than 200,
    // before the third entry answers. getServer then names that last entry without its slash.
    check.setServer("http://127.0.0.1:1/," + live + "/nothing," + live + "/");
    EXPECT_EQ(check.getServer(), "http://127.0.0.1:1");
    check.connect_cdn("com.velkor.hexaplay", 12);
    dispatchUntilIdle(check);
    EXPECT_TRUE(check.isVersionCheckDone());
    EXPECT_FALSE(check.isVersionCheckOk());
    EXPECT_EQ(check.getServer(), live);
    server_->stop();
}

TEST_F(VersionServerTest, AResponseAfterTheManagerClosedIsDropped) {
    const std::uint16_t port = serve(R"({"APPS":{}})");
    auto* check = VersionCheckManager::getInstance();
    check->setServer("http://127.0.0.1:" + std::to_string(port));
    check->connect_cdn("com.velkor.hexaplay", 12);
    // Closed before any dispatch, so the callback cannot have run yet. It runs in the loop below,
    // finds the nulled pointer and returns; check dangles from here on and must not be used.
    VersionCheckManager::closeInstance();
    auto& http = e2d::network::HttpClient::getInstance();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (http.pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        http.dispatchResponses();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(http.pendingCount(), 0u);
    server_->stop();
}

}  // namespace
