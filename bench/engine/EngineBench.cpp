// Speed of the engine: one side's full sorted list (find_allmove), perft
// (whose leaf count per second is the generator's headline figure) and the
// computer's search at every level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/engine/reference/ReferenceApi.h"
#include "engine/Engine.h"
#include "engine/Fen.h"
#include "engine/MoveGen.h"
#include "engine/Perft.h"
#include "engine/Search.h"
#include "engine/SearchBoard.h"

namespace {

// Times move listing, the check test, perft and the search on a few fixed positions. Most
// benchmarks first call set_position, which fills the engine's global board; those on a
// SearchBoard then load their view from it. The reference ones load a position through
// janggi_reference instead. Preparation stays outside the timed loops, and counts gathered inside
// become rates or item totals, so that related benchmarks can be compared.
constexpr const char* kOpeningChoTop =
    "RNBA1ABNR/4K4/1C5C1/P1P1P1P1P/9/9/p1p1p1p1p/1c5c1/4k4/rnba1abnr w";
// The ninth row, 4K4, puts a general at row 8, column 4. BM_GeneralAttackedMiddlegame has that
// square written into it, so the two must change together.
constexpr const char* kMiddlegame =
    "2bakab2/9/1cn2rn2/p1p1c1p1p/9/4p4/P1P3P1P/1CN1C1N2/4K4/R1BA1AB1R w";

// A null fen sets up the starting position, and bottom is then not used. A FEN that does not parse
// returns false before anything is loaded, and callers skip their benchmark.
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
        // Summed over all iterations; kIsRate divides the total by the measured time, giving moves
        // per second.
        moves += count;
    }
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}

// The search's capture nodes: both sides' sorted captures as the search
// lists them (find_captures_in before, the bit-set view now), and the
// quiet-move question the view answers on demand.
void BM_CapturesGeneratorMiddlegame(benchmark::State& state) {
    if (!set_position(kMiddlegame)) return state.SkipWithError("bad FEN");
    _MMOVE list[kMovesPerSide];
    _MMOVE quiet;
    bool has_quiet = false;
    // The cells of both sides are gathered once, before the loop, so the timing covers the capture
    // listing alone.
    const SideCells cho = side_cells(kCho);
    const SideCells han = side_cells(kHan);
    for (auto _ : state) {
        benchmark::DoNotOptimize(find_captures_in(cho, han, list, quiet, has_quiet));
        benchmark::DoNotOptimize(find_captures_in(han, cho, list, quiet, has_quiet));
        // The list is not handed to DoNotOptimize here; the clobber makes the compiler treat its
        // writes as needed.
        benchmark::ClobberMemory();
    }
}

void BM_CapturesSearchBoardMiddlegame(benchmark::State& state) {
    if (!set_position(kMiddlegame)) return state.SkipWithError("bad FEN");
    _MMOVE list[kMovesPerSide];
    janggi::SearchBoard board;
    // Reads the global board, so it has to follow set_position.
    board.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.captures(kCho, list));
        benchmark::DoNotOptimize(board.captures(kHan, list));
        benchmark::ClobberMemory();
    }
}

// Asks for a yes or no per side and builds no list, so its time can be set against the capture
// listing above.
void BM_QuietSearchBoardMiddlegame(benchmark::State& state) {
    if (!set_position(kMiddlegame)) return state.SkipWithError("bad FEN");
    janggi::SearchBoard board;
    board.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.has_quiet(kCho));
        benchmark::DoNotOptimize(board.has_quiet(kHan));
    }
}

// A full-width node's whole sorted list: the generator's and the view's.
void BM_AllMovesSearchBoardMiddlegame(benchmark::State& state) {
    if (!set_position(kMiddlegame)) return state.SkipWithError("bad FEN");
    _MMOVE list[kMovesPerSide];
    janggi::SearchBoard board;
    board.load();
    int64_t moves = 0;
    for (auto _ : state) {
        // Counted as in find_allmove_on and for the same side and position, so moves/s compares
        // directly with BM_FindAllMoveMiddlegame.
        moves += board.all_moves(kCho, list);
        benchmark::DoNotOptimize(list);
    }
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}

// Making and taking back a move in the view, as every search node does.
void BM_SearchBoardMakeTakeBack(benchmark::State& state) {
    if (!set_position(kMiddlegame)) return state.SkipWithError("bad FEN");
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, kCho);
    janggi::SearchBoard board;
    board.load();
    for (auto _ : state) {
        for (int32_t i = 0; i < count; ++i) {
            // The move is made in the view alone and m_pan stays as loaded, so the moving piece is
            // still found on its from square.
            const int32_t code = m_pan[list[i].nFromY][list[i].nFromX].nType;
            board.made(list[i], code);
            // Undone at once with the same move and code, so every move in the list starts from
            // the loaded position.
            board.taken_back(list[i], code);
        }
        benchmark::ClobberMemory();
    }
    // One item is a made and taken-back pair.
    state.SetItemsProcessed(state.iterations() * count);
}

// The check test on every position one ply from the middlegame: looking
// outwards from the general (is_jangun) against the other side's moves.
void BM_CheckTestMiddlegame(benchmark::State& state) {
    if (!set_position(kMiddlegame)) return state.SkipWithError("bad FEN");
    _MMOVE list[kMovesPerSide];
    // The list is built once from the untouched position. Each move must be undone before the next
    // is made, or the rest of the list would no longer fit the board.
    const int32_t count = find_allmove(list, 0, kCho);
    for (auto _ : state) {
        for (int32_t i = 0; i < count; ++i) {
            do_move(list[i]);
            benchmark::DoNotOptimize(is_jangun(kCho));
            undo_move(list[i]);
        }
    }
    // One item is a move made, tested and undone, so the time per item includes making and undoing
    // it.
    state.SetItemsProcessed(state.iterations() * count);
}

