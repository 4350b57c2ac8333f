// [SECTION] Words and options
// [SECTION] Searching
// [SECTION] Commands
#include "tools/janggi-engine/Uci.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Fen.h"
#include "engine/MasterPlay.h"
#include "engine/MasterSearch.h"
#include "engine/Search.h"
#include "tools/janggi-engine/UciNotation.h"

namespace janggi::uci {

namespace {

// [SECTION] Words and options

std::vector<std::string_view> words(std::string_view line) {
    // The words are views into the line, not copies, so they hold only as long as the caller's
    // text does. A carriage return counts as a blank, which lets input with CRLF line ends match
    // the same commands.
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r')) {
            ++pos;
        }
        std::size_t end = pos;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') {
            ++end;
        }
        // Blanks at the end of the line leave end equal to pos; without this test they would add
        // an empty word.
        if (end > pos) out.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

// The whole text must be one number: "12x" stops before the end and is refused, as are an empty
// text and a value too large for 64 bits. On failure value keeps what the caller put there.
bool number(std::string_view text, int64_t& value) {
    int64_t parsed = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, parsed);
    if (r.ec != std::errc() || r.ptr != end) return false;
    value = parsed;
    return true;
}

// Compares without regard to ASCII case, so "threads" and "Threads" name one option. Only A to Z
// are folded, by adding 32 ('A' 65 becomes 'a' 97); other bytes must match exactly.
bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// What one go command asked for, times in milliseconds. -1 marks a limit that was not given, so
// that a clock of 0 can still be told from no clock; an increment left out simply adds 0.
struct GoLimits {
    int64_t movetime = -1;
    int64_t depth = -1;
    int64_t nodes = -1;
    int64_t time[2] = {-1, -1};  // cho, han
    int64_t inc[2] = {0, 0};
    int64_t movestogo = -1;
    bool infinite = false;
};

}  // namespace

// Shared by the thread that reads commands and the worker that searches. Only the output has a
// lock. The worker reads game, level, threads and searcher without one, so a command that changes
// them must call stop() first, as handle() does.
struct Session::State {
    std::FILE* out;
    std::mutex out_lock;
    Game game;
    master::Searcher searcher{master::kDefaultHashMb};
    int32_t threads = 1;
    int32_t level = kMasterLevel;
    std::thread worker;
    // Set by stop before the search may have begun, so no request is lost.
    std::atomic<bool> stop_flag{false};

    // Sets up the start position at once, so a go that comes before any position command has a
    // board to search.
    explicit State(std::FILE* o) : out(o) {
        std::string error;
        set_position("startpos", game, error);
    }

    // The lock covers the text and its newline together, so a progress line from the search and a
    // "readyok" cannot mix. The flush matters when out is a pipe, where a buffered reply would
    // leave the other program waiting.
    void say(const std::string& line) {
        const std::lock_guard<std::mutex> hold(out_lock);
        std::fputs(line.c_str(), out);
        std::fputc('\n', out);
        std::fflush(out);
    }

    // May be called at any time: with no worker, or one already joined, it does nothing. The
    // worker prints its bestmove as its last step, so that line is out once this returns.
    void finish() {
        if (worker.joinable()) worker.join();
    }

    // Both kinds of search are told, since the caller does not check which is running: stop_flag
    // reaches the master search through its limits, J_stop_ai the six levels. Joining afterwards
    // is what makes it possible to change the state next.
    void stop() {
        stop_flag.store(true, std::memory_order_relaxed);
        J_stop_ai(true);
        finish();
    }

    // [SECTION] Searching

