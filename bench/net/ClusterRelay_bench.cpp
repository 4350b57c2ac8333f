// Relay load across a cluster: two room-service nodes sharing one private
// Redis, every two-player room split over the nodes (its creator on the
// first, its second player on the second), beside the same rooms on one
// single-process service in the same run.
//
// BM_Relay (rooms, ms between one room's moves, cluster 0/1): the first
// player of each room sends a move-sized event once per interval, staggered;
// the second answers each at once. Latency is from the sender's socket to the
// receiver's decoder. Counters: events/s, p50_us, p99_us.
// BM_Saturation (rooms, cluster 0/1): every room keeps four events in flight
// and answers as fast as it can; events/s is where the service saturates.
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
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "base/Log.h"
#include "messaging/wire/Frame.h"
#include "server/GradeRoom.h"
#include "server/Server.h"
#include "server/cluster/ClusterRooms.h"
#include "server/cluster/RedisProcess.h"

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
namespace wire = janggi::wire;
namespace server = janggi::server;

// Both ends of every measurement run in this process, so the difference of two of these
// steady-clock values is a true latency; a single value means nothing as a time of day.
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Bytes 8 to 15 carry the send time, highest byte first: i = 0 shifts by 56 and fills byte 8, i =
// 7 shifts by 0 and fills byte 15. sentTimeOf must mirror this layout, and read() recognises a
// move by the 28-byte size.
std::vector<std::uint8_t> movePacket(std::int64_t sentNs) {
    std::vector<std::uint8_t> p(28, 0);
    std::memcpy(p.data(), "mbtd", 4);
    for (int i = 0; i < 8; ++i) p[8 + i] = static_cast<std::uint8_t>(sentNs >> (56 - 8 * i));
    return p;
}

// Reads up to byte 15 without a size check, so the caller must check the length first, as read()
// does. The sum is built unsigned so that the shifts never touch a sign bit.
std::int64_t sentTimeOf(const std::vector<std::uint8_t>& p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[8 + i];
    return static_cast<std::int64_t>(v);
}

// Shared by all players, whose handlers run on four threads. The atomic flag lets events outside
// the measured window return without taking the lock; the mutex guards the vector.
struct Samples {
    std::mutex mutex;
    std::vector<std::int64_t> latencyNs;
    std::atomic<bool> recording{false};
    std::atomic<std::uint64_t> events{0};
    void add(std::int64_t ns) {
        if (!recording) return;
        events.fetch_add(1, std::memory_order_relaxed);
        std::lock_guard lock(mutex);
        latencyNs.push_back(ns);
    }
};

// One player: set up synchronously, then an async read loop and a write
// queue on its strand. An answerer echoes every move; in a flood the mover
// also sends its next move on every answer.
class BenchPlayer : public std::enable_shared_from_this<BenchPlayer> {
  public:
    // The strand serialises this player's handlers, so the queue and buffer need no lock although
    // several threads run the io_context. Samples is held by reference and must outlive the
    // player.
    BenchPlayer(net::io_context& ioc, Samples& samples, bool answers, bool flood)
        : m_ws(net::make_strand(ioc)), m_samples(samples), m_answers(answers), m_flood(flood) {}

    // Blocking, and meant to finish before run(): request() reads the same stream directly. The
    // creator's call must succeed before the joiner's, whose search can only find a room that
    // already exists.
    bool setUp(std::uint16_t port, std::uint32_t room, bool creates) {
        beast::error_code ec;
        tcp::resolver resolver(m_ws.get_executor());
        const auto results = resolver.resolve("127.0.0.1", std::to_string(port), ec);
        if (!ec) net::connect(beast::get_lowest_layer(m_ws).socket(), results, ec);
        if (ec) return false;
        // Without this, small frames could be held back to be merged with later ones, and that
        // delay would show up as relay latency.
        beast::get_lowest_layer(m_ws).socket().set_option(tcp::no_delay(true), ec);
        m_ws.handshake("127.0.0.1", "/", ec);
        if (ec) return false;
        m_ws.binary(true);
        const std::string name = (creates ? "a" : "b") + std::to_string(room);
        if (!request({1, wire::Hello{wire::kProtocolVersion, "bench", "1.0.1", name, name}}) ||
            !request({2, wire::SelectRegion{"kr"}})) {
            return false;
        }
        if (creates) {
            return request({3, janggi::server::gradeRoom(room)});
        }
        // Ties the pair together by number: for room 7 the creator passes 7 to gradeRoom and the
        // joiner searches for "C0 = 7".
        const std::string filter = "C0 = " + std::to_string(room);
        return request({3, wire::JoinRandom{{}, 2, 0, "vkjglobby", 2, filter}});
    }

    void run() { read(); }

    // Called from timer handlers and from the benchmark thread, so the work is posted to the
    // strand that owns the queue; self keeps the player alive until it runs.
    void sendMove() {
        net::post(m_ws.get_executor(), [self = shared_from_this()] { self->queueMove(); });
    }

