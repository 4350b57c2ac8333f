// The room service on loopback against raw WebSocket and HTTP clients that
// send what a well-behaved client never would.
#include "server/Server.h"

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <fstream>
#include <optional>
#include <random>

#include <unistd.h>

#include "messaging/wire/Frame.h"
#include "server/GradeRoom.h"
#include "server/RawTestClient.h"
#include "server/ServerOptions.h"

namespace janggi::server {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace code = wire::code;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;

// Each test calls start() itself, so it can shape the config first. The fixture outlives the test
// body, so clients declared there are destroyed before the server.
class ServerTest : public ::testing::Test {
  protected:
    // Overrides the port it is given with 0, which lets the system pick a free one; clients read
    // it back through server->port().
    void start(ServerConfig config = {}) {
        config.port = 0;
        server = std::make_unique<Server>(config);
        ASSERT_TRUE(server->start());
    }

    // Two clients in one room, to check they keep being served.
    void pair(RawClient& a, RawClient& b) {
        ASSERT_TRUE(a.hello("alice"));
        ASSERT_TRUE(b.hello("bob"));
        // The order matters: a waits for its own join before b searches, or b could look before
        // the room exists. The last read takes b's arrival off a's connection, so later reads do
        // not meet it.
        a.send(3, gradeRoom(3));
        ASSERT_TRUE(a.readUntil<wire::PlayerJoined>());
        b.send(3, wire::JoinRandom{{}, 2, 1, "vkjglobby", 2, "C0 = 3"});
        ASSERT_TRUE(b.readUntil<wire::PlayerJoined>());
        ASSERT_TRUE(a.readUntil<wire::PlayerJoined>());
    }

    // Sends one event and consumes one at the other end, so calls can be repeated in either
    // direction. Only the content's length, 8 bytes, is compared.
    static bool relays(RawClient& from, RawClient& to) {
        from.send(9, wire::RaiseEvent{true, 0, 0, {'m', 'b', 't', 'd', 0, 0, 0, 200}});
        const auto ev = to.readUntil<wire::Event>();
        return ev && ev->content.size() == 8;
    }

    std::unique_ptr<Server> server;
};

// All cases share one connection, so each also shows that the refusal before it left the session
// open.
TEST_F(ServerTest, MalformedFramesAreAnsweredWithCodedErrors) {
    start();
    RawClient c(server->port());
    ASSERT_TRUE(c.ok());
    struct Case {
        std::vector<std::uint8_t> bytes;
        bool binary;
        std::int32_t code;
    };
    // A frame starts with a version byte, a type byte and a four-byte request id, 0, 0, 0, 5 here.
    // The second row stops before the id, and the third has a body that does not decode. The text
    // frame is refused for not being binary before its 'h' could be read as a version. The last
    // row is a well-formed frame whose hello body names version 2.
    const Case cases[] = {
        {{0xde, 0xad}, true, code::kUnsupportedVersion},
        {{wire::kProtocolVersion, 3}, true, code::kMalformedFrame},
        {{wire::kProtocolVersion, 3, 0, 0, 0, 5, 0xff}, true, code::kMalformedFrame},
        {{9, 1, 0, 0, 0, 5}, true, code::kUnsupportedVersion},
        {{wire::kProtocolVersion, 250, 0, 0, 0, 5}, true, code::kMalformedFrame},
        {{'h', 'i'}, false, code::kMalformedFrame},
        // Server-to-client types are not requests.
        {wire::encodeFrame({5, wire::Welcome{}}), true, code::kMalformedFrame},
        // Room requests before hello.
        {wire::encodeFrame({5, wire::JoinRandom{}}), true, code::kNotConnected},
        {wire::encodeFrame({5, wire::Hello{2, "app", "1", "1", "x"}}), true,
         code::kUnsupportedVersion},
    };
    for (const auto& cs : cases) {
        c.sendBytes(cs.bytes, cs.binary);
        const auto err = c.readUntil<wire::Error>();
        ASSERT_TRUE(err.has_value());
        // Prints the version and type bytes to identify the case; every row needs at least two
        // bytes for this.
        EXPECT_EQ(err->code, cs.code) << int(cs.bytes[0]) << ' ' << int(cs.bytes[1]);
    }
    // The connection is still good for a proper session.
    EXPECT_TRUE(c.hello("alice"));
    // The session checks for an earlier hello before it looks at the version, so a repeat gets
    // kInvalidArgument and leaves the connection open.
    c.send(4, wire::Hello{wire::kProtocolVersion, "app", "1", "1", "x"});
    EXPECT_EQ(c.readUntil<wire::Error>()->code, code::kInvalidArgument);
}

TEST_F(ServerTest, AnEventOutsideARoomIsRefused) {
    start();
    RawClient c(server->port());
    ASSERT_TRUE(c.hello("mallory"));
    c.send(77, wire::RaiseEvent{true, 0, 0, {1, 2, 3}});
    // A plain read(), not readUntil(), so the very next frame has to be the refusal, carrying the
    // id 77 of the request it answers.
    const auto f = c.read();
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->requestId, 77u);
    ASSERT_TRUE(std::holds_alternative<wire::Error>(f->message));
    EXPECT_EQ(std::get<wire::Error>(f->message).code, code::kNotInRoom);
}

