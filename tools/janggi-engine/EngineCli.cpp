// [SECTION] Options
// [SECTION] Output helpers
// [SECTION] Commands
// [SECTION] Entry
#include "EngineCli.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Fen.h"
#include "engine/MoveGen.h"
#include "engine/Perft.h"

namespace janggi::cli {

namespace {

constexpr const char* kUsage =
    "usage: janggi-engine COMMAND [options]\n"
    "commands:\n"
    "  moves [ROW,COL]   destinations of every piece of the side to move, in generation\n"
    "                    order, or of the piece on one cell (row 0..9 from the top,\n"
    "                    column 0..8 from the left)\n"
    "  perft N           pseudo-legal move counts for depths 1..N (N = 1..8), and the\n"
    "                    same counting only moves that leave the mover's general safe\n"
    "  demo              the start position of every arrangement pair, with a few\n"
    "                    legal first moves\n"
    "options:\n"
    "  --fen FEN         the position (default: the start position); ranks from the\n"
    "                    top, r n b a k c p = chariot horse elephant guard general\n"
    "                    cannon soldier, upper case cho, lower case han; 'w' or 'b'\n"
    "                    after the board gives the side to move\n"
    "  --bottom cho|han  the side whose pieces start at the bottom (default cho)\n"
    "  --side cho|han    the side to move (default: the FEN's, or cho)\n"
    "  --arrangement B,T horse/elephant arrangements 0..3 of the bottom and top side\n"
    "                    for the start position (default 0,0)\n"
    "  --help            this text\n";

// [SECTION] Options

struct Options {
    std::string_view command;
    std::vector<std::string_view> operands;
    std::string_view fen;
    bool has_fen = false;
    int32_t bottom = kCho;
    int32_t side = -1;
    int32_t arrangement_bottom = 0;
    int32_t arrangement_top = 0;
    bool help = false;
};

// The one error line of a failed run.
struct Failure {
    std::string message;
};

bool parse_int(std::string_view text, int32_t low, int32_t high, int32_t& value) {
    int32_t parsed = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed);
    if (result.ec != std::errc() || result.ptr != end || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

bool parse_pair(std::string_view text, int32_t low1, int32_t high1, int32_t low2, int32_t high2,
                int32_t& a, int32_t& b) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    return parse_int(text.substr(0, comma), low1, high1, a) &&
           parse_int(text.substr(comma + 1), low2, high2, b);
}

bool parse_colour(std::string_view text, int32_t& colour) {
    if (text == "cho") {
        colour = kCho;
    } else if (text == "han") {
        colour = kHan;
    } else {
        return false;
    }
    return true;
}

bool parse_options(std::span<const std::string_view> args, Options& opts, Failure& fail) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg.size() < 2 || arg.substr(0, 2) != "--") {
            if (opts.command.empty()) {
                opts.command = arg;
            } else {
                opts.operands.push_back(arg);
            }
            continue;
        }
        std::string_view name = arg;
        std::string_view value;
        bool has_value = false;
        if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            has_value = true;
        }
        if (name == "--help") {
            opts.help = true;
            continue;
        }
        if (name != "--fen" && name != "--bottom" && name != "--side" && name != "--arrangement") {
            fail.message = "unknown option '" + std::string(name) + "' (see --help)";
            return false;
        }
        if (!has_value) {
            if (i + 1 >= args.size()) {
                fail.message = "option " + std::string(name) + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (name == "--fen") {
            opts.fen = value;
            opts.has_fen = true;
        } else if (name == "--bottom") {
            if (!parse_colour(value, opts.bottom)) {
                fail.message = "--bottom must be cho or han";
                return false;
            }
        } else if (name == "--side") {
            if (!parse_colour(value, opts.side)) {
                fail.message = "--side must be cho or han";
                return false;
            }
        } else if (!parse_pair(value, 0, 3, 0, 3, opts.arrangement_bottom, opts.arrangement_top)) {
            fail.message = "--arrangement must be two codes 0..3 such as 1,2";
            return false;
        }
    }
    return true;
}

// Puts the chosen position into the engine; returns the side to move or -1.
int32_t set_up_position(const Options& opts, Failure& fail) {
    int32_t side = kCho;
    if (opts.has_fen) {
        Position position;
        std::string error;
        if (!parse_fen(opts.fen, position, error)) {
            fail.message = "bad FEN: " + error;
            return -1;
        }
        load_position(position, opts.bottom);
        side = position.side_to_move;
    } else {
        J_init_ready(opts.bottom, other_colour(opts.bottom), opts.arrangement_bottom,
                     opts.arrangement_top);
    }
    return opts.side >= 0 ? opts.side : side;
}

// [SECTION] Output helpers

const char* colour_name(int32_t colour) { return colour == kHan ? "han" : "cho"; }

void print_board(std::FILE* out) {
    std::fprintf(out, "     0 1 2 3 4 5 6 7 8\n");
    for (int32_t row = 0; row < kRows; ++row) {
        std::fprintf(out, "  %d ", row);
        for (int32_t col = 0; col < kCols; ++col) {
            const int32_t code = m_pan[row][col].nType;
            std::fprintf(out, " %c", code == kNone ? '.' : piece_letter(code));
        }
        std::fprintf(out, "\n");
    }
}

void print_position(std::FILE* out, int32_t side) {
    print_board(out);
    std::fprintf(out, "  %s at the bottom, %s to move\n  fen %s\n", colour_name(m_uStone),
                 colour_name(side), format_fen(m_pan, side).c_str());
}