    // The six levels play the top side of the engine's board: the side to
    // move is put there (the board turned round for cho) and the move
    // turned back. A game that reached the position took the missing
    // pieces, so those count as its captures.
    master::Move level_move(int32_t strength) {
        const master::Board& b = game.board;
        const bool turn = b.side() == kCho;
        Position position;
        position.side_to_move = b.side();
        int32_t pieces = 0;
        for (int32_t sq = 0; sq < master::kSquares; ++sq) {
            // Counting from the far end turns the board by half a circle. With 90 cells, cho's e2
            // is cell 76 and lands on 89 - 76 = 13, which is row 1, column 4.
            const int32_t at = turn ? master::kSquares - 1 - sq : sq;
            const int32_t code = b.at(at);
            position.board[sq / kCols][sq % kCols] = {code, colour_of_code(code)};
            pieces += code != kNone ? 1 : 0;
        }
        load_position(position, other_colour(b.side()));
        // A full set is 32 pieces, 16 a side, so a board with 29 left gives 3.
        m_nConfirmN = 32 - pieces;
        m_lastJangX[0] = m_lastJangY[0] = m_lastJangX[1] = m_lastJangY[1] = -1;
        J_play_ai(strength, 0, 43);
        const _MMOVE mv = m_best_move;
        // A move that starts and ends on one cell is taken as no move, and start() then prints
        // "(none)".
        if (mv.nFromX == mv.nToX && mv.nFromY == mv.nToY) return master::kNoMove;
        int32_t from = mv.nFromY * kCols + mv.nFromX;
        int32_t to = mv.nToY * kCols + mv.nToX;
        if (turn) {
            // The same subtraction undoes the turn: 13 becomes 89 - 13 = 76 again.
            from = master::kSquares - 1 - from;
            to = master::kSquares - 1 - to;
        }
        return master::make_move(from, to);
    }

    // Static because the searcher takes a plain function and a context pointer; start() passes the
    // State itself as that context.
    static void progress(void* context, const master::Result& r) {
        auto* self = static_cast<State*>(context);
        std::string line = "info depth " + std::to_string(r.depth) + " score ";
        // UCI counts mate in moves, while the score's distance from kMate is in plies, hence the
        // halving. A score of kMate - 3 gives (3 + 1) / 2 = 2, "mate 2"; -kMate + 4 gives 4 / 2 =
        // 2, "mate -2".
        if (r.score > master::kMateBound) {
            line += "mate ";
            line += std::to_string((master::kMate - r.score + 1) / 2);
        } else if (r.score < -master::kMateBound) {
            line += "mate -";
            line += std::to_string((master::kMate + r.score) / 2);
        } else {
            line += "cp ";
            line += std::to_string(r.score);
        }
        const auto ms = static_cast<int64_t>(r.seconds * 1000.0);
        line += " nodes " + std::to_string(r.nodes) + " time " + std::to_string(ms);
        // A result in under one millisecond has ms 0, and the division must be skipped. Otherwise
        // 50000 nodes in 250 ms give 200000 a second.
        if (ms > 0)
            line += " nps " + std::to_string(
                                  static_cast<int64_t>(r.nodes * 1000 / static_cast<uint64_t>(ms)));
        if (r.pv_length > 0) {
            line += " pv";
            for (int32_t i = 0; i < r.pv_length; ++i) {
                line += ' ';
                line += move_text(r.pv[i]);
            }
        }
        self->say(line);
    }

    // The master's budget: a fixed time, or a share of the clock.
    static double budget(const GoLimits& go, int32_t side) {
        // The result is in seconds. A fixed movetime wins over any clock given with it.
        if (go.movetime >= 0) return static_cast<double>(go.movetime) / 1000.0;
        const int32_t i = side == kCho ? 0 : 1;
        if (go.time[i] >= 0) {
            // Without movestogo the clock is shared over 30 moves. 60 s left with 1 s increment
            // gives 60 / 30 + 0.8 = 2.8 s.
            const int64_t moves_left = go.movestogo > 0 ? std::min<int64_t>(go.movestogo, 40) : 30;
            const double left = static_cast<double>(go.time[i]) / 1000.0;
            const double share = left / static_cast<double>(moves_left) +
                                 static_cast<double>(go.inc[i]) / 1000.0 * 0.8;
            // The cap of 40% matters when the increment outweighs the clock: 1 s left with 5 s
            // increment would give about 4.03 s, and is cut to 0.4 s. The floor keeps an empty
            // clock from yielding a budget of 0.
            return std::max(0.01, std::min(share, left * 0.4));
        }
        // Reached only without a movetime or a clock for the side to move. A go with another
        // limit, or with infinite, sets no time of its own; a bare go gets the default.
        if (go.infinite || go.depth > 0 || go.nodes > 0) return 0.0;
        return master::kDefaultSeconds;
    }

