// janggi-match: plays two UCI Janggi engines against each other from the 16
// arrangement pairs with colours alternating, several games at a time, and
// prints each game, W/D/L with an Elo estimate and its error, and how long
// each engine took per move.
//
// The game's rules referee: a move that is not legal loses; a side left
// without a legal move (its general would be taken) loses; a position on
// the board for the third time, or the ply limit, is a draw.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Fen.h"
#include "tools/janggi-engine/UciNotation.h"
#include "tools/janggi-match/Elo.h"
#include "tools/janggi-match/EngineProcess.h"
#include "tools/janggi-match/MatchArgs.h"

namespace {

using janggi::match::Args;
using janggi::match::EngineProcess;
using janggi::match::EngineSpec;

// Goes to stdout for --help and to stderr after a refused command line. The defaults quoted here
// are written by hand and must follow those of Args in MatchArgs.h.
constexpr const char* kUsage =
    "usage: janggi-match --engine CMD --engine CMD [options]\n"
    "  --engine CMD       an engine's command line (given twice: first, then second)\n"
    "  --option1 N=V      a setoption for the first engine (repeatable), e.g. Level=5\n"
    "  --option2 N=V      the same for the second engine\n"
    "  --movetime MS      think time per move of both engines (default 500)\n"
    "  --movetime1 MS     of the first engine only; --movetime2 of the second\n"
    "  --games N          games to play (default 32: each arrangement pair twice)\n"
    "  --concurrency N    games played at once (default 4)\n"
    "  --max-plies N      a game still running after this many plies is a draw\n"
    "                     (default 300)\n"
    "  --first-game N     number the games from N (default 1): game N plays pair\n"
    "                     (N-1)/2 mod 16, the first engine cho when N is odd\n"
    "  --moves            each game's moves after its line\n"
    "  --quiet            no line per game\n";

// The 16 start positions: cho's and han's arrangement, cho at the bottom.
std::vector<std::string> start_positions() {
    // format_fen reads the board from m_pan, set up by J_init_ready just before, so the two calls
    // must stay paired. main runs this before it starts a thread, and the workers then share the
    // finished strings.
    std::vector<std::string> fens;
    for (int32_t pair = 0; pair < 16; ++pair) {
        // Pair 6 is cho's arrangement 1 and han's arrangement 2.
        J_init_ready(kCho, kHan, pair / 4, pair % 4);
        fens.push_back(janggi::format_fen(m_pan, kCho) + " - - 0 1");
    }
    return fens;
}

// What one game leaves behind for the printed line and the totals. first_points must be exactly
// 1.0, 0.5 or 0.0, because the worker and main compare it with ==.
struct GameResult {
    int32_t game = 0;
    int32_t pair = 0;
    bool first_is_cho = true;
    double first_points = 0.5;  // 1 win, 0.5 draw, 0 loss for the first engine
    int32_t plies = 0;
    std::string reason;
    std::string moves;
};

// What the workers have in common. args and fens are set before the threads start and are just
// read afterwards; next hands out games without the lock; results and move_seconds are changed
// under lock.
struct Shared {
    const Args* args = nullptr;
    std::vector<std::string> fens;
    std::atomic<int32_t> next{0};
    std::mutex lock;
    std::vector<GameResult> results;
    std::vector<double> move_seconds[2];
};

// The UCI opening: "uci" until "uciok", then the options, then "isready" until "readyok", which
// shows that the engine has worked through the options. Each wait lasts at most 30 seconds.
bool start_engine(EngineProcess& e, const EngineSpec& spec) {
    std::string line;
    if (!e.start(spec.command) || !e.send("uci") || !e.wait_for("uciok", line, 30.0)) return false;
    for (const std::string& option : spec.options) {
        // Split at the first '=', so a value may contain more of them; parse_args has made sure
        // there is one. "Level=5" becomes "setoption name Level value 5".
        const std::size_t eq = option.find('=');
        e.send("setoption name " + option.substr(0, eq) + " value " + option.substr(eq + 1));
    }
    return e.send("isready") && e.wait_for("readyok", line, 30.0);
}

// Plays one game with this program's own board as referee, so each move is checked here before the
// other engine sees it. index counts from 0 and fixes pair and colours: 0 and 1 are pair 0 with
// the first engine cho, then han, and 32 starts again at pair 0.
GameResult play_game(Shared& shared, EngineProcess (&engines)[2], int32_t index,
                     std::vector<double> (&seconds)[2]) {
    const Args& args = *shared.args;
    GameResult result;
    result.game = index;
    result.pair = (index / 2) % 16;
    result.first_is_cho = index % 2 == 0;
    const std::string& fen = shared.fens[static_cast<std::size_t>(result.pair)];
    janggi::uci::Game game;
    std::string error;
    janggi::uci::set_position(fen, game, error);
    std::string moves;
    std::string line;
    // Waiting for "readyok" keeps an engine's preparation for the new game out of the time of its
    // first move.
    for (EngineProcess& e : engines) {
        e.send("ucinewgame");
        e.send("isready");
        e.wait_for("readyok", line, 30.0);
    }
    // Points of the side that just moved, from the first engine's view.
    auto points_for = [&](int32_t winner_colour) {
        // Takes the winner's colour, so a side that loses is passed through other_colour(). If han
        // wins while the first engine is cho, the sides of the comparison differ and the result is
        // 0.0.
        return (winner_colour == kCho) == result.first_is_cho ? 1.0 : 0.0;
    };
    struct Keep {
        GameResult& r;
        std::string& m;
        ~Keep() { r.moves = m; }
    } keep{result, moves};
    for (int32_t ply = 0; ply < args.max_plies; ++ply) {
        const int32_t side = game.board.side();
        // 0 is the first engine, 1 the second. With cho to move and the first engine han, the
        // comparison is false and the second engine is asked.
        const int k = (side == kCho) == result.first_is_cho ? 0 : 1;
        EngineProcess& e = engines[k];
        const int64_t ms = args.engines[k].movetime_ms;
        // The whole game is sent again each time, from the start position on. moves begins with a
        // space, so nothing is needed between it and " moves".
        e.send("position fen " + fen + (moves.empty() ? "" : " moves" + moves));
        const auto start = std::chrono::steady_clock::now();
        e.send("go movetime " + std::to_string(ms));
        // Far above the think time, 62 seconds for 500 ms, so an engine that overruns a little
        // does not lose; its real time still shows in the statistics. An engine that has ended
        // fails at once, without this wait.
        const double limit = static_cast<double>(ms) / 1000.0 * 4.0 + 60.0;
        if (!e.wait_for("bestmove", line, limit)) {
            // The side to move loses, and plies counts just the moves played before this one.
            result.first_points = points_for(other_colour(side));
            result.plies = ply;
            result.reason = "no answer in time";
            return result;
        }
        seconds[k].push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // "bestmove " is 9 characters, and the move runs from there to the next space, which cuts
        // off a "ponder" part. Without a second space the count is huge and substr takes the rest
        // of the line. A bare "bestmove" gives an empty move.
        const std::string move = line.size() > 9 ? line.substr(9, line.find(' ', 9) - 9) : "";
        if (!janggi::uci::play(move, game, error)) {
            result.first_points = points_for(other_colour(side));
            result.plies = ply;
            result.reason = "illegal move " + move;
            return result;
        }
        moves += " " + move;
        janggi::master::Move legal[janggi::master::kMaxMoves];
        // The move has been played, so these are the opponent's replies; with none, the side that
        // just moved wins. This comes before the repetition test, so a win takes precedence over a
        // draw.
        if (game.board.legal_moves(legal) == 0) {
            result.first_points = points_for(side);
            result.plies = ply + 1;
            result.reason = "general cannot be saved";
            return result;
        }
        // The current position is the third when two earlier ones are counted.
        if (game.board.repetitions() >= 2) {
            result.first_points = 0.5;
            result.plies = ply + 1;
            result.reason = "third repetition";
            return result;
        }
    }
    result.first_points = 0.5;
    result.plies = args.max_plies;
    result.reason = "ply limit";
    return result;
}

// One thread's share of the match: it starts its own two engines, keeps them for all its games and
// takes game after game until none is left. On every return the engines' destructors stop the
// processes.
void worker(Shared& shared) {
    const Args& args = *shared.args;
    EngineProcess engines[2];
    for (int k = 0; k < 2; ++k) {
        // This worker gives up before it has taken a game, so the others can still play them all.
        // If no worker gets its engines running, results stays short and main returns 1.
        if (!start_engine(engines[k], args.engines[k])) {
            std::fprintf(stderr, "janggi-match: engine %d did not start: %s\n", k + 1,
                         args.engines[k].command.c_str());
            return;
        }
    }
    for (;;) {
        // fetch_add gives each index to one worker. The counter runs past games by one for each
        // worker that finishes, which the test below turns into the end of the loop.
        const int32_t index = shared.next.fetch_add(1);
        if (index >= args.games) break;
        // Collected locally, so the lock is not held while a game is played.
        std::vector<double> seconds[2];
        const GameResult r = play_game(shared, engines, args.first_game + index, seconds);
        // Held through the printing too, so a game's line and its moves line stay together in the
        // output.
        const std::lock_guard<std::mutex> hold(shared.lock);
        shared.results.push_back(r);
        for (int k = 0; k < 2; ++k) {
            shared.move_seconds[k].insert(shared.move_seconds[k].end(), seconds[k].begin(),
                                          seconds[k].end());
        }
        if (!args.quiet) {
            std::printf("game %d: pair %d,%d, first engine %s: %s after %d plies (%s)\n",
                        r.game + 1, r.pair / 4, r.pair % 4, r.first_is_cho ? "cho" : "han",
                        r.first_points == 1.0   ? "1-0"
                        : r.first_points == 0.0 ? "0-1"
                                                : "1/2",
                        r.plies, r.reason.c_str());
            if (args.moves) {
                std::printf("  position fen %s moves%s\n",
                            shared.fens[static_cast<std::size_t>(r.pair)].c_str(), r.moves.c_str());
            }
            // Shows each game as it ends, even when the output goes to a pipe or a file.
            std::fflush(stdout);
        }
    }
}

// Nearest-rank percentile; v is a copy because it gets sorted. p must be above 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    // For 5 values and p 0.5 the rank is ceil(2.5) = 3, so index 2, the middle one. For 4 values
    // it is index 1, the lower of the two in the middle.
    const auto at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(at, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    std::string error;
    // Taken only as the sole argument; beside other words --help goes to parse_args, which refuses
    // it.
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!janggi::match::parse_args(std::vector<std::string>(argv + 1, argv + argc), args, error)) {
        std::fprintf(stderr, "janggi-match: %s\n%s", error.c_str(), kUsage);
        // Exit codes: 2 for a bad command line, 1 when games are missing at the end, 0 when all
        // were played.
        return 2;
    }
    // A write to an engine that has gone must not end the match.
    std::signal(SIGPIPE, SIG_IGN);
    // Lives in main and is passed to the threads by reference, so they must all be joined before
    // it goes.
    Shared shared;
    shared.args = &args;
    shared.fens = start_positions();
    std::vector<std::thread> threads;
    // With fewer games than --concurrency, no engines are started for workers that would have
    // nothing to play.
    for (int32_t t = 0; t < std::min(args.concurrency, args.games); ++t) {
        threads.emplace_back([&shared] { worker(shared); });
    }
    // From here on the results are read without the lock, as no worker is left.
    for (std::thread& t : threads) t.join();