// Prints the destinations of one piece; returns how many there were.
int32_t print_piece_moves(std::FILE* out, int32_t row, int32_t col) {
    int32_t rows[kMovesPerPiece];
    int32_t cols[kMovesPerPiece];
    const int32_t count = J_find_point(rows, cols, row, col);
    const int32_t code = m_pan[row][col].nType;
    std::fprintf(out, "%c (%d,%d):", code == kNone ? '.' : piece_letter(code), row, col);
    for (int32_t i = 0; i < count; ++i) std::fprintf(out, " (%d,%d)", rows[i], cols[i]);
    std::fprintf(out, "%s\n", count == 0 ? " none" : "");
    return count;
}

// [SECTION] Commands

int command_moves(const Options& opts, std::FILE* out, Failure& fail) {
    int32_t row = -1;
    int32_t col = -1;
    if (opts.operands.size() > 1) {
        fail.message = "moves takes at most one cell";
        return kExitBadInput;
    }
    if (opts.operands.size() == 1 &&
        !parse_pair(opts.operands[0], 0, kRows - 1, 0, kCols - 1, row, col)) {
        fail.message = "a cell is ROW,COL with row 0..9 and column 0..8, such as 9,1";
        return kExitBadInput;
    }
    const int32_t side = set_up_position(opts, fail);
    if (side < 0) return kExitBadInput;
    print_position(out, side);
    if (row >= 0) {
        print_piece_moves(out, row, col);
        return kExitOk;
    }
    int32_t total = 0;
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kCols; ++c) {
            const _MSTONE& cell = m_pan[r][c];
            if (cell.nType != kNone && cell.nColor == side) total += print_piece_moves(out, r, c);
        }
    }
    std::fprintf(out, "%d moves for %s\n", total, colour_name(side));
    return kExitOk;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int command_perft(const Options& opts, std::FILE* out, Failure& fail) {
    int32_t depth = 0;
    if (opts.operands.size() != 1 || !parse_int(opts.operands[0], 1, 8, depth)) {
        fail.message = "perft needs one depth 1..8, such as: perft 5";
        return kExitBadInput;
    }
    const int32_t side = set_up_position(opts, fail);
    if (side < 0) return kExitBadInput;
    print_position(out, side);
    std::fprintf(out, "depth %20s %20s\n", "pseudo-legal", "legal");
    uint64_t nodes = 0;
    double seconds = 0.0;
    for (int32_t d = 1; d <= depth; ++d) {
        const auto start = std::chrono::steady_clock::now();
        nodes = perft(d, side);
        seconds = seconds_since(start);
        const uint64_t legal = perft_legal(d, side);
        std::fprintf(out, "%5d %20llu %20llu\n", d, static_cast<unsigned long long>(nodes),
                     static_cast<unsigned long long>(legal));
        std::fflush(out);
    }
    std::fprintf(out, "pseudo-legal perft %d: %llu nodes in %.3f s, %.1f million nodes/s\n", depth,
                 static_cast<unsigned long long>(nodes), seconds,
                 seconds > 0.0 ? static_cast<double>(nodes) / seconds / 1e6 : 0.0);
    return kExitOk;
}

int command_demo(const Options& opts, std::FILE* out, Failure& fail) {
    if (!opts.operands.empty() || opts.has_fen) {
        fail.message = "demo takes no position and no operands";
        return kExitBadInput;
    }
    constexpr int32_t kShownMoves = 7;
    for (int32_t bottom_arr = 0; bottom_arr < 4; ++bottom_arr) {
        for (int32_t top_arr = 0; top_arr < 4; ++top_arr) {
            J_init_ready(opts.bottom, other_colour(opts.bottom), bottom_arr, top_arr);
            std::fprintf(out, "arrangements: %s (bottom) %d, %s (top) %d\n", colour_name(m_uStone),
                         bottom_arr, colour_name(m_eStone), top_arr);
            print_position(out, kCho);
            _MMOVE list[kMovesPerSide];
            const int32_t count = find_allmove(list, 0, kCho);
            std::fprintf(out, "  %d moves for cho; a legal one of each kind:", count);
            int32_t shown = 0;
            uint32_t kinds_shown = 0;
            for (int32_t i = 0; i < count && shown < kShownMoves; ++i) {
                const int32_t kind = kind_of_code(m_pan[list[i].nFromY][list[i].nFromX].nType);
                const uint32_t bit = 1u << kind;
                if ((kinds_shown & bit) != 0) continue;
                do_move(list[i]);
                const bool safe = !is_jangun(kCho);
                undo_move(list[i]);
                if (!safe) continue;
                std::fprintf(out, " %c(%d,%d)-(%d,%d)",
                             piece_letter(m_pan[list[i].nFromY][list[i].nFromX].nType),
                             list[i].nFromY, list[i].nFromX, list[i].nToY, list[i].nToX);
                ++shown;
                kinds_shown |= bit;
            }
            std::fprintf(out, "\n\n");
        }
    }
    return kExitOk;
}

}  // namespace

// [SECTION] Entry

int run(std::span<const std::string_view> args, std::FILE* out, std::FILE* err) {
    Options opts;
    Failure fail;
    int code = kExitBadInput;
    if (!parse_options(args, opts, fail)) {
        code = kExitBadInput;
    } else if (opts.help) {
        std::fputs(kUsage, out);
        return kExitOk;
    } else if (opts.command.empty()) {
        fail.message = "no command given (moves, perft, demo; see --help)";
    } else if (opts.command == "moves") {
        code = command_moves(opts, out, fail);
    } else if (opts.command == "perft") {
        code = command_perft(opts, out, fail);
    } else if (opts.command == "demo") {
        code = command_demo(opts, out, fail);
    } else {
        fail.message = "unknown command '" + std::string(opts.command) + "' (see --help)";
    }
    if (code != kExitOk) std::fprintf(err, "janggi-engine: %s\n", fail.message.c_str());
    return code;
}

}  // namespace janggi::cli