    void start(const GoLimits& go) {
        // The old worker must be joined first: assigning to a std::thread that is still joinable
        // ends the program.
        finish();
        // Both flags are cleared here and not in the worker. A stop that arrived before the new
        // thread got to run would otherwise be wiped out by it.
        stop_flag.store(false, std::memory_order_relaxed);
        J_stop_ai(false);
        // go is captured by value, as the caller's object is gone by the time the thread may read
        // it.
        worker = std::thread([this, go] {
            master::Move best = master::kNoMove;
            // The six levels take only their strength; movetime, depth, nodes and the clocks
            // affect the master search alone.
            if (level >= 0 && level <= 5) {
                best = level_move(level);
            } else {
                master::Limits limits;
                limits.seconds = budget(go, game.board.side());
                limits.threads = threads;
                limits.external_stop = &stop_flag;
                // The depth is cut to kMaxDepth while still 64 bits wide, so a huge number cannot
                // wrap in the narrowing cast.
                if (go.depth > 0)
                    limits.max_depth =
                        static_cast<int32_t>(std::min<int64_t>(go.depth, master::kMaxDepth));
                if (go.nodes > 0) limits.max_nodes = static_cast<uint64_t>(go.nodes);
                // The search gets its own copy, leaving game.board as the position command set it.
                master::Board board = game.board;
                const master::Result r = searcher.search(board, limits, &State::progress, this);
                best = r.move;
            }
            say(best == master::kNoMove ? "bestmove (none)" : "bestmove " + move_text(best));
        });
    }

    // [SECTION] Commands

    void position(const std::vector<std::string_view>& w) {
        std::size_t i = 1;
        std::string fen;
        if (i < w.size() && w[i] == "startpos") {
            fen = kStartFen;
            ++i;
        } else if (i < w.size() && w[i] == "fen") {
            ++i;
            // The words of the FEN were split at its spaces and are joined again with single ones,
            // up to "moves" or the end.
            while (i < w.size() && w[i] != "moves") {
                if (!fen.empty()) fen += ' ';
                fen += std::string(w[i]);
                ++i;
            }
        } else {
            say("info string position needs startpos or fen");
            return;
        }
        // Built apart and copied to game only after the last move was accepted, so a bad FEN or
        // one illegal move leaves the former position whole.
        Game next;
        std::string error;
        if (!set_position(fen, next, error)) {
            say("info string bad position: " + error);
            return;
        }
        if (i < w.size() && w[i] == "moves") ++i;
        for (; i < w.size(); ++i) {
            if (!play(w[i], next, error)) {
                say("info string " + error);
                return;
            }
        }
        game = next;
    }

    void setoption(const std::vector<std::string_view>& w) {
        std::string name;
        std::string value;
        std::size_t i = 1;
        if (i < w.size() && w[i] == "name") ++i;
        // Names and values may hold spaces: their words are joined again.
        const auto join = [](std::string& to, std::string_view word) {
            if (!to.empty()) to += ' ';
            to += word;
        };
        // Without the word "value" this runs to the end and value stays empty, as for an option
        // given by name only.
        for (; i < w.size() && w[i] != "value"; ++i) join(name, w[i]);
        if (i < w.size()) ++i;
        for (; i < w.size(); ++i) join(value, w[i]);
        int64_t n = 0;
        // A known name with a bad value fails its own test and falls through the chain to the last
        // branch: "Threads 0" is reported there and changes nothing.
        if (same_word(name, "Threads") && number(value, n) && n >= 1 && n <= 64) {
            threads = static_cast<int32_t>(n);
        } else if (same_word(name, "Hash") && number(value, n) && n >= 1 && n <= 4096) {
            searcher.resize(static_cast<uint32_t>(n));
        } else if (same_word(name, "Level") && same_word(value, "master")) {
            level = kMasterLevel;
        } else if (same_word(name, "Level") && number(value, n) && n >= 0 && n <= 5) {
            level = static_cast<int32_t>(n);
        } else if (same_word(name, "UCI_Variant") && same_word(value, "janggi")) {
            // The only variant spoken.
        } else {
            say("info string unknown option or value: " + name + " " + value);
        }
    }

