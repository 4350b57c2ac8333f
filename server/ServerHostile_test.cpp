// The room service under hostile and heavy use, against raw clients on
// loopback: clients that never read, one address that tries to take every
// room or connection slot, ping floods, running out of file descriptors,
// texts that are not what the protocol says, a shutdown under traffic.
// [SECTION] Fixture
// [SECTION] Slow readers
// [SECTION] One address against everyone
// [SECTION] Texts
// [SECTION] Limits and shutdown
// [SECTION] File descriptors
#include <gtest/gtest.h>

#include <atomic>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/Log.h"
#include "server/GradeRoom.h"
#include "server/RawTestClient.h"
#include "server/RoomService.h"
#include "server/Server.h"

namespace janggi::server {
namespace {

namespace code = wire::code;
using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers keep freed memory on purpose; memory figures mean nothing.
constexpr bool kMeasuresMemory = false;
#else
constexpr bool kMeasuresMemory = true;
#endif

// ---- [SECTION] Fixture ----

class HostileTest : public ::testing::Test {
  protected:
    void start(ServerConfig config = {}) {
        config.port = 0;
        server = std::make_unique<Server>(config);
        ASSERT_TRUE(server->start());
    }

    // `a` makes a room only `b` will find; both see b join.
    static void pair(RawClient& a, RawClient& b, std::int64_t c0) {
        ASSERT_TRUE(a.hello("a" + std::to_string(c0)));
        ASSERT_TRUE(b.hello("b" + std::to_string(c0)));
        a.send(3, gradeRoom(c0));
        ASSERT_TRUE(a.readUntil<wire::PlayerJoined>());
        b.send(3, wire::JoinRandom{{}, 2, 1, "vkjglobby", 2, "C0 = " + std::to_string(c0)});
        ASSERT_TRUE(b.readUntil<wire::PlayerJoined>());
        ASSERT_TRUE(a.readUntil<wire::PlayerJoined>());
    }

    static bool relays(RawClient& from, RawClient& to) {
        from.send(9, wire::RaiseEvent{true, 0, 0, {'m', 'b', 't', 'd', 0, 0, 0, 200}});
        const auto ev = to.readUntil<wire::Event>();
        return ev && ev->content.size() == 8;
    }

    static ServerConfig unlimitedRate() {
        ServerConfig c;
        c.messagesPerSecond = 1e6;
        c.messageBurst = 1e6;
        c.maxRefusedMessages = 1000000;
        return c;
    }

