// Relay load on one room service: N two-player rooms on loopback. In every
// room the first player sends a move-sized event (28 bytes: "mbtd", a code
// and five integers, as a move packet is) once per interval, staggered over
// the rooms; the second answers each at once. Every event carries its send
// time, so the receiver measures the relay latency: from the sender handing
// the frame to its socket to the receiver decoding it, through the server.
//
// Reported counters: rooms, events/s, p50_us and p99_us.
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

#include "messaging/wire/Frame.h"
#include "server/Server.h"
#include "util/Log.h"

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

    bool setUp(std::uint16_t port, std::uint32_t room, bool creates) {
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
        const std::string filter = "C0 = " + std::to_string(room);
        if (creates) {
            wire::CreateRoom c;
            c.maxPlayers = 2;
            c.properties = {{"C0", std::int64_t{room}}};
            c.propsListedInLobby = {"C0"};
            c.lobbyName = "vkjglobby";
            c.lobbyType = 2;
            return request({3, c});
        }
        return request({3, wire::JoinRandom{{}, 2, 1, "vkjglobby", 2, filter}});
    }

    void run() { read(); }

    void sendMove() {
        net::post(m_ws.get_executor(), [self = shared_from_this()] { self->queueMove(); });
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
        auto bytes = wire::encodeFrame({0, wire::RaiseEvent{true, 0, 0, movePacket(nowNs())}});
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
    Samples& m_samples;
    const bool m_answers;
};

std::int64_t percentile(std::vector<std::int64_t>& v, double q) {
    if (v.empty()) return 0;
    const auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// Args: rooms, milliseconds between the moves of one room.
void BM_RoomRelay(benchmark::State& state) {
    janggi::log::setLevel(janggi::log::Level::Warn);
    const auto rooms = static_cast<std::uint32_t>(state.range(0));
    const auto interval = std::chrono::milliseconds(state.range(1));
    const auto measured = std::chrono::seconds(3);

    janggi::server::ServerConfig config;
    config.port = 0;
    config.threads = 4;
    config.maxConnections = rooms * 2 + 16;
    config.rooms.maxRooms = rooms + 16;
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
    for (auto& p : movers) p->run();
    for (auto& p : answerers) p->run();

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

    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // warm-up
        {
            std::lock_guard lock(samples.mutex);
            samples.recording = true;
        }
        std::this_thread::sleep_for(measured);
        {
            std::lock_guard lock(samples.mutex);
            samples.recording = false;
        }
    }
    stopping = true;
    net::post(ioc, [&] {
        for (auto& t : timers) t->cancel();
    });
    for (auto& p : movers) p->close();
    for (auto& p : answerers) p->close();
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
}

BENCHMARK(BM_RoomRelay)
    ->Args({100, 100})
    ->Args({1000, 100})
    ->Args({1000, 20})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
