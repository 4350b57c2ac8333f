// Speed of the move generator: one side's full sorted list (find_allmove) and
// perft, whose leaf count per second is the generator's headline figure.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Fen.h"
#include "engine/MoveGen.h"
#include "engine/Perft.h"

namespace {

constexpr const char* kMiddlegame =
    "2bakab2/9/1cn2rn2/p1p1c1p1p/9/4p4/P1P3P1P/1CN1C1N2/4K4/R1BA1AB1R w";

bool set_position(const char* fen) {
    if (fen == nullptr) {
        J_init_ready(kCho, kHan, 0, 0);
        return true;
    }
    janggi::Position position;
    std::string error;
    if (!janggi::parse_fen(fen, position, error)) return false;
    janggi::load_position(position, kCho);
    return true;
}

void find_allmove_on(benchmark::State& state, const char* fen) {
    if (!set_position(fen)) {
        state.SkipWithError("bad FEN");
        return;
    }
    _MMOVE list[kMovesPerSide];
    int64_t moves = 0;
    for (auto _ : state) {
        const int32_t count = find_allmove(list, 0, kCho);
        benchmark::DoNotOptimize(list);
        moves += count;
    }
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}

void BM_FindAllMoveStart(benchmark::State& state) { find_allmove_on(state, nullptr); }
void BM_FindAllMoveMiddlegame(benchmark::State& state) { find_allmove_on(state, kMiddlegame); }

template <uint64_t (*Count)(int32_t, int32_t)>
void perft_on(benchmark::State& state, const char* fen) {
    if (!set_position(fen)) {
        state.SkipWithError("bad FEN");
        return;
    }
    const auto depth = static_cast<int32_t>(state.range(0));
    uint64_t nodes = 0;
    for (auto _ : state) nodes += Count(depth, kCho);
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

void BM_PerftStart(benchmark::State& state) { perft_on<janggi::perft>(state, nullptr); }
void BM_PerftMiddlegame(benchmark::State& state) { perft_on<janggi::perft>(state, kMiddlegame); }
void BM_PerftLegalStart(benchmark::State& state) { perft_on<janggi::perft_legal>(state, nullptr); }

}  // namespace

BENCHMARK(BM_FindAllMoveStart);
BENCHMARK(BM_FindAllMoveMiddlegame);
BENCHMARK(BM_PerftStart)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftMiddlegame)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftLegalStart)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
