// Relay load on one room service: N two-player rooms on loopback. In every
// room the first player sends a move-sized event (28 bytes: "mbtd", a code
// and five integers, as a move packet is) once per interval, staggered over
// the rooms; the second answers each at once. Every event carries its send
// time, so the receiver measures the relay latency: from the sender handing
// the frame to its socket to the receiver decoding it, through the server.
//
// The matchmaking storm runs the same relay while the lobby holds thousands of
// other rooms (empty and open, none fitting the search) and dozens of clients
// each send random joins with a long lobby filter as fast as the message rate
// allows: relay must not wait for the searches.
//
// Reported counters: rooms, events/s, p50_us and p99_us; the storm adds
// lobby_rooms and searches/s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "base/Log.h"
#include "messaging/wire/Frame.h"
#include "server/GradeRoom.h"
#include "server/Server.h"

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
namespace wire = janggi::wire;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

std::vector<std::uint8_t> movePacket(std::int64_t sentNs) {
    std::vector<std::uint8_t> p(28, 0);
    std::memcpy(p.data(), "mbtd", 4);
    p[7] = 200;  // the move code, big-endian
    for (int i = 0; i < 8; ++i) p[8 + i] = static_cast<std::uint8_t>(sentNs >> (56 - 8 * i));
    return p;
}

std::int64_t sentTimeOf(const std::vector<std::uint8_t>& p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[8 + i];
    return static_cast<std::int64_t>(v);
}

struct Samples {
    std::mutex mutex;
    std::vector<std::int64_t> latencyNs;
    bool recording = false;
    void add(std::int64_t ns) {
        std::lock_guard lock(mutex);
        if (recording) latencyNs.push_back(ns);
    }
};

// One player's connection: set up synchronously, then an async read loop and
// a small write queue on its own strand.
class BenchPlayer : public std::enable_shared_from_this<BenchPlayer> {
  public:
    BenchPlayer(net::io_context& ioc, Samples& samples, bool answers)
        : m_ws(net::make_strand(ioc)), m_samples(samples), m_answers(answers) {}

    // `enter`: also create (or join) the room numbered `room`.
    bool setUp(std::uint16_t port, std::uint32_t room, bool creates, bool enter = true) {
        beast::error_code ec;
        tcp::resolver resolver(m_ws.get_executor());
        const auto results = resolver.resolve("127.0.0.1", std::to_string(port), ec);
        if (!ec) net::connect(beast::get_lowest_layer(m_ws).socket(), results, ec);
        if (ec) return false;
        beast::get_lowest_layer(m_ws).socket().set_option(tcp::no_delay(true), ec);
        m_ws.handshake("127.0.0.1", "/", ec);
        if (ec) return false;
        m_ws.binary(true);
        const std::string name = (creates ? "a" : "b") + std::to_string(room);
        if (!request({1, wire::Hello{wire::kProtocolVersion, "bench", "1.0.1", name, name}}) ||
            !request({2, wire::SelectRegion{"kr"}})) {
            return false;
        }
        if (!enter) return true;
        const std::string filter = "C0 = " + std::to_string(room);
        if (creates) {
            return request({3, janggi::server::gradeRoom(room)});
        }
        return request({3, wire::JoinRandom{{}, 2, 1, "vkjglobby", 2, filter}});
    }

    void run() { read(); }

    // Creates a room that stays in the lobby, empty, after its players left:
    // `joiner` enters it (so it counts as played in) and both leave.
    bool leaveRoomBehind(BenchPlayer& joiner, std::int64_t c0) {
        return request({10, janggi::server::gradeRoom(c0, 300000)}) &&
               joiner.request(
                   {11,
                    wire::JoinRandom{{}, 2, 0, "vkjglobby", 2, "C0 = " + std::to_string(c0)}}) &&
               joiner.request({12, wire::LeaveRoom{}}) && request({13, wire::LeaveRoom{}});
    }

    // Sends a random join with `filter` every `interval` until stopped; the
    // answers (no match) are read and dropped.
    void search(std::string filter, std::chrono::milliseconds interval,
                std::atomic<std::size_t>& sent, const std::atomic<bool>& stop) {
        if (!m_timer) m_timer = std::make_unique<net::steady_timer>(m_ws.get_executor());
        m_timer->expires_after(interval);
        m_timer->async_wait([self = shared_from_this(), filter = std::move(filter), interval, &sent,
                             &stop](beast::error_code ec) mutable {
            if (ec || stop) return;
            self->queueFrame(
                wire::encodeFrame({20, wire::JoinRandom{{}, 2, 0, "vkjglobby", 2, filter}}));
            ++sent;
            self->search(std::move(filter), interval, sent, stop);
        });
    }

    void sendMove() {
        net::post(m_ws.get_executor(), [self = shared_from_this()] { self->queueMove(); });
    }

    void stopTimer() {
        net::post(m_ws.get_executor(), [self = shared_from_this()] {
            if (self->m_timer) self->m_timer->cancel();
        });
    }