    std::unique_ptr<Server> server;
};

// The HTTP status the service answers a WebSocket upgrade from `from` with
// (0: the connection closed without an answer).
unsigned upgradeStatus(std::uint16_t port, const char* from = "127.0.0.1") {
    namespace http = beast::http;
    net::io_context ioc;
    beast::tcp_stream stream(ioc);
    beast::error_code ec;
    stream.socket().open(tcp::v4(), ec);
    if (!ec) stream.socket().bind(tcp::endpoint(net::ip::make_address(from), 0), ec);
    if (!ec) stream.socket().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), ec);
    http::request<http::empty_body> req{http::verb::get, "/", 11};
    req.set(http::field::host, "127.0.0.1");
    req.set(http::field::upgrade, "websocket");
    req.set(http::field::connection, "upgrade");
    req.set(http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
    req.set(http::field::sec_websocket_version, "13");
    if (!ec) http::write(stream, req, ec);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    if (!ec) http::read(stream, buffer, res, ec);
    return ec ? 0 : res.result_int();
}

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// ---- [SECTION] Slow readers ----

// Eight clients stop reading while their partners send the largest events.
// What waits for them stays within their byte limit, they are dropped, their
// partners are told, and the memory goes back. (Before: ~64 MB held per
// non-reader, 5 MB -> 515 MB, 376 MB kept after they went.)
TEST_F(HostileTest, ClientsThatNeverReadAreDroppedAndTheirMemoryReturned) {
    const ServerConfig config = unlimitedRate();
    start(config);
    constexpr int kPairs = 8;
    std::vector<std::unique_ptr<RawClient>> senders, sleepers;
    for (int i = 0; i < kPairs; ++i) {
        senders.push_back(std::make_unique<RawClient>(server->port()));
        sleepers.push_back(std::make_unique<RawClient>(server->port()));
        pair(*senders.back(), *sleepers.back(), 100 + i);
    }
    const std::size_t before = residentBytes();
    std::size_t peakResident = before;
    std::size_t peakQueued = 0;
    const wire::RaiseEvent big{true, 0, 0, std::vector<std::uint8_t>(wire::kMaxEventBytes, 0x5a)};
    const auto bigFrame = wire::encodeFrame({0, big});
    // Bounded: the sleepers' socket buffers take a few MB each before the
    // server has to queue anything.
    int rounds = 0;
    for (; rounds < 400 && server->stats().players > static_cast<std::size_t>(kPairs); ++rounds) {
        for (auto& s : senders) s->sendBytes(bigFrame);
        peakQueued = std::max(peakQueued, server->queuedBytes());
        if (rounds % 8 == 0) peakResident = std::max(peakResident, residentBytes());
    }
    EXPECT_EQ(server->stats().players, static_cast<std::size_t>(kPairs)) << rounds << " rounds";
    for (auto& s : senders) EXPECT_TRUE(s->readUntil<wire::PlayerLeft>(3000ms));
    // Each may hold its byte limit plus the one frame over it.
    EXPECT_LE(peakQueued, kPairs * (config.maxQueuedBytes + bigFrame.size()));
    sleepers.clear();
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (server->queuedBytes() != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(server->queuedBytes(), 0u);
    if (kMeasuresMemory) {
        EXPECT_LT(peakResident - before, 64u << 20);
        // The upkeep (once a second) hands freed pages back.
        std::size_t after = residentBytes();
        for (int i = 0; i < 30 && after > before + (16u << 20); ++i) {
            std::this_thread::sleep_for(100ms);
            after = residentBytes();
        }
        EXPECT_LT(after, before + (16u << 20));
        std::printf("resident: %zu MB before, %zu MB peak, %zu MB after; %d rounds\n", before >> 20,
                    peakResident >> 20, after >> 20, rounds);
    }
}

// ---- [SECTION] One address against everyone ----

// Through many short connections one address creates rooms until refused;
// someone else can still create one. (Before: every create refused 32755.)
TEST_F(HostileTest, OneAddressCannotTakeEveryRoom) {
    ServerConfig config;
    config.rooms.maxRooms = 40;
    config.rooms.maxRoomsPerSource = 10;
    start(config);
    std::int32_t refused = code::kOk;
    for (int c = 0; c < 10 && refused == code::kOk; ++c) {
        RawClient filler(server->port(), "127.0.0.2");
        ASSERT_TRUE(filler.hello("filler"));
        for (int k = 0; k < 32 && refused == code::kOk; ++k) {
            filler.send(3, gradeRoom(1000 + c * 32 + k, 300000));
            const auto r = filler.readUntil<wire::RoomResult>();
            ASSERT_TRUE(r.has_value());
            refused = r->code;
            filler.send(4, wire::LeaveRoom{});
            (void)filler.readUntil<wire::LeaveResult>();
        }
    }
    EXPECT_EQ(refused, code::kTooManyRooms);
    EXPECT_LE(server->stats().rooms, 10u);
    RawClient fresh(server->port(), "127.0.0.3");
    ASSERT_TRUE(fresh.hello("fresh"));
    fresh.send(5, gradeRoom(7));
    const auto r = fresh.readUntil<wire::RoomResult>();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->code, code::kOk);
}

// Connections that never finish their handshake hold slots only up to the
// cap of their address. (Before: they held every slot for 10 s, and for as
// long as the address kept reopening them.)
TEST_F(HostileTest, HalfOpenHandshakesLeaveRoomForOthers) {
    ServerConfig config;
    config.maxConnections = 24;
    config.maxHandshakesPerSource = 8;
    start(config);
    net::io_context ioc;
    std::vector<std::unique_ptr<tcp::socket>> halfOpen;
    for (int i = 0; i < 30; ++i) {
        auto s = std::make_unique<tcp::socket>(ioc);
        beast::error_code ec;
        s->open(tcp::v4(), ec);
        s->bind(tcp::endpoint(net::ip::make_address("127.0.0.4"), 0), ec);
        s->connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), server->port()), ec);
        if (!ec) halfOpen.push_back(std::move(s));
    }
    ASSERT_EQ(halfOpen.size(), 30u);
    RawClient fresh(server->port(), "127.0.0.5");
    ASSERT_TRUE(fresh.ok()) << fresh.handshakeError().message();
    EXPECT_TRUE(fresh.hello("fresh"));
    // The address itself is told it is over its limit.
    EXPECT_EQ(upgradeStatus(server->port(), "127.0.0.4"), 503u);
}