// The outward test alone, for the general where it stands.
void BM_GeneralAttackedMiddlegame(benchmark::State& state) {
    if (!set_position(kMiddlegame)) return state.SkipWithError("bad FEN");
    _MMOVE list[kMovesPerSide];
    const int32_t count = find_allmove(list, 0, kCho);
    for (auto _ : state) {
        for (int32_t i = 0; i < count; ++i) {
            do_move(list[i]);
            // After do_move the target square holds the moved piece. If that is the cho general,
            // the test looks from its new square; after any other move it still stands at row 8,
            // column 4.
            const bool general_moved = m_pan[list[i].nToY][list[i].nToX].nType == kCho;
            benchmark::DoNotOptimize(general_attacked(general_moved ? list[i].nToY : 8,
                                                      general_moved ? list[i].nToX : 4, kCho));
            undo_move(list[i]);
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// One call goes through the whole ply, so the item total is multiplied by the depth 1 perft count.
// That makes the time per item comparable with BM_CheckTestMiddlegame.
void BM_CheckTestReferenceMiddlegame(benchmark::State& state) {
    std::string error;
    if (janggi_reference::load_fen(kMiddlegame, kCho, error) < 0) {
        return state.SkipWithError("bad FEN");
    }
    for (auto _ : state) benchmark::DoNotOptimize(janggi_reference::check_test_one_ply(kCho));
    state.SetItemsProcessed(state.iterations() * janggi_reference::perft(1, kCho));
}

void BM_FindAllMoveStart(benchmark::State& state) { find_allmove_on(state, nullptr); }
void BM_FindAllMoveMiddlegame(benchmark::State& state) { find_allmove_on(state, kMiddlegame); }

// The counting function is a template argument, so plain and legal perft share one loop without a
// call through a run-time pointer. The depth comes from the Arg given at registration.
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
// Loads the starting position on the reference side and skips set_position, which fills the other
// engine's board.
void BM_PerftLegalStartReference(benchmark::State& state) {
    janggi_reference::load_start(kCho, 0, 0);
    const auto depth = static_cast<int32_t>(state.range(0));
    uint64_t nodes = 0;
    for (auto _ : state) nodes += janggi_reference::perft_legal(depth, kCho);
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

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
        // Reseeded before every search, so that draws from the drand48 family repeat and
        // iterations do the same work.
        srand48(1);
        J_play_ai(level, 0, 43);
        // Read after each search and added up, so the rate covers all iterations.
        nodes += J_ai_nodes();
    }
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

// The FEN lists cho's pieces in its first rows, the top of the board, hence han as the bottom
// side.
void BM_SearchOpening(benchmark::State& state) { search_on(state, kOpeningChoTop, kHan); }

// The slowest middlegame known (cho at the top to move), at level 3,
// in today's engine and the reference engine.
constexpr const char* kSlowMiddlegame =
    "R2A1A3/4K4/1cN1C4/1PPP1B1PP/9/p1pp5/6pp1/2n6/5k3/r1b1aab1C w";
void BM_SearchSlowMiddlegame(benchmark::State& state) { search_on(state, kSlowMiddlegame, kHan); }
void BM_SearchSlowMiddlegameReference(benchmark::State& state) {
    std::string error;
    if (janggi_reference::load_fen(kSlowMiddlegame, kHan, error) < 0) {
        return state.SkipWithError("bad FEN");
    }
    const auto level = static_cast<int32_t>(state.range(0));
    uint64_t nodes = 0;
    // Node counts come with the search result here, where search_on asks J_ai_nodes; both end up
    // in the same nodes/s counter.
    for (auto _ : state) nodes += janggi_reference::search(level, 1, 43).nodes;
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
void BM_SearchMiddlegame(benchmark::State& state) { search_on(state, kMiddlegame, kCho); }

}  // namespace

BENCHMARK(BM_CapturesGeneratorMiddlegame);
BENCHMARK(BM_CapturesSearchBoardMiddlegame);
BENCHMARK(BM_QuietSearchBoardMiddlegame);
BENCHMARK(BM_AllMovesSearchBoardMiddlegame);
BENCHMARK(BM_SearchBoardMakeTakeBack);
BENCHMARK(BM_CheckTestMiddlegame);
BENCHMARK(BM_GeneralAttackedMiddlegame);
BENCHMARK(BM_CheckTestReferenceMiddlegame);
BENCHMARK(BM_FindAllMoveStart);
BENCHMARK(BM_FindAllMoveMiddlegame);
// Each Arg is a depth, read back through state.range(0), and gives its own result row.
BENCHMARK(BM_PerftStart)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftMiddlegame)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftLegalStart)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
// Uses the same depths as BM_PerftLegalStart so that the rows pair up.
BENCHMARK(BM_PerftLegalStartReference)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// DenseRange includes both ends: levels 0 to 5, six rows.
BENCHMARK(BM_SearchOpening)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMiddlegame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
// Runs at level 3 alone, the same as its reference partner below, to give one matching pair.
BENCHMARK(BM_SearchSlowMiddlegame)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSlowMiddlegameReference)->Arg(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