    static GoLimits go_limits(const std::vector<std::string_view>& w) {
        GoLimits go;
        // Values are not skipped after their keyword; a bare number matches no keyword and passes
        // by.
        for (std::size_t i = 1; i < w.size(); ++i) {
            int64_t n = 0;
            // A keyword whose value is missing or not a number is ignored and its limit keeps the
            // default. "infinite" is tested before that, since it takes no value.
            const bool has = i + 1 < w.size() && number(w[i + 1], n);
            if (w[i] == "infinite") {
                go.infinite = true;
            } else if (!has) {
                continue;
            } else if (w[i] == "movetime") {
                go.movetime = n;
            } else if (w[i] == "depth") {
                go.depth = n;
            } else if (w[i] == "nodes") {
                go.nodes = n;
            } else if (w[i] == "wtime") {
                // White in UCI terms is cho, index 0, the index budget() uses for that side.
                go.time[0] = n;
            } else if (w[i] == "btime") {
                go.time[1] = n;
            } else if (w[i] == "winc") {
                go.inc[0] = n;
            } else if (w[i] == "binc") {
                go.inc[1] = n;
            } else if (w[i] == "movestogo") {
                go.movestogo = n;
            }
        }
        return go;
    }
};

Session::Session(std::FILE* out) : state_(std::make_unique<State>(out)) {}

// The worker uses this state and must end before it is freed; destroying a joinable std::thread
// would also end the program.
Session::~Session() { state_->stop(); }

void Session::wait() { state_->finish(); }

bool Session::handle(std::string_view line) {
    State& s = *state_;
    const std::vector<std::string_view> w = words(line);
    if (w.empty()) return true;
    const std::string_view cmd = w[0];
    if (cmd == "uci") {
        s.say("id name janggi-engine (Ninefold Board)");
        s.say("id author Ninefold Board");
        // setoption() repeats these names and ranges by hand, so a change here needs the same
        // change there.
        s.say("option name UCI_Variant type combo default janggi var janggi");
        s.say("option name Threads type spin default 1 min 1 max 64");
        s.say("option name Hash type spin default 64 min 1 max 4096");
        s.say(
            "option name Level type combo default master var 0 var 1 var 2 var 3 var 4 var 5 var "
            "master");
        s.say("uciok");
    } else if (cmd == "isready") {
        // Answered without touching the worker, so a running search goes on.
        s.say("readyok");
    } else if (cmd == "ucinewgame") {
        // The worker may be using the searcher, so it is ended before the clearing. The stopped
        // search still prints its bestmove.
        s.stop();
        s.searcher.clear();
    } else if (cmd == "setoption") {
        s.stop();
        s.setoption(w);
    } else if (cmd == "position") {
        s.stop();
        s.position(w);
    } else if (cmd == "go") {
        s.start(State::go_limits(w));
    } else if (cmd == "stop") {
        s.stop();
    } else if (cmd == "quit") {
        s.stop();
        return false;
    } else {
        s.say("info string unknown command: " + std::string(cmd));
    }
    return true;
}

int run_session(std::FILE* in, std::FILE* out) {
    Session session(out);
    std::string line;
    // An int, so that EOF stays distinct from every byte value.
    int c = 0;
    while ((c = std::fgetc(in)) != EOF) {
        if (c != '\n') {
            // A line longer than any command is cut off rather than grown
            // without bound.
            if (line.size() < 1 << 16) line += static_cast<char>(c);
            continue;
        }
        if (!session.handle(line)) return 0;
        line.clear();
    }
    // The last line may lack its newline and is still carried out. Waiting afterwards lets
    // commands piped from a file get their bestmove, whereas quit stops the search.
    if (!line.empty()) session.handle(line);
    session.wait();
    return 0;
}

}  // namespace janggi::uci