    void close() {
        net::post(m_ws.get_executor(), [self = shared_from_this()] {
            beast::error_code ignored;
            beast::get_lowest_layer(self->m_ws).socket().close(ignored);
        });
    }

  private:
    // Sends a request and reads until its answer (the request id echoed).
    bool request(const wire::Frame& f) {
        beast::error_code ec;
        m_ws.write(net::buffer(wire::encodeFrame(f)), ec);
        while (!ec) {
            beast::flat_buffer buffer;
            m_ws.read(buffer, ec);
            if (ec) break;
            const auto d = buffer.cdata();
            auto got =
                wire::decodeFrame(std::span(static_cast<const std::uint8_t*>(d.data()), d.size()));
            if (!got) return false;
            if (got->requestId != f.requestId) continue;
            if (const auto* r = std::get_if<wire::RoomResult>(&got->message)) return r->code == 0;
            return !std::holds_alternative<wire::Error>(got->message);
        }
        return false;
    }

    void queueMove() {
        queueFrame(wire::encodeFrame({0, wire::RaiseEvent{true, 0, 0, movePacket(nowNs())}}));
    }

    void queueFrame(std::vector<std::uint8_t> bytes) {
        m_queue.push_back(std::move(bytes));
        if (m_queue.size() == 1) write();
    }

    void write() {
        m_ws.async_write(net::buffer(m_queue.front()),
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) return;
                             self->m_queue.pop_front();
                             if (!self->m_queue.empty()) self->write();
                         });
    }

    void read() {
        m_ws.async_read(m_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            const auto d = self->m_buffer.cdata();
            auto got =
                wire::decodeFrame(std::span(static_cast<const std::uint8_t*>(d.data()), d.size()));
            self->m_buffer.consume(self->m_buffer.size());
            if (got) {
                if (const auto* ev = std::get_if<wire::Event>(&got->message)) {
                    if (ev->content.size() == 28) {
                        self->m_samples.add(nowNs() - sentTimeOf(ev->content));
                        if (self->m_answers) self->queueMove();
                    }
                }
            }
            self->read();
        });
    }

    websocket::stream<beast::tcp_stream> m_ws;
    beast::flat_buffer m_buffer;
    std::deque<std::vector<std::uint8_t>> m_queue;
    std::unique_ptr<net::steady_timer> m_timer;  // a searcher's
    Samples& m_samples;
    const bool m_answers;
};