    // Closes the TCP socket without a WebSocket closing handshake. Pending reads and writes then
    // complete with an error, their handlers return without starting another, and the player's
    // loops end.
    void close() {
        net::post(m_ws.get_executor(), [self = shared_from_this()] {
            beast::error_code ignored;
            beast::get_lowest_layer(self->m_ws).socket().close(ignored);
        });
    }

  private:
    // Sends one frame and reads until a frame with the same request id arrives; frames with other
    // ids are dropped. A transport error or an undecodable frame counts as failure.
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
            // A room answer succeeds only with code 0; for the other requests, anything but an
            // Error message is success.
            if (const auto* r = std::get_if<wire::RoomResult>(&got->message)) return r->code == 0;
            return !std::holds_alternative<wire::Error>(got->message);
        }
        return false;
    }

    // The time is stamped when the move is queued, so any wait behind earlier frames in m_queue is
    // part of the measured latency.
    void queueMove() {
        m_queue.push_back(
            wire::encodeFrame({0, wire::RaiseEvent{true, 0, 0, movePacket(nowNs())}}));
        // A size of 1 means the queue was empty and no write is running. Otherwise the running
        // write's handler sends this frame later, since a stream allows only one async_write at a
        // time.
        if (m_queue.size() == 1) write();
    }

    // The front frame stays queued until its write completes because the buffer points into it;
    // push_back on a deque leaves existing elements in place. After an error the front is never
    // popped, so no further write starts.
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
            // Done only after decoding, which reads these bytes. Without it the next message would
            // be appended behind this one.
            self->m_buffer.consume(self->m_buffer.size());
            if (got) {
                if (const auto* ev = std::get_if<wire::Event>(&got->message)) {
                    if (ev->content.size() == 28) {
                        self->m_samples.add(nowNs() - sentTimeOf(ev->content));
                        // In a flood both sides reply, so each received move is replaced by a new
                        // one and the number in flight stays constant. Otherwise only the answerer
                        // replies, which ends the exchange after one round trip.
                        if (self->m_answers || self->m_flood) self->queueMove();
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
    const bool m_flood;
};

// Picks the element at the truncated rank: 1000 samples and q = 0.99 give 0.99 * 999 = 989.01, so
// index 989 in sorted order. nth_element avoids a full sort but reorders v. An empty v gives 0,
// and q must lie between 0 and 1.
std::int64_t percentile(std::vector<std::int64_t>& v, double q) {
    if (v.empty()) return 0;
    const auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

server::ServerConfig nodeConfig(std::uint32_t rooms) {
    server::ServerConfig config;
    // Port 0 lets the system choose a free port, so two nodes can run side by side; the players
    // get the real one from port().
    config.port = 0;
    config.threads = 4;
    config.maxConnections = rooms * 2 + 16;
    config.rooms.maxRooms = rooms + 16;
    // Every client of the benchmark comes from one loopback address.
    config.maxConnectionsPerSource = config.maxConnections;
    config.maxHandshakesPerSource = config.maxConnections;
    config.rooms.maxRoomsPerSource = config.rooms.maxRooms;
    // A flood keeps far more than a player's usual rate in flight.
    config.messagesPerSecond = 1e6;
    config.messageBurst = 1e6;
    return config;
}

// The service under test: one plain node, or two cluster nodes and a Redis.
struct Service {
    janggi::server::cluster::RedisProcess redis;
    std::vector<std::unique_ptr<server::Server>> nodes;

    bool start(std::uint32_t rooms, bool cluster, std::string* error) {
        if (!cluster) {
            nodes.push_back(std::make_unique<server::Server>(nodeConfig(rooms)));
            // The comma expression stores the message and then yields false, so a failed start
            // returns false with the error set.
            return nodes.back()->start() || (*error = "server did not start", false);
        }
        if (!janggi::server::cluster::RedisProcess::installed()) {
            *error = "redis-server is not installed";
            return false;
        }
        if (!redis.start(error)) return false;
        for (const char* id : {"bench-a", "bench-b"}) {
            auto config = nodeConfig(rooms);
            config.cluster.redisUrl = redis.url();
            config.cluster.nodeId = id;
            config.roomService = janggi::server::cluster::makeClusterRoomService;
            nodes.push_back(std::make_unique<server::Server>(config));
            if (!nodes.back()->start()) return (*error = "node did not start", false);
        }
        return true;
    }
    // With a single node, front and back are the same server, so both players of a room connect to
    // it; with two, each room is split.
    std::uint16_t creatorPort() const { return nodes.front()->port(); }
    std::uint16_t joinerPort() const { return nodes.back()->port(); }
    void stop() {
        // The nodes stop before the Redis they share.
        for (auto& n : nodes) n->stop();
        redis.stop();
    }
};

// An interval of zero selects the flood. Set-up runs entirely on the calling thread; the io
// threads start only once all players and timers exist, so their handlers never see the vectors
// still growing.
void runRooms(benchmark::State& state, std::uint32_t rooms, bool cluster,
              std::chrono::milliseconds interval) {
    janggi::log::setLevel(janggi::log::Level::Warn);
    const bool flood = interval.count() == 0;
    const auto measured = std::chrono::seconds(flood ? 2 : 3);
    Service service;
    std::string error;
    if (!service.start(rooms, cluster, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Declared before the players and timers bound to it, so that it is destroyed after them.
    net::io_context ioc;
    Samples samples;
    std::vector<std::shared_ptr<BenchPlayer>> movers, answerers;
    for (std::uint32_t r = 0; r < rooms; ++r) {
        auto a = std::make_shared<BenchPlayer>(ioc, samples, false, flood);
        auto b = std::make_shared<BenchPlayer>(ioc, samples, true, flood);
        if (!a->setUp(service.creatorPort(), r, true) ||
            !b->setUp(service.joinerPort(), r, false)) {
            state.SkipWithError("room set-up failed");
            return;
        }
        movers.push_back(a);
        answerers.push_back(b);
    }
    for (auto& p : movers) p->run();
    for (auto& p : answerers) p->run();

    // A fixed seed gives every run the same stagger.
    std::mt19937 rng(1);
    std::vector<std::unique_ptr<net::steady_timer>> timers;
    std::atomic<bool> stopping{false};
    // Re-arms room i at the planned time plus the interval, not at the current time, so a late
    // handler does not shift the later moves.
    std::function<void(std::size_t, Clock::time_point)> tick = [&](std::size_t i,
                                                                   Clock::time_point at) {
        timers[i]->expires_at(at);
        timers[i]->async_wait([&, i, at](beast::error_code ec) {
            if (ec || stopping) return;
            movers[i]->sendMove();
            tick(i, at + interval);
        });
    };
    if (flood) {
        for (auto& m : movers) {
            for (int k = 0; k < 4; ++k) m->sendMove();
        }
    } else {
        const auto start = Clock::now() + std::chrono::milliseconds(100);
        for (std::size_t i = 0; i < rooms; ++i) {
            timers.push_back(std::make_unique<net::steady_timer>(ioc));
            // Spreads the first moves over one interval: 100 ms gives offsets of 0 to 99999
            // microseconds.
            tick(i, start + std::chrono::microseconds(
                                rng() % static_cast<unsigned>(interval.count() * 1000)));
        }
    }
    std::vector<std::thread> threads;
    auto guard = net::make_work_guard(ioc);
    for (int t = 0; t < 4; ++t) threads.emplace_back([&] { ioc.run(); });

    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // warm-up
        samples.recording = true;
        std::this_thread::sleep_for(measured);
        samples.recording = false;
    }
    // Set before the cancel, which cannot reach a wait that has already expired; such a handler
    // sees the flag and does not re-arm.
    stopping = true;
    net::post(ioc, [&] {
        for (auto& t : timers) t->cancel();
    });
    for (auto& p : movers) p->close();
    for (auto& p : answerers) p->close();
    guard.reset();
    // Gives the posted closes time to run before stop() ends the loops. The threads are joined
    // before the samples are read.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ioc.stop();
    for (auto& t : threads) t.join();
    service.stop();

    std::lock_guard lock(samples.mutex);
    auto& v = samples.latencyNs;
    state.counters["rooms"] = rooms;
    state.counters["nodes"] = cluster ? 2 : 1;
    // Answers reaching the mover are counted too: 1000 rooms at 100 ms make 10,000 moves and
    // 10,000 answers, about 20,000 events a second if the service keeps up.
    state.counters["events/s"] =
        static_cast<double>(v.size()) / static_cast<double>(measured.count());
    state.counters["p50_us"] = static_cast<double>(percentile(v, 0.50)) / 1000.0;
    state.counters["p99_us"] = static_cast<double>(percentile(v, 0.99)) / 1000.0;
}

void BM_Relay(benchmark::State& state) {
    runRooms(state, static_cast<std::uint32_t>(state.range(0)), state.range(2) != 0,
             std::chrono::milliseconds(state.range(1)));
}

void BM_Saturation(benchmark::State& state) {
    runRooms(state, static_cast<std::uint32_t>(state.range(0)), state.range(1) != 0,
             std::chrono::milliseconds(0));
}

// One iteration, because each run does its own set-up and fixed-length window. Real time is
// reported since the benchmark thread mostly sleeps.
BENCHMARK(BM_Relay)
    ->ArgNames({"rooms", "ms", "cluster"})
    ->Args({1000, 100, 0})
    ->Args({1000, 100, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// With four moves started per room, 200 rooms keep 800 events in flight.
BENCHMARK(BM_Saturation)
    ->ArgNames({"rooms", "cluster"})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
