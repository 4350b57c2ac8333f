// The janggi-engine command line: usage text and the command dispatch.
#include "tools/janggi-engine/EngineCli.h"

#include <string>

#include "tools/janggi-engine/CliCommon.h"
#include "tools/janggi-engine/ConvertCommand.h"
#include "tools/janggi-engine/Uci.h"

namespace janggi::cli {

namespace {

// Adjacent literals join into one string, so a single fputs prints the whole text and each piece
// has to bring its own \n. The ranges quoted here are prose only: perft's 1..8, for instance, is
// enforced in command_perft, so a changed limit has to be changed in both places.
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
    "  search            the computer's move for the side to move, which plays from the\n"
    "                    top of the board: move, score, nodes, time, nodes/s\n"
    "  uci               speaks the UCI protocol on standard input and output\n"
    "                    (UCI_Variant janggi; see the README)\n"
    "  bench             searches a fixed set of positions at every level and prints\n"
    "                    time, nodes and nodes/s per level\n"
    "  convert IN OUT    a game record from one form to another, each told by its\n"
    "                    extension: .sav (the game's binary record, with the .info\n"
    "                    file beside it), .gib (Korean record text) or .pgn\n"
    "options:\n"
    "  --fen FEN         the position (default: the start position); ranks from the\n"
    "                    top, r n b a k c p = chariot horse elephant guard general\n"
    "                    cannon soldier, upper case cho, lower case han; 'w' or 'b'\n"
    "                    after the board gives the side to move\n"
    "  --bottom cho|han  the side whose pieces start at the bottom (default cho; for\n"
    "                    search, the side not to move)\n"
    "  --side cho|han    the side to move (default: the FEN's, or cho)\n"
    "  --arrangement B,T horse/elephant arrangements 0..3 of the bottom and top side\n"
    "                    for the start position (default 0,0)\n"
    "  --level 0..5|master  search strength (default 5); master is the strongest\n"
    "  --think S         think time of the levels in whole seconds (default 43)\n"
    "  --time S          think time of the master in seconds, such as 0.5 (default 3)\n"
    "  --threads N       threads of the master's search (default 1)\n"
    "  --hash MB         the master's table size (default 64)\n"
    "  --captures N      captures the game has seen before the position (default 0;\n"
    "                    the levels search one more ply after 19)\n"
    "  --seed N          seed of the tie-break between equal moves (default: the time)\n"
    "  --help            this text\n"
    "options of bench:\n"
    "  --positions FILE  times the positions of the file instead (one FEN a line,\n"
    "                    optionally followed by --bottom cho|han; the command's\n"
    "                    --bottom is the default, else the side not to move), with\n"
    "                    a line per position\n"
    "  --level 0..5      only this level (default: every level)\n";

}  // namespace

// The order of the tests decides which answer wins. A bad option value beats --help, so "perft
// --level 9 --help" is refused, while --help beats a missing or unknown command, so "--help fly"
// prints the usage. Commands write results to out and leave the reason for a refusal in fail.
int run(std::span<const std::string_view> args, std::FILE* out, std::FILE* err) {
    Options opts;
    Failure fail;
    // Starting from bad input lets the branches for a missing or unknown command set just the
    // message.
    int code = kExitBadInput;
    if (!parse_options(args, opts, fail)) {
        code = kExitBadInput;
    } else if (opts.help) {
        // Help that was asked for is a result, so it goes to out with exit code 0 and leaves err
        // empty.
        std::fputs(kUsage, out);
        return kExitOk;
    } else if (opts.command.empty()) {
        // An empty argument list parses without error and ends up here.
        fail.message =
            "no command given (moves, perft, demo, search, bench, convert, uci; see --help)";
    } else if (opts.command == "moves") {
        code = command_moves(opts, out, fail);
    } else if (opts.command == "perft") {
        code = command_perft(opts, out, fail);
    } else if (opts.command == "demo") {
        code = command_demo(opts, out, fail);
    } else if (opts.command == "search") {
        code = command_search(opts, out, fail);
    } else if (opts.command == "bench") {
        code = command_bench(opts, out, fail);
    } else if (opts.command == "convert") {
        code = command_convert(opts, out, fail);
    } else if (opts.command == "uci") {
        // The session's own exit code is passed on and the error line below is skipped, since uci
        // gets no fail to put a message in. Its input is the process's stdin because run has no
        // parameter for an input stream.
        return uci::run_session(stdin, out);
    } else {
        // The command is a string_view, which has no operator+ with a literal here, so it is
        // copied into a std::string first.
        fail.message = "unknown command '" + std::string(opts.command) + "' (see --help)";
    }
    // Refusals from the parser and the commands are printed here, once. The promise of one line on
    // err therefore holds as long as messages contain no newline.
    if (code != kExitOk) std::fprintf(err, "janggi-engine: %s\n", fail.message.c_str());
    return code;
}

}  // namespace janggi::cli