std::int64_t percentile(std::vector<std::int64_t>& v, double q) {
    if (v.empty()) return 0;
    const auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// A 503-character filter that fits none of the rooms left behind (they list
// C0 only), so every search looks at the whole lobby.
std::string stormFilter() {
    std::string f = "C0 = -1";
    while (f.size() + 12 <= 503) f += " OR C1 = -1";
    while (f.size() < 503) f += ' ';
    return f;
}

// `rooms` relaying rooms, a move every `interval` in each; with `lobbyRooms`
// rooms left behind in their lobby and `searchers` clients searching it.
void relayUnderLoad(benchmark::State& state, std::uint32_t rooms,
                    std::chrono::milliseconds interval, std::uint32_t lobbyRooms,
                    std::uint32_t searchers) {
    janggi::log::setLevel(janggi::log::Level::Warn);
    const auto measured = std::chrono::seconds(3);

    janggi::server::ServerConfig config;
    config.port = 0;
    config.threads = 4;
    config.maxConnections = rooms * 2 + searchers + 16;
    // Every client of the benchmark comes from one loopback address.
    config.maxConnectionsPerSource = config.maxConnections;
    config.maxHandshakesPerSource = config.maxConnections;
    config.rooms.maxRooms = rooms + lobbyRooms + 16;
    config.rooms.maxRoomsPerSource = config.rooms.maxRooms;
    config.rooms.maxRoomsCreatedPerConnection = config.rooms.maxRooms;
    // The set-up sends far faster than a player; the searchers keep to the
    // default rate (50 a second) by themselves.
    config.messagesPerSecond = 1e6;
    config.messageBurst = 1e6;
    if (!state.counters.empty()) state.counters.clear();
    janggi::server::Server server(config);
    if (!server.start()) {
        state.SkipWithError("server did not start");
        return;
    }

    net::io_context ioc;
    Samples samples;
    std::vector<std::shared_ptr<BenchPlayer>> movers, answerers;
    for (std::uint32_t r = 0; r < rooms; ++r) {
        auto a = std::make_shared<BenchPlayer>(ioc, samples, false);
        auto b = std::make_shared<BenchPlayer>(ioc, samples, true);
        if (!a->setUp(server.port(), r, true) || !b->setUp(server.port(), r, false)) {
            state.SkipWithError("room set-up failed");
            return;
        }
        movers.push_back(a);
        answerers.push_back(b);
    }
    // The rooms left behind, made by a few pairs at once.
    std::atomic<bool> filled{true};
    {
        std::vector<std::thread> fillers;
        constexpr std::uint32_t kFillers = 4;
        for (std::uint32_t f = 0; f < kFillers; ++f) {
            fillers.emplace_back([&, f] {
                net::io_context own;
                auto c = std::make_shared<BenchPlayer>(own, samples, false);
                auto j = std::make_shared<BenchPlayer>(own, samples, false);
                if (!c->setUp(server.port(), 2000000 + f, true, false) ||
                    !j->setUp(server.port(), 3000000 + f, false, false)) {
                    filled = false;
                    return;
                }
                for (std::uint32_t i = f; i < lobbyRooms && filled; i += kFillers) {
                    if (!c->leaveRoomBehind(*j, 1000000 + i)) filled = false;
                }
            });
        }
        for (auto& t : fillers) t.join();
    }
    if (!filled) {
        state.SkipWithError("lobby set-up failed");
        return;
    }
    std::vector<std::shared_ptr<BenchPlayer>> seekers;
    for (std::uint32_t i = 0; i < searchers; ++i) {
        auto p = std::make_shared<BenchPlayer>(ioc, samples, false);
        if (!p->setUp(server.port(), 4000000 + i, false, false)) {
            state.SkipWithError("searcher set-up failed");
            return;
        }
        seekers.push_back(p);
    }

    for (auto& p : movers) p->run();
    for (auto& p : answerers) p->run();
    std::atomic<std::size_t> searches{0};
    std::atomic<bool> stopSearching{false};
    // Within the default rate of 50 messages a second.
    const auto searchInterval = std::chrono::milliseconds(25);
    for (auto& p : seekers) {
        p->run();
        p->search(stormFilter(), searchInterval, searches, stopSearching);
    }

    // Staggered per-room timers.
    std::mt19937 rng(1);
    std::vector<std::unique_ptr<net::steady_timer>> timers;
    std::atomic<bool> stopping{false};
    std::function<void(std::size_t, Clock::time_point)> tick = [&](std::size_t i,
                                                                   Clock::time_point at) {
        timers[i]->expires_at(at);
        timers[i]->async_wait([&, i, at](beast::error_code ec) {
            if (ec || stopping) return;
            movers[i]->sendMove();
            tick(i, at + interval);
        });
    };
    const auto start = Clock::now() + std::chrono::milliseconds(100);
    for (std::size_t i = 0; i < rooms; ++i) {
        timers.push_back(std::make_unique<net::steady_timer>(ioc));
        tick(i, start + std::chrono::microseconds(rng() %
                                                  static_cast<unsigned>(interval.count() * 1000)));
    }
    std::vector<std::thread> threads;
    auto guard = net::make_work_guard(ioc);
    for (int t = 0; t < 4; ++t) threads.emplace_back([&] { ioc.run(); });

    std::size_t searchesMeasured = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // warm-up
        {
            std::lock_guard lock(samples.mutex);
            samples.recording = true;
        }
        const std::size_t searchesBefore = searches.load();
        std::this_thread::sleep_for(measured);
        searchesMeasured = searches.load() - searchesBefore;
        {
            std::lock_guard lock(samples.mutex);
            samples.recording = false;
        }
    }
    stopping = true;
    stopSearching = true;
    net::post(ioc, [&] {
        for (auto& t : timers) t->cancel();
    });
    for (auto& p : movers) p->close();
    for (auto& p : answerers) p->close();
    for (auto& p : seekers) p->close();
    for (auto& p : seekers) p->stopTimer();
    guard.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ioc.stop();
    for (auto& t : threads) t.join();
    server.stop();

    auto& v = samples.latencyNs;
    const double events = static_cast<double>(v.size());
    state.counters["rooms"] = rooms;
    state.counters["events/s"] = events / static_cast<double>(measured.count());
    state.counters["p50_us"] = static_cast<double>(percentile(v, 0.50)) / 1000.0;
    state.counters["p99_us"] = static_cast<double>(percentile(v, 0.99)) / 1000.0;
    if (searchers > 0) {
        state.counters["lobby_rooms"] = lobbyRooms;
        state.counters["searches/s"] =
            static_cast<double>(searchesMeasured) / static_cast<double>(measured.count());
    }
}

// Args: rooms, milliseconds between the moves of one room.
void BM_RoomRelay(benchmark::State& state) {
    relayUnderLoad(state, static_cast<std::uint32_t>(state.range(0)),
                   std::chrono::milliseconds(state.range(1)), 0, 0);
}

// Args: relaying rooms, milliseconds between moves, rooms left in the lobby,
// searching clients.
void BM_MatchmakingStorm(benchmark::State& state) {
    relayUnderLoad(state, static_cast<std::uint32_t>(state.range(0)),
                   std::chrono::milliseconds(state.range(1)),
                   static_cast<std::uint32_t>(state.range(2)),
                   static_cast<std::uint32_t>(state.range(3)));
}

BENCHMARK(BM_RoomRelay)
    ->Args({100, 100})
    ->Args({1000, 100})
    ->Args({1000, 20})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_MatchmakingStorm)
    ->Args({100, 100, 9900, 40})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