TEST_F(ServerTest, SqlInTheFilterIsRefusedAndTheRoomsStayIntact) {
    start();
    RawClient a(server->port()), b(server->port()), m(server->port());
    pair(a, b);
    ASSERT_TRUE(m.hello("mallory"));
    // Each filter holds a comparison on C0 with something foreign around it. The refusal arrives
    // as a RoomResult from the room service, not as a wire::Error from the session, so it does not
    // count towards maxRefusedMessages.
    for (const char* filter : {"C0 = 3; DROP TABLE rooms", "1=1 OR C0 = '3'", "C0 = 3 --"}) {
        m.send(5, wire::JoinRandom{{}, 2, 1, "vkjglobby", 2, filter});
        const auto r = m.readUntil<wire::RoomResult>();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->code, code::kInvalidFilter) << filter;
    }
    // JoinRandom never creates a room, so the count must still be the one that pair() made.
    EXPECT_EQ(server->stats().rooms, 1u);
    EXPECT_TRUE(relays(a, b));
}

TEST_F(ServerTest, AnOversizedFrameClosesOnlyThatConnection) {
    ServerConfig config;
    // The limit holds for a and b as well; their joins and 8-byte events have to fit in it.
    config.maxFrameBytes = 1024;
    start(config);
    RawClient a(server->port()), b(server->port()), m(server->port());
    pair(a, b);
    ASSERT_TRUE(m.hello("mallory"));
    wire::RaiseEvent big{true, 0, 0, std::vector<std::uint8_t>(4096, 0x41)};
    // 4096 content bytes exceed the 1024 allowed, so the WebSocket read itself fails. The session
    // ends without a wire::Error, which is why only the close is checked.
    m.send(5, big);
    EXPECT_TRUE(m.closedWithin(2000ms));
    EXPECT_TRUE(relays(a, b));
    EXPECT_TRUE(relays(b, a));
}

TEST_F(ServerTest, AFloodIsCutOffWhileOthersAreServed) {
    ServerConfig config;
    // With a burst of 20, about 20 messages pass at once and most of the 400 pings are refused.
    // The 101st refusal is the first above maxRefusedMessages and starts the close. The pair lives
    // under the same limits but sends only a few messages.
    config.messagesPerSecond = 20;
    config.messageBurst = 20;
    config.maxRefusedMessages = 100;
    start(config);
    RawClient a(server->port()), b(server->port()), m(server->port());
    pair(a, b);
    ASSERT_TRUE(m.hello("mallory"));
    for (int i = 0; i < 400; ++i) m.send(static_cast<std::uint32_t>(i), wire::Ping{i});
    // A rate notice per stretch of refusals, not one per message, then the
    // going-away notice.
    int rateErrors = 0;
    bool goingAway = false;
    while (auto f = m.read(2000ms)) {
        if (const auto* e = std::get_if<wire::Error>(&f->message)) {
            rateErrors += e->code == code::kRateLimited;
        }
        goingAway = goingAway || std::holds_alternative<wire::GoingAway>(f->message);
    }
    // (a slow machine refills a token or two while the flood is sent)
    EXPECT_GE(rateErrors, 1);
    // A ping let through by a refilled token ends the stretch of refusals, so the next refusal
    // brings another notice. At 20 a second that is about one token every 50 ms, hence a bound and
    // not exactly 1.
    EXPECT_LT(rateErrors, 10);
    EXPECT_TRUE(goingAway);
    EXPECT_TRUE(m.closedWithin(2000ms));
    EXPECT_TRUE(relays(a, b));
}