// ---- [SECTION] Texts ----

// Names, ids and versions with control characters, and texts that are not
// UTF-8, are refused before they reach a lobby or another player. (Before:
// version "1.0\nL" with lobby "M" met version "1.0" with lobby "L\nM", and
// invalid UTF-8 was relayed raw.)
TEST_F(HostileTest, TextsOutsideTheProtocolAreRefused) {
    start();
    const std::string notUtf8 = "\xc0\xaf\xff";
    struct Case {
        const char* what;
        wire::Hello hello;
        std::int32_t code;
    };
    const Case hellos[] = {
        {"version carrying a lobby name",
         {1, "app", "1.0\nL", "1", "mallory"},
         code::kInvalidArgument},
        {"user id with a control", {1, "app", "1.0.1", "1\r\n", "mallory"}, code::kInvalidArgument},
        {"user name not UTF-8", {1, "app", "1.0.1", "1", notUtf8}, code::kMalformedFrame},
    };
    for (const auto& c : hellos) {
        RawClient m(server->port());
        m.send(1, c.hello);
        const auto err = m.readUntil<wire::Error>();
        ASSERT_TRUE(err.has_value()) << c.what;
        EXPECT_EQ(err->code, c.code) << c.what;
        EXPECT_FALSE(m.readUntil<wire::Welcome>(200ms)) << c.what;
    }
    RawClient a(server->port()), b(server->port());
    pair(a, b, 3);
    RawClient m(server->port());
    ASSERT_TRUE(m.hello("mallory"));
    auto named = gradeRoom(4);
    named.name = notUtf8;
    auto titled = gradeRoom(4);
    titled.properties["title"] = notUtf8;
    for (const auto& create : {named, titled}) {
        m.send(6, create);
        const auto err = m.readUntil<wire::Error>();
        ASSERT_TRUE(err.has_value());
        EXPECT_EQ(err->code, code::kMalformedFrame);
    }
    EXPECT_EQ(server->stats().rooms, 1u);
    EXPECT_TRUE(relays(a, b));
}

// ---- [SECTION] Limits and shutdown ----

// WebSocket pings count against the message rate like any frame. (Before:
// four ping-flooding connections held the server at 197 % CPU.)
TEST_F(HostileTest, APingFloodIsCutOff) {
    ServerConfig config;
    config.messagesPerSecond = 20;
    config.messageBurst = 20;
    config.maxRefusedMessages = 50;
    start(config);
    RawClient a(server->port()), b(server->port()), m(server->port());
    pair(a, b, 3);
    ASSERT_TRUE(m.hello("mallory"));
    for (int i = 0; i < 500; ++i) m.sendPing();
    EXPECT_TRUE(m.closedWithin(3000ms));
    EXPECT_TRUE(relays(a, b));
}

// A client over the connection limit gets an HTTP answer, not a bare close.
TEST_F(HostileTest, AClientOverTheLimitIsAnswered503) {
    ServerConfig config;
    config.maxConnections = 1;
    start(config);
    RawClient a(server->port());
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(upgradeStatus(server->port()), 503u);
    EXPECT_TRUE(a.hello("alice"));
}

// Many clients over the limit at once, each connecting before any has sent
// its request: every one still reads the 503, none a bare close.
TEST_F(HostileTest, EveryClientOfARushOverTheLimitIsAnswered503) {
    ServerConfig config;
    config.maxConnections = 1;
    start(config);
    RawClient a(server->port());
    ASSERT_TRUE(a.ok());
    constexpr int kRush = 80;
    std::vector<int> clients;
    for (int i = 0; i < kRush; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(server->port());
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        clients.push_back(fd);
    }
    int answered = 0;
    for (int fd : clients) {
        (void)::send(fd, "GET / HTTP/1.1\r\nHost: x\r\n\r\n", 27, MSG_NOSIGNAL);
        std::string reply;
        pollfd p{fd, POLLIN, 0};
        while (reply.size() < 12 && ::poll(&p, 1, 3000) == 1) {
            char chunk[256];
            const auto n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            reply.append(chunk, static_cast<std::size_t>(n));
        }
        answered += reply.rfind("HTTP/1.1 503", 0) == 0 ? 1 : 0;
        ::close(fd);
    }
    EXPECT_EQ(answered, kRush);
    EXPECT_TRUE(a.hello("alice"));
}

