// Speed of the engine: one side's full sorted list (find_allmove), perft
// (whose leaf count per second is the generator's headline figure) and the
// computer's search at every level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/Fen.h"
#include "engine/MoveGen.h"
#include "engine/Perft.h"
#include "engine/Search.h"

namespace {

constexpr const char* kOpeningChoTop =
    "RNBA1ABNR/4K4/1C5C1/P1P1P1P1P/9/9/p1p1p1p1p/1c5c1/4k4/rnba1abnr w";
constexpr const char* kMiddlegame =
    "2bakab2/9/1cn2rn2/p1p1c1p1p/9/4p4/P1P3P1P/1CN1C1N2/4K4/R1BA1AB1R w";

bool set_position(const char* fen, int32_t bottom = kCho) {
    if (fen == nullptr) {
        J_init_ready(kCho, kHan, 0, 0);
        return true;
    }
    janggi::Position position;
    std::string error;
    if (!janggi::parse_fen(fen, position, error)) return false;
    janggi::load_position(position, bottom);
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

// The computer plays the top side, which is the side to move in both.
void search_on(benchmark::State& state, const char* fen, int32_t bottom) {
    if (!set_position(fen, bottom)) {
        state.SkipWithError("bad FEN");
        return;
    }
    const auto level = static_cast<int32_t>(state.range(0));
    J_stop_ai(false);
    uint64_t nodes = 0;
    for (auto _ : state) {
        srand48(1);
        J_play_ai(level, 0, 43);
        nodes += J_ai_nodes();
    }
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

void BM_SearchOpening(benchmark::State& state) { search_on(state, kOpeningChoTop, kHan); }
void BM_SearchMiddlegame(benchmark::State& state) { search_on(state, kMiddlegame, kCho); }

}  // namespace

BENCHMARK(BM_FindAllMoveStart);
BENCHMARK(BM_FindAllMoveMiddlegame);
BENCHMARK(BM_PerftStart)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftMiddlegame)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftLegalStart)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SearchOpening)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMiddlegame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
