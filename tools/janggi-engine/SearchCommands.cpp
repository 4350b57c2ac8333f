// The search commands of janggi-engine: one search with its figures, and the
// bench table over a fixed set of positions at every level.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Fen.h"
#include "engine/MasterPlay.h"
#include "engine/MasterSearch.h"
#include "engine/Search.h"
#include "tools/janggi-engine/CliCommon.h"
#include "tools/janggi-engine/EngineCli.h"
#include "tools/janggi-engine/PositionsFile.h"

namespace janggi::cli {

namespace {

// A built-in position. The name labels the entry if its setup is refused; the table for the fixed
// set prints sums per level without names.
struct BenchPosition {
    const char* name;
    const char* fen;  // the side to move plays from the top
};

// The computer always plays the top side, so each position is set up with
// the side to move at the top.
constexpr BenchPosition kBenchPositions[] = {
    {"opening, han replies", "rbna1abnr/4k4/1c5c1/p1p1p1p1p/9/4P4/P1P3P1P/1C5C1/4K4/RBNA1ABNR b"},
    {"opening, cho first from the top",
     "RNBA1ABNR/4K4/1C5C1/P1P1P1P1P/9/9/p1p1p1p1p/1c5c1/4k4/rnba1abnr w"},
    {"middlegame, many captures",
     "2bakab2/9/1cn2rn2/p1p1c1p1p/9/4p4/P1P3P1P/1CN1C1N2/4K4/R1BA1AB1R b"},
    {"middlegame, open files", "r1bakab1r/9/1cn3nc1/p3p1p1p/2p6/6P2/P1P1P3P/1CN3NC1/9/R1BAKAB1R b"},
    {"middlegame, cho to move from the top",
     "R1BAKAB1R/9/1CN3NC1/P3P1P1P/2P6/6p2/p1p1p3p/1cn3nc1/9/r1bakab1r w"},
    {"palace attack on han", "3k1a3/4R4/5C3/9/9/9/9/9/4A4/3K1A3 b"},
    {"palace defence with cannons", "3akc3/4a4/4c4/9/9/9/9/5N3/3RK4/3A1A3 b"},
    {"endgame, chariot against soldiers", "3k5/4a4/9/9/9/4p4/2p6/2R6/4A4/3K5 b"},
    {"endgame, horse and cannon", "3aka3/9/9/9/9/9/2n6/9/3KA4/4C4 b"},
    {"general can be taken", "4k4/9/9/9/9/9/9/9/4K4/2R1r4 b"},
};

// What one search at a numbered level produced, copied out of the engine's globals so that the
// next search cannot overwrite it.
struct SearchFigures {
    _MMOVE move;
    int32_t score;
    uint64_t nodes;
    double seconds;
};

// Runs one search on the board as it stands; the caller has to set up the position and the random
// seed first.
SearchFigures timed_search(int32_t level, int32_t think) {
    const auto start = std::chrono::steady_clock::now();
    J_play_ai(level, 0, think);
    // Braced values are evaluated from left to right, so the clock is read last, after the cheap
    // reads of move, score and nodes.
    return {m_best_move, J_ai_score(), J_ai_nodes(), seconds_since(start)};
}

// "R (9,8)-(1,8)", or "no move"; the piece is read from the board given
// (the search board when none).
std::string move_text(const _MMOVE& mv, const master::Board* board = nullptr) {
    // A move that ends where it starts stands for no move.
    if (mv.nFromX == mv.nToX && mv.nFromY == mv.nToY) return "no move";
    // The master board is indexed by one number, row times 9 plus column, so (9,8) is cell 89.
    const int32_t code = board != nullptr ? board->at(mv.nFromY * kCols + mv.nFromX)
                                          : m_pan[mv.nFromY][mv.nFromX].nType;
    char text[32];
    std::snprintf(text, sizeof text, "%c (%d,%d)-(%d,%d)", piece_letter(code), mv.nFromY, mv.nFromX,
                  mv.nToY, mv.nToX);
    return text;
}

// A search too short for the clock gives 0 instead of a division by zero.
double per_second(uint64_t nodes, double seconds) {
    return seconds > 0.0 ? static_cast<double>(nodes) / seconds : 0.0;
}

// The search plays the top side: the side to move goes to the top unless
// the caller placed the sides explicitly.
bool set_up_search_position(const Options& opts, Failure& fail) {
    // Works on a copy, because the bottom side and the side to move are filled in below while the
    // caller's options stay as given.
    Options placed = opts;
    int32_t side = kCho;
    if (opts.has_fen) {
        Position position;
        std::string error;
        // Parsed here just to learn the side to move, which has to be known before the sides are
        // placed; set_up_position then builds the board.
        if (!parse_fen(opts.fen, position, error)) {
            fail.message = "bad FEN: " + error;
            return false;
        }
        side = position.side_to_move;
    }
    // --side overrides the FEN, which overrides the default of cho.
    if (opts.side >= 0) side = opts.side;
    if (!opts.has_bottom) {
        // With no options cho is to move, so han goes to the bottom and cho to the top.
        placed.bottom = other_colour(side);
    } else if (opts.bottom == side) {
        fail.message = "the computer plays the top side: the side to move cannot be at the bottom";
        return false;
    }
    placed.side = side;
    // From here on m_eStone, the top side, is also the side to move, which the search commands
    // rely on.
    if (set_up_position(placed, fail) < 0) return false;
    // A FEN does not say how many captures the game has seen; the levels
    // search deeper after 19.
    m_nConfirmN = opts.captures;
    return true;
}

// The master strength on the position set up: its move, score, depth and
// the line it expects.
int command_master_search(const Options& opts, std::FILE* out) {
    master::Board board;
    master::Searcher searcher(static_cast<uint32_t>(opts.hash_mb));
    master::Limits limits;
    limits.seconds = opts.seconds;
    limits.threads = opts.threads;
    // A board that the master cannot take is reported as having no move, with exit code 0, as the
    // position itself was accepted.
    if (!board.set(m_pan, m_eStone, m_eStone)) {
        std::fprintf(out, "no move (the master needs both generals)\n");
        return kExitOk;
    }
    const master::Result r = searcher.search(board, limits);
    std::fprintf(out, "master, time %.2f s, threads %d\n", opts.seconds, opts.threads);
    if (r.move == master::kNoMove) {
        std::fprintf(out, "no move\n");
        return kExitOk;
    }
    // The master's moves are translated with to_record, and the letter is read from its own board,
    // which is still at the starting position here.
    std::fprintf(out, "move %s%s, score %d, depth %d\n",
                 move_text(master::to_record(board, r.move), &board).c_str(),
                 r.takes_general ? " takes the general" : "", r.score, r.depth);
    std::fprintf(out, "line");
    for (int32_t i = 0; i < r.pv_length; ++i) {
        // The text has to be made before the move is, while the piece is on its starting cell.
        // Making each move then lets the next one in the line find its piece where the previous
        // moves left it.
        std::fprintf(out, " %s", move_text(master::to_record(board, r.pv[i]), &board).c_str());
        board.make(r.pv[i]);
    }
    // Takes back as many moves as were made, which returns the board to the position searched.
    for (int32_t i = 0; i < r.pv_length; ++i) board.unmake();
    std::fprintf(out, "\nnodes %llu, time %.3f s, %.2f million nodes/s\n",
                 static_cast<unsigned long long>(r.nodes), r.seconds,
                 per_second(r.nodes, r.seconds) / 1e6);
    return kExitOk;
}

}  // namespace

// Sets up, seeds and prints the position, then hands over to the master or runs one numbered
// level. A position without a move is an answer, not an error, so it also exits with 0.
int command_search(const Options& opts, std::FILE* out, Failure& fail) {
    if (!opts.operands.empty()) {
        fail.message = "search takes no operands";
        return kExitBadInput;
    }
    if (!set_up_search_position(opts, fail)) return kExitBadInput;
    // Without --seed the choice between equal moves varies from run to run. The levels print the
    // seed they used, so a result can be repeated by passing it back.
    const long seed = opts.has_seed ? opts.seed : static_cast<long>(std::time(nullptr));
    srand48(seed);
    print_position(out, m_eStone);
    // The sides were placed automatically, so the user is told which one went to the bottom.
    if (!opts.has_bottom) {
        std::fprintf(out, "%s put at the bottom (the side not to move; --bottom to choose)\n",
                     colour_name(m_uStone));
    }
    if (opts.captures > 0) std::fprintf(out, "captures so far %d\n", opts.captures);
    J_stop_ai(false);
    // The master uses --time, --threads and --hash; --think applies to the numbered levels only.
    if (opts.level == kMasterLevel) return command_master_search(opts, out);
    const SearchFigures f = timed_search(opts.level, opts.think);
    std::fprintf(out, "level %d, think %d s, seed %ld\n", opts.level, opts.think, seed);
    if (f.move.nFromX == f.move.nToX && f.move.nFromY == f.move.nToY) {
        std::fprintf(out, "no move\n");
    } else {
        // The piece letter is read from the board after the search, so the mover must still be on
        // its starting cell. m_bEnd adds the note on taking the general, as in "r (8,0)-(8,4)
        // takes the general".
        std::fprintf(out, "move %c (%d,%d)-(%d,%d)%s, score %d\n",
                     piece_letter(m_pan[f.move.nFromY][f.move.nFromX].nType), f.move.nFromY,
                     f.move.nFromX, f.move.nToY, f.move.nToX, m_bEnd ? " takes the general" : "",
                     f.score);
    }
    std::fprintf(out, "nodes %llu, time %.3f s, %.2f million nodes/s\n",
                 static_cast<unsigned long long>(f.nodes), f.seconds,
                 per_second(f.nodes, f.seconds) / 1e6);
    return kExitOk;
}

namespace {

// One position of a bench run: the FEN and where the sides sit.
struct BenchEntry {
    std::string name;
    Options placement;
};

// The entries point into lines, which must outlive them.
bool bench_entries(const Options& opts, std::vector<PositionLine>& lines,
                   std::vector<BenchEntry>& entries, Failure& fail) {
    // The built-in entries set nothing but the FEN, so each gets the side not to move at the
    // bottom and the command's --bottom plays no part.
    if (!opts.has_positions) {
        for (const BenchPosition& p : kBenchPositions) {
            BenchEntry entry{p.name, {}};
            entry.placement.fen = p.fen;
            entry.placement.has_fen = true;
            entries.push_back(entry);
        }
        return true;
    }
    std::string error;
    if (!read_positions(std::string(opts.positions), lines, error)) {
        fail.message = error;
        return false;
    }
    for (const PositionLine& line : lines) {
        BenchEntry entry{"line " + std::to_string(line.line), {}};
        entry.placement.fen = line.fen;
        entry.placement.has_fen = true;
        // Either source of a bottom side counts as explicit. If neither gives one the flag stays
        // false, and setup places the sides by who is to move.
        entry.placement.has_bottom = line.has_bottom || opts.has_bottom;
        // The line's own choice wins: with --bottom cho on the command and han on the line, han is
        // used.
        entry.placement.bottom = line.has_bottom ? line.bottom : opts.bottom;
        entries.push_back(entry);
    }
    return true;
}

}  // namespace

// Checks all entries first, then searches every one at each chosen level, adding up per level and
// overall. With a fixed seed the node counts act as a signature of the search, while the times
// depend on the machine.
int command_bench(const Options& opts, std::FILE* out, Failure& fail) {
    if (!opts.operands.empty() || opts.has_fen) {
        fail.message = "bench takes no position and no operands";
        return kExitBadInput;
    }
    if (opts.level == kMasterLevel) {
        fail.message = "bench times the six levels 0..5";
        return kExitBadInput;
    }
    // Declared beside entries in the same scope, so the text that the entries refer to lasts
    // through both loops.
    std::vector<PositionLine> lines;
    std::vector<BenchEntry> entries;
    if (!bench_entries(opts, lines, entries, fail)) return kExitBadInput;
    // Every position is checked before any is searched, so a bad line costs
    // no waiting.
    for (const BenchEntry& entry : entries) {
        if (!set_up_search_position(entry.placement, fail)) {
            fail.message = entry.name + ": " + fail.message;
            return kExitBadInput;
        }
    }
    constexpr long kSeed = 1;
    // A constant seed instead of the time makes the node counts repeat from run to run.
    const long seed = opts.has_seed ? opts.seed : kSeed;
    const int32_t think = opts.think;
    // has_level is needed because the level option has a default of its own, which would otherwise
    // look like a request for that single level.
    const int32_t first_level = opts.has_level ? opts.level : 0;
    const int32_t last_level = opts.has_level ? opts.level : 5;
    std::fprintf(out, "%d positions, think %d s, seed %ld\n", static_cast<int>(entries.size()),
                 think, seed);
    std::fprintf(out, "%5s %10s %14s %14s %10s\n", "level", "time s", "nodes", "nodes/s", "max s");
    uint64_t total_nodes = 0;
    double total_seconds = 0.0;
    J_stop_ai(false);
    for (int32_t level = first_level; level <= last_level; ++level) {
        uint64_t nodes = 0;
        double seconds = 0.0;
        double longest = 0.0;
        for (const BenchEntry& entry : entries) {
            // All entries share the engine's one board, and the checking loop left the last of
            // them on it, so each is set up again before its search.
            if (!set_up_search_position(entry.placement, fail)) return kExitBadInput;
            // Seeding before every search keeps a result independent of the entries and levels run
            // earlier, so a row matches a separate search of that position with the same seed.
            srand48(seed);
            const SearchFigures f = timed_search(level, think);
            nodes += f.nodes;
            seconds += f.seconds;
            // The sum hides a single slow position, so the slowest one gets its own column.
            longest = std::max(longest, f.seconds);
            // Rows per position appear only for a file; the built-in set prints just the sums.
            if (opts.has_positions) {
                std::fprintf(out, "%5d %10.3f %14llu %14.0f  %s: %s, score %d\n", level, f.seconds,
                             static_cast<unsigned long long>(f.nodes),
                             per_second(f.nodes, f.seconds), entry.name.c_str(),
                             move_text(f.move).c_str(), f.score);
            }
        }
        std::fprintf(out, "%5d %10.3f %14llu %14.0f %10.3f\n", level, seconds,
                     static_cast<unsigned long long>(nodes), per_second(nodes, seconds), longest);
        // Higher levels can take far longer, so each finished level is shown at once.
        std::fflush(out);
        total_nodes += nodes;
        total_seconds += seconds;
    }
    std::fprintf(out, "%5s %10.3f %14llu %14.0f\n", "total", total_seconds,
                 static_cast<unsigned long long>(total_nodes),
                 per_second(total_nodes, total_seconds));
    // The total once more on a line of its own, easy to compare between two builds.
    std::fprintf(out, "Bench: %llu\n", static_cast<unsigned long long>(total_nodes));
    return kExitOk;
}

}  // namespace janggi::cli