// Stopping under traffic: every client reads the going-away notice before
// the close, even when frames decided before the notice are still on their
// way to it. (Before: 2 of 4,000 clients saw the close first.)
TEST_F(HostileTest, EveryClientIsToldBeforeTheServiceCloses) {
    start(unlimitedRate());
    constexpr int kPairs = 24;
    std::vector<std::unique_ptr<RawClient>> as, bs;
    for (int i = 0; i < kPairs; ++i) {
        as.push_back(std::make_unique<RawClient>(server->port()));
        bs.push_back(std::make_unique<RawClient>(server->port()));
        pair(*as.back(), *bs.back(), 200 + i);
    }
    std::atomic<bool> stop{false};
    std::thread traffic([&] {
        const auto frame = wire::encodeFrame({0, wire::RaiseEvent{true, 0, 0, {1, 2, 3, 4}}});
        for (int round = 0; round < 2000 && !stop; ++round) {
            for (auto& a : as) a->sendBytes(frame);
        }
    });
    std::this_thread::sleep_for(20ms);
    server->stop();
    stop = true;
    traffic.join();
    int told = 0;
    for (auto* side : {&as, &bs}) {
        for (auto& c : *side) told += c->readUntil<wire::GoingAway>(2000ms).has_value();
    }
    EXPECT_EQ(told, 2 * kPairs);
}

// The notice of a shutdown can wait behind a frame decided before it that has
// not reached the connection yet; the close must wait too. A room service
// holds one event for B back until the shutdown has begun. (Before: the close
// was written while the notice still waited, and B never read it.)
class HoldingService final : public RoomService {
  public:
    explicit HoldingService(RoomRegistry& registry) : m_inner(registry) {}

    void attach(const std::shared_ptr<Peer>& peer, std::uint32_t id,
                const wire::Hello& hello) override {
        if (hello.userName == "b") {
            std::lock_guard lock(m_mutex);
            m_b = peer;
        }
        m_inner.attach(peer, id, hello);
    }
    void detach(Peer& peer) override { m_inner.detach(peer); }
    void selectRegion(Peer& peer, std::uint32_t id, const wire::SelectRegion& r) override {
        m_inner.selectRegion(peer, id, r);
    }
    void joinRandom(Peer& peer, std::uint32_t id, const wire::JoinRandom& r) override {
        m_inner.joinRandom(peer, id, r);
    }
    void createRoom(Peer& peer, std::uint32_t id, const wire::CreateRoom& r) override {
        m_inner.createRoom(peer, id, r);
    }
    void joinRandomOrCreate(Peer& peer, std::uint32_t id,
                            const wire::JoinRandomOrCreate& r) override {
        m_inner.joinRandomOrCreate(peer, id, r);
    }
    void leaveRoom(Peer& peer, std::uint32_t id) override { m_inner.leaveRoom(peer, id); }
    // The event is decided (its place in B's order taken) but not delivered.
    void raiseEvent(Peer&, std::uint32_t, const wire::RaiseEvent& r) override {
        std::lock_guard lock(m_mutex);
        m_heldSequence = m_b->takeSequence();
        m_held = std::make_shared<const std::vector<std::uint8_t>>(
            wire::encodeFrame({0, wire::Event{1, r.code, r.content}}));
        m_holding.notify_all();
    }

    bool waitForHeld() {
        std::unique_lock lock(m_mutex);
        return m_holding.wait_for(lock, 2s, [&] { return m_held != nullptr; });
    }
    void release() {
        std::lock_guard lock(m_mutex);
        m_b->deliver(m_heldSequence, std::move(m_held));
        m_b.reset();  // the session must not outlive the server
    }

  private:
    LocalRoomService m_inner;
    std::mutex m_mutex;
    std::condition_variable m_holding;
    std::shared_ptr<Peer> m_b;
    std::uint64_t m_heldSequence = 0;
    SharedBytes m_held;
};