// Seeded random mutations of valid requests, sent to a live service: it
// answers or refuses each, and the players next door keep playing.
TEST_F(ServerTest, MutatedFramesNeverDisturbTheOthers) {
    ServerConfig config;
    // Rate and refusal limits far above the 2000 frames sent, so that no frame is turned away
    // before it is decoded and the connection is not closed for its refusals.
    config.messagesPerSecond = 1e6;
    config.messageBurst = 1e6;
    config.maxRefusedMessages = 1000000;
    // This client reads its answers only at the end; it is not to be dropped
    // as a slow reader here.
    config.maxQueuedFrames = 100000;
    start(config);
    RawClient a(server->port()), b(server->port()), m(server->port());
    pair(a, b);
    // m has not said hello, so room requests meet the not-connected refusal until some mutated
    // Hello is still valid; from then on they can reach the room service.
    const std::vector<wire::Frame> seeds = {
        {1, wire::Hello{wire::kProtocolVersion, "app", "1.0.1", "1", "fuzz"}},
        {2, wire::SelectRegion{"kr"}},
        {3,
         wire::JoinRandom{
             {{"C0", std::int64_t{3}}}, 2, 1, "vkjglobby", 2, "C0 >= 2  AND C0 <= 4 "}},
        {4, gradeRoom(3)},
        {5, wire::LeaveRoom{}},
        {6, wire::RaiseEvent{true, 0, 0, {'m', 'b', 't', 'd', 0, 0, 0, 100}}},
        {7, wire::Ping{1}},
    };
    // The standard fixes the output of mt19937 for a given seed, and plain % is used on it, so the
    // same frames are sent on every run.
    std::mt19937 rng(99);
    for (int i = 0; i < 2000; ++i) {
        auto bytes = wire::encodeFrame(seeds[rng() % seeds.size()]);
        const int edits = 1 + static_cast<int>(rng() % 3);
        // Erasing can shorten the frame, and an empty one would make the % below divide by zero.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const auto at = rng() % bytes.size();
            switch (rng() % 3) {
                case 0:
                    bytes[at] = static_cast<std::uint8_t>(rng());
                    break;
                case 1:
                    bytes.erase(bytes.begin() + static_cast<long>(at));
                    break;
                default:
                    bytes.insert(bytes.begin() + static_cast<long>(at),
                                 static_cast<std::uint8_t>(rng()));
                    break;
            }
        }
        m.sendBytes(bytes);
    }
    EXPECT_TRUE(relays(a, b));
    EXPECT_TRUE(relays(b, a));
    // The fuzzing connection itself is still served too.
    m.send(99, wire::Ping{42});
    bool answered = false;
    // Skips the backlog of answers to the mutated frames. The id 99 is needed because a mutated
    // Ping may have earned a Pong of its own.
    while (auto f = m.read(2000ms)) {
        if (const auto* p = std::get_if<wire::Pong>(&f->message); p && f->requestId == 99) {
            answered = p->clientTime == 42;
            break;
        }
    }
    EXPECT_TRUE(answered);
}

TEST_F(ServerTest, SilentConnectionsAreClosed) {
    ServerConfig config;
    // The session reuses this time-out as its wait for a hello after the upgrade. The client
    // completes the upgrade and then says nothing, so the timer fires after 200 ms.
    config.handshakeTimeout = 200ms;
    start(config);
    RawClient quiet(server->port());
    ASSERT_TRUE(quiet.ok());
    const auto notice = quiet.readUntil<wire::GoingAway>(2000ms);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->code, code::kNotConnected);
    EXPECT_TRUE(quiet.closedWithin(2000ms));
}

TEST_F(ServerTest, TheConnectionLimitHolds) {
    ServerConfig config;
    config.maxConnections = 2;
    start(config);
    RawClient a(server->port()), b(server->port());
    // Both clients must be connected before c is made, so that the two slots are taken when it
    // arrives.
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    RawClient c(server->port());
    EXPECT_FALSE(c.ok());
    EXPECT_TRUE(a.hello("alice"));
}

TEST_F(ServerTest, APortInUseIsReported) {
    start();
    ServerConfig config;
    config.port = server->port();
    // Built directly, because the fixture's start() would replace the port with 0.
    Server second(config);
    EXPECT_FALSE(second.start());
    EXPECT_FALSE(second.running());
}

