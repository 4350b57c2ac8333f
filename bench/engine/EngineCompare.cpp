// bench-engine-compare: today's engine beside the reference engine in one
// run. For each position (a file as `janggi-engine bench --positions` reads
// it; by default the slow middlegames next to this program) both search at
// one level, taking turns, and the best of several runs of each is kept; then
// both count perft from the start. Every move, score, node count and perft
// figure must agree; the program prints both times and exits 1 if anything
// differs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/CommandLine.h"
#include "bench/engine/reference/ReferenceApi.h"
#include "engine/Engine.h"
#include "engine/Fen.h"
#include "engine/Perft.h"
#include "engine/Search.h"
#include "tools/janggi-engine/CliCommon.h"
#include "tools/janggi-engine/PositionsFile.h"

namespace {

constexpr const char* kUsage =
    "usage: bench-engine-compare [--positions FILE] [--bottom cho|han] [--level 0..5]\n"
    "                            [--repeat N] [--perft N] [--seed N]\n"
    "  --positions FILE  one FEN a line, optionally with --bottom cho|han (default:\n"
    "                    the slow middlegames shipped with the benchmarks)\n"
    "  --bottom          default side at the bottom (default: the side not to move)\n"
    "  --level           search level (default 5)\n"
    "  --repeat          runs of each engine per position, best kept (default 3)\n"
    "  --perft           depth of the perft from the start, 0 for none (default 5)\n"
    "  --seed            tie-break seed (default 1)\n";

// Defaults for a run without options. has_bottom is a separate flag because bottom already holds a
// valid colour, so load_both could not tell a given "cho" from the default.
struct Args {
    std::string positions = JANGGI_SLOW_POSITIONS;
    int32_t bottom = kCho;
    bool has_bottom = false;
    int32_t level = 5;
    int32_t repeat = 3;
    int32_t perft = 5;
    long seed = 1;
};

// parse_args takes values.front() of each option item, so an option added here needs at least one
// value. It also needs its own branch in parse_args, or the final else refuses it.
constexpr vkutils::CommandLineOption kOptions[] = {
    {"positions", 1, 1}, {"bottom", 1, 1}, {"level", 1, 1},
    {"repeat", 1, 1},    {"perft", 1, 1},  {"seed", 1, 1},
};

// False on any word that is no option, a missing or a bad value.
bool parse_args(const std::vector<std::string>& words, Args& args) {
    std::vector<vkutils::CommandLineItem> items;
    vkutils::CommandLineFault fault;
    if (!vkutils::splitCommandLine(words, kOptions, false, &items, &fault)) return false;
    for (const vkutils::CommandLineItem& item : items) {
        if (item.option.empty()) return false;
        // The item's name carries its leading dashes, while the table above lists the names
        // without them.
        const std::string_view name = item.option;
        const std::string& value = item.values.front();
        int32_t number = 0;
        // Each branch tests the name and the value together, so a bad value falls through to the
        // final else. "--level 9" is outside 0 to 5, matches no later name and returns false. If
        // an option is repeated, the last value wins.
        if (name == "--positions") {
            args.positions = value;
        } else if (name == "--bottom" && (value == "cho" || value == "han")) {
            args.bottom = value == "cho" ? kCho : kHan;
            args.has_bottom = true;
        } else if (name == "--level" && janggi::cli::parse_int(value, 0, 5, number)) {
            args.level = number;
        } else if (name == "--repeat" && janggi::cli::parse_int(value, 1, 100, number)) {
            args.repeat = number;
        } else if (name == "--perft" && janggi::cli::parse_int(value, 0, 7, number)) {
            args.perft = number;
        } else if (name == "--seed" && janggi::cli::parse_int(value, 0, 1 << 30, number)) {
            args.seed = number;
        } else {
            return false;
        }
    }
    return true;
}

using Clock = std::chrono::steady_clock;

// The steady clock never goes backwards, so a change of the system time during a run cannot spoil
// the figure.
double seconds_of(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes the same steps in the same order as janggi_reference::search, and the two must stay in
// step for the comparison to mean anything. srand48 sets state shared by the whole process, so the
// seed is set afresh just before each search. J_play_ai leaves its result in globals, which are
// copied out here before the next load or search can change them.
janggi_reference::SearchResult search_today(int32_t level, long seed) {
    J_stop_ai(false);
    srand48(seed);
    // Cleared first so that the value returned as takes_general comes from this search and not
    // from an earlier one.
    m_bEnd = false;
    J_play_ai(level, 0, 43);
    return {m_best_move.nFromY,   m_best_move.nFromX, m_best_move.nToY, m_best_move.nToX,
            m_best_move.nConfirm, J_ai_score(),       J_ai_nodes(),     m_bEnd};
}

// captured and takes_general count too, though the table prints neither, so two rows can show the
// same move, score and nodes and still be marked as different.
bool same(const janggi_reference::SearchResult& a, const janggi_reference::SearchResult& b) {
    return a.from_row == b.from_row && a.from_col == b.from_col && a.to_row == b.to_row &&
           a.to_col == b.to_col && a.captured == b.captured && a.score == b.score &&
           a.nodes == b.nodes && a.takes_general == b.takes_general;
}

// Loads the position into both engines with the side to move at the top.
bool load_both(const janggi::cli::PositionLine& line, const Args& args, std::string& error) {
    janggi::Position position;
    if (!janggi::parse_fen(line.fen, position, error)) return false;
    // A side given on the position's own line wins over --bottom, which wins over this default.
    int32_t bottom = other_colour(position.side_to_move);
    if (line.has_bottom) {
        bottom = line.bottom;
    } else if (args.has_bottom) {
        bottom = args.bottom;
    }
    // The search moves for the top side, so the side to move cannot be at the bottom. A FEN with
    // cho to move together with --bottom cho stops here.
    if (bottom == position.side_to_move) {
        error = "the side to move must play from the top";
        return false;
    }
    janggi::load_position(position, bottom);
    // The reference parses the FEN again into its own globals. It returns the side to move, 0 or
    // 7, or -1 on failure, hence the test against zero.
    return janggi_reference::load_fen(line.fen, bottom, error) >= 0;
}

// Millions of nodes a second: 30,000,000 nodes in 2 s give 15.0. A time of zero gives 0 instead of
// a division by zero.
double rate(uint64_t nodes, double seconds) {
    return seconds > 0.0 ? static_cast<double>(nodes) / seconds / 1e6 : 0.0;
}

// Best of the runs of one perft in each engine, taking turns.
bool compare_perft(const char* name, int32_t depth, int32_t repeat,
                   uint64_t (*today)(int32_t, int32_t), uint64_t (*reference)(int32_t, int32_t)) {
    // Larger than any real time, so the first run always replaces it. parse_args keeps repeat at 1
    // or more, so there is a first run.
    double best_today = 1e300;
    double best_reference = 1e300;
    uint64_t nodes_today = 0;
    uint64_t nodes_reference = 0;
    for (int32_t run = 0; run < repeat; ++run) {
        // Both engines go back to the same start position, cho at the bottom with arrangement 0 on
        // both sides, before the clock starts, so setting up is not timed.
        J_init_ready(kCho, kHan, 0, 0);
        janggi_reference::load_start(kCho, 0, 0);
        auto start = Clock::now();
        nodes_reference = reference(depth, kCho);
        best_reference = std::min(best_reference, seconds_of(start));
        start = Clock::now();
        nodes_today = today(depth, kCho);
        best_today = std::min(best_today, seconds_of(start));
    }
    const bool agree = nodes_today == nodes_reference;
    // The speed-up is the reference time over today's: 3.0 s against 1.5 s prints 2.00x, and a
    // figure below 1 means today's engine is slower.
    std::printf("%-14s %d %14llu %10.3f %10.3f %9.2fx %8.2f M/s %8.2f M/s%s\n", name, depth,
                static_cast<unsigned long long>(nodes_today), best_reference, best_today,
                best_reference / best_today, rate(nodes_reference, best_reference),
                rate(nodes_today, best_today), agree ? "" : "  DIFFERENT NODE COUNT");
    return agree;
}

}  // namespace

// Exit code 2 means the comparison could not be done (bad options, an unreadable file or a
// position that does not load), which keeps it apart from 1, a real difference.
int main(int argc, char** argv) {
    Args args;
    if (!parse_args(std::vector<std::string>(argv + 1, argv + argc), args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<janggi::cli::PositionLine> lines;
    std::string error;
    if (!janggi::cli::read_positions(args.positions, lines, error)) {
        std::fprintf(stderr, "bench-engine-compare: %s\n", error.c_str());
        return 2;
    }
    std::printf("%zu positions, level %d, seed %ld, best of %d runs each\n", lines.size(),
                args.level, args.seed, args.repeat);
    std::printf("%-8s %12s %-14s %7s %12s %10s %9s\n", "position", "nodes", "move", "score",
                "reference s", "today s", "speed-up");
    bool agree = true;
    double total_reference = 0.0;
    double total_today = 0.0;
    uint64_t total_nodes = 0;
    for (const janggi::cli::PositionLine& line : lines) {
        double best_reference = 1e300;
        double best_today = 1e300;
        // Each run gives both engines one turn, so both are filled after the first run. Later runs
        // overwrite them, and the last pair is compared.
        janggi_reference::SearchResult ref{};
        janggi_reference::SearchResult now{};
        for (int32_t run = 0; run < args.repeat; ++run) {
            // Taking turns in both orders evens out a machine that is busy
            // with other work now and then.
            for (int32_t turn = 0; turn < 2; ++turn) {
                // Loading comes before the clock starts and is repeated for every search, so each
                // one begins from the same position whatever the last one left behind.
                if (!load_both(line, args, error)) {
                    std::fprintf(stderr, "bench-engine-compare: line %d: %s\n", line.line,
                                 error.c_str());
                    return 2;
                }
                // Run 0 gives true == true on turn 0, so the reference goes first. Run 1 gives
                // true == false, so today's engine does, and so on by turns.
                const bool reference_turn = (turn == 0) == (run % 2 == 0);
                const auto start = Clock::now();
                if (reference_turn) {
                    // The 43 is the think_seconds argument. search_today passes the same number,
                    // and the two must be changed together, since unequal limits could make the
                    // results differ.
                    ref = janggi_reference::search(args.level, args.seed, 43);
                    best_reference = std::min(best_reference, seconds_of(start));
                } else {
                    now = search_today(args.level, args.seed);
                    best_today = std::min(best_today, seconds_of(start));
                }
            }
        }
        char move[32];
        std::snprintf(move, sizeof move, "(%d,%d)-(%d,%d)", now.from_row, now.from_col, now.to_row,
                      now.to_col);
        const bool same_result = same(ref, now);
        // A difference is only remembered, so the remaining positions are still searched and
        // printed.
        agree = agree && same_result;
        std::printf("line %-3d %12llu %-14s %7d %12.3f %10.3f %8.2fx%s\n", line.line,
                    static_cast<unsigned long long>(now.nodes), move, now.score, best_reference,
                    best_today, best_reference / best_today,
                    same_result ? "" : "  DIFFERENT RESULT");
        if (!same_result) {
            std::printf("         reference: (%d,%d)-(%d,%d) score %d nodes %llu\n", ref.from_row,
                        ref.from_col, ref.to_row, ref.to_col, ref.score,
                        static_cast<unsigned long long>(ref.nodes));
        }
        // The totals add up the best run of each position, not all the time spent.
        total_reference += best_reference;
        total_today += best_today;
        total_nodes += now.nodes;
    }
    std::printf("%-8s %12llu %-14s %7s %12.3f %10.3f %8.2fx\n", "total",
                static_cast<unsigned long long>(total_nodes), "", "", total_reference, total_today,
                total_reference / total_today);
    // Both rates use today's node total, which is also the reference's as long as no position
    // differed.
    std::printf("search nodes/s: reference %.2f M, today %.2f M\n",
                rate(total_nodes, total_reference), rate(total_nodes, total_today));
    if (args.perft > 0) {
        std::printf("\n%-14s %s %14s %10s %10s %10s %12s %12s\n", "perft", "N", "nodes",
                    "reference s", "today s", "speed-up", "reference", "today");
        // The call stands to the left of && so that the perft runs and prints even when an earlier
        // comparison has already failed.
        agree = compare_perft("legal", args.perft, args.repeat, janggi::perft_legal,
                              janggi_reference::perft_legal) &&
                agree;
        agree = compare_perft("pseudo-legal", args.perft, args.repeat, janggi::perft,
                              janggi_reference::perft) &&
                agree;
    }
    if (!agree) std::printf("\nRESULTS DIFFER from the reference engine\n");
    return agree ? 0 : 1;
}