TEST_F(HostileTest, TheGoingAwayNoticeIsWrittenBeforeTheClose) {
    HoldingService* holding = nullptr;
    ServerConfig config;
    config.roomService = [&](RoomRegistry& registry, const ServerConfig&) {
        auto s = std::make_unique<HoldingService>(registry);
        holding = s.get();
        return std::unique_ptr<RoomService>(std::move(s));
    };
    start(config);
    RawClient a(server->port()), b(server->port());
    ASSERT_TRUE(a.hello("a"));
    ASSERT_TRUE(b.hello("b"));
    a.send(3, gradeRoom(5));
    ASSERT_TRUE(a.readUntil<wire::PlayerJoined>());
    b.send(3, wire::JoinRandom{{}, 2, 1, "vkjglobby", 2, "C0 = 5"});
    ASSERT_TRUE(b.readUntil<wire::PlayerJoined>());
    a.send(9, wire::RaiseEvent{true, 7, 0, {1, 2, 3}});
    ASSERT_TRUE(holding->waitForHeld());
    std::thread stopping([&] { server->stop(); });
    std::this_thread::sleep_for(200ms);  // the notices are posted at once
    holding->release();
    // Read while the service still waits for its clients to close.
    const auto event = b.readUntil<wire::Event>(500ms);
    const bool told = b.readUntil<wire::GoingAway>(500ms).has_value();
    stopping.join();
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->code, 7);
    EXPECT_TRUE(told);
}

// ---- [SECTION] File descriptors ----

// Out of descriptors with clients waiting: the service pauses accepting and
// refuses the waiting clients one by one instead of spinning, and logs once
// per interval. (Before: 122 % CPU and ~415,000 log lines a second; a fresh
// client hung.)
TEST_F(HostileTest, RunningOutOfDescriptorsNeitherSpinsNorFloodsTheLog) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer runtime needs descriptors of its own for its checks.
    GTEST_SKIP() << "not under AddressSanitizer";
#endif
    start();
    std::mutex linesMutex;
    std::size_t lines = 0;
    log::setSink([&](log::Level, std::string_view tag, std::string_view) {
        std::lock_guard lock(linesMutex);
        lines += tag == "server";
    });
    // Clients keep arriving while the descriptors are gone: a few before the
    // measured second, the rest during it. Their sockets exist beforehand.
    constexpr int kEarly = 10;
    constexpr int kLate = 30;
    std::vector<int> clients;
    for (int i = 0; i < kEarly + kLate; ++i) clients.push_back(::socket(AF_INET, SOCK_STREAM, 0));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const auto open =
        static_cast<rlim_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator{}));
    rlimit tight = saved;
    tight.rlim_cur = open - 1;  // not one descriptor left (the count saw its own)
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server->port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto arrive = [&](int fd) {
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
        (void)::send(fd, "GET / HTTP/1.1\r\nHost: x\r\n\r\n", 27, MSG_NOSIGNAL);
    };
    for (int i = 0; i < kEarly; ++i) arrive(clients[static_cast<std::size_t>(i)]);
    const auto cpu = [] {
        rusage u{};
        ::getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    std::this_thread::sleep_for(100ms);
    const double cpuBefore = cpu();
    std::size_t linesBefore = 0;
    {
        std::lock_guard lock(linesMutex);
        linesBefore = lines;
    }
    for (int i = kEarly; i < kEarly + kLate; ++i) {
        arrive(clients[static_cast<std::size_t>(i)]);
        std::this_thread::sleep_for(1000ms / kLate);
    }
    const double cpuPerSecond = cpu() - cpuBefore;
    std::size_t linesPerSecond = 0;
    {
        std::lock_guard lock(linesMutex);
        linesPerSecond = lines - linesBefore;
    }
    // A waiting client hears that the service is busy.
    int answered = 0;
    for (int fd : clients) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, answered == 0 ? 2000 : 0) == 1) {
            char reply[64] = {};
            const auto n = ::recv(fd, reply, sizeof reply - 1, MSG_DONTWAIT);
            answered += n == 0 || std::string_view(reply).rfind("HTTP/1.1 503", 0) == 0;
        }
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    for (int fd : clients) ::close(fd);
    log::setSink({});
    std::printf("out of descriptors: %.3f s CPU and %zu log lines in one second\n", cpuPerSecond,
                linesPerSecond);
    EXPECT_LT(cpuPerSecond, 0.3);
    EXPECT_LE(linesPerSecond, 2u);
    EXPECT_GE(answered, 1);
    // Once descriptors are free again, clients are served.
    RawClient fresh(server->port());
    EXPECT_TRUE(fresh.hello("fresh"));
}

}  // namespace
}  // namespace janggi::server