// A blocking GET on a connection of its own. The target goes out exactly as given, so dot segments
// reach the server unresolved. Connect and write errors throw, while a read error stays in ec and
// the result is whatever was parsed.
std::pair<unsigned, std::string> httpGet(std::uint16_t port, const std::string& target) {
    net::io_context ioc;
    beast::tcp_stream stream(ioc);
    tcp::resolver resolver(ioc);
    stream.connect(resolver.resolve("127.0.0.1", std::to_string(port)));
    http::request<http::empty_body> req{http::verb::get, target, 11};
    req.set(http::field::host, "127.0.0.1");
    http::write(stream, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    beast::error_code ec;
    http::read(stream, buffer, res, ec);
    return {res.result_int(), res.body()};
}

TEST_F(ServerTest, ServesTheVersionDocument) {
    // The process id keeps test processes running side by side from sharing the file. The inner
    // scope closes the stream, so the text is on disk before the server starts.
    const std::string path =
        ::testing::TempDir() + "janggi-version-" + std::to_string(::getpid()) + ".json";
    {
        std::ofstream out(path);
        out << R"({"APPS":{"com.velkor.hexaplay":12}})";
    }
    ServerConfig config;
    config.versionFile = path;
    start(config);
    const auto [status, body] = httpGet(server->port(), "/versioncheck/version.json");
    EXPECT_EQ(status, 200u);
    EXPECT_EQ(body, R"({"APPS":{"com.velkor.hexaplay":12}})");
    EXPECT_EQ(httpGet(server->port(), "/versioncheck/../../etc/passwd").first, 404u);
    EXPECT_EQ(httpGet(server->port(), "/").first, 404u);
    // The 404 after the removal shows that the file is looked up on request, not kept from
    // start-up.
    std::remove(path.c_str());
    EXPECT_EQ(httpGet(server->port(), "/versioncheck/version.json").first, 404u);
}

TEST_F(ServerTest, ServesAVersionDocumentHeldInMemory) {
    ServerConfig config;
    // No versionFile is set; the body must equal this string byte for byte.
    config.versionDocument = R"({"APPS":{"com.velkor.hexaplay":12}})";
    start(config);
    const auto [status, body] = httpGet(server->port(), "/versioncheck/version.json");
    EXPECT_EQ(status, 200u);
    EXPECT_EQ(body, config.versionDocument);
    EXPECT_EQ(httpGet(server->port(), "/").first, 404u);
}

TEST(ServerOptions, ParsesFlagsAndRefusesBadOnes) {
    ServerConfig config;
    bool help = false;
    std::string error;
    ASSERT_TRUE(parseServerOptions(
        {"--port", "0", "--regions", "kr,eu", "--rate", "10", "--idle-timeout-ms", "500",
         "--version-file", "v.json", "--connections-per-address", "4", "--rooms-per-address", "9"},
        &config, &help, &error))
        << error;
    EXPECT_EQ(config.port, 0);
    // No flag sets the address, so this is the default: loopback only.
    EXPECT_EQ(config.bindAddress, "127.0.0.1");
    EXPECT_EQ(config.regions, (std::vector<std::string>{"kr", "eu"}));
    EXPECT_EQ(config.messagesPerSecond, 10.0);
    EXPECT_EQ(config.idleTimeout, 500ms);
    EXPECT_EQ(config.versionFile, "v.json");
    EXPECT_EQ(config.maxConnectionsPerSource, 4u);
    EXPECT_EQ(config.rooms.maxRoomsPerSource, 9u);

    // In turn: a port above 65535, a missing value, a value that is no number, an unknown flag,
    // zero threads, a region list with no names, and a word that is no flag.
    const std::vector<std::vector<std::string>> refused = {
        {"--port", "70000"}, {"--port"},         {"--port", "x"}, {"--nonsense", "1"},
        {"--threads", "0"},  {"--regions", ","}, {"stray"},
    };
    for (const auto& args : refused) {
        ServerConfig c;
        EXPECT_FALSE(parseServerOptions(args, &c, &help, &error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
    // Asking for help is a success; the caller learns of it from the flag.
    EXPECT_TRUE(parseServerOptions({"--help"}, &config, &help, &error));
    EXPECT_TRUE(help);
}

}  // namespace
}  // namespace janggi::server