    int64_t wins = 0;
    int64_t draws = 0;
    int64_t losses = 0;
    for (const GameResult& r : shared.results) {
        if (r.first_points == 1.0) {
            ++wins;
        } else if (r.first_points == 0.0) {
            ++losses;
        } else {
            ++draws;
        }
    }
    const janggi::match::EloEstimate e = janggi::match::estimate_elo(wins, draws, losses);
    std::printf(
        "first: %s (movetime %lld ms)\nsecond: %s (movetime %lld ms)\n",
        args.engines[0].command.c_str(), static_cast<long long>(args.engines[0].movetime_ms),
        args.engines[1].command.c_str(), static_cast<long long>(args.engines[1].movetime_ms));
    // Adding 0.0 turns a negative zero into a positive one: an even score gives -400 * 0 = -0.0,
    // which %+.0f would print as "-0".
    std::printf("games %lld: W/D/L %lld/%lld/%lld, score %.1f%%, Elo %+.0f +- %.0f (95%%)\n",
                static_cast<long long>(wins + draws + losses), static_cast<long long>(wins),
                static_cast<long long>(draws), static_cast<long long>(losses), e.score * 100.0,
                e.elo + 0.0, e.error);
    for (int k = 0; k < 2; ++k) {
        const std::vector<double>& v = shared.move_seconds[k];
        std::printf("engine %d time per move: %zu moves, median %.3f s, p99 %.3f s, max %.3f s\n",
                    k + 1, v.size(), percentile(v, 0.5), percentile(v, 0.99),
                    v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()));
    }
    // Falls short when no worker could start its engines, as a worker that did start goes on until
    // every index is taken.
    return shared.results.size() == static_cast<std::size_t>(args.games) ? 0 : 1;
}
