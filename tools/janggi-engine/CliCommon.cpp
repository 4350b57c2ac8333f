/*
 * Turns the command line into an Options value, puts the chosen position on the engine's board and
 * prints that board. parse_options splits the words into items first and then applies them one by
 * one, with each value checked against its range; the first error ends the parse with one message
 * in Failure. set_up_position expects options that parsed successfully and changes the engine's
 * global board, which print_position reads afterwards. The number parsers share one rule: the
 * entire text must be consumed.
 */
#include "tools/janggi-engine/CliCommon.h"

#include <charconv>
#include <utility>

#include "base/CommandLine.h"

#include "engine/Engine.h"
#include "engine/Fen.h"
#include "engine/MasterPlay.h"

namespace janggi::cli {

namespace {

// Only the two lower-case names are accepted; on any other text colour keeps its old value.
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

// from_chars takes no leading space or plus sign and stops at the first character that does not
// fit, so comparing its end pointer with the end of the text refuses "12x". A number too large for
// long sets an error code, and value stays unchanged.
bool parse_long(std::string_view text, long& value) {
    long parsed = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed);
    if (result.ec != std::errc() || result.ptr != end) return false;
    value = parsed;
    return true;
}

// Every option but --help takes one value, as the next word or after "=".
constexpr vkutils::CommandLineOption kOptions[] = {
    {"help"},          {"fen", 1, 1},      {"bottom", 1, 1}, {"side", 1, 1}, {"arrangement", 1, 1},
    {"level", 1, 1},   {"think", 1, 1},    {"seed", 1, 1},   {"time", 1, 1}, {"positions", 1, 1},
    {"threads", 1, 1}, {"captures", 1, 1}, {"hash", 1, 1},
};

// Seconds with an optional fraction, such as 3 or 0.25.
bool parse_seconds(std::string_view text, double& value) {
    double parsed = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed);
    // from_chars also reads "nan" and "inf". The negated comparison refuses NaN, for which parsed
    // <= 0.0 would be false, and the upper limit refuses infinity.
    if (result.ec != std::errc() || result.ptr != end || !(parsed > 0.0) || parsed > 3600.0) {
        return false;
    }
    value = parsed;
    return true;
}

// Stores one option's value, or sets the message and returns false. The has_ flags record that an
// option was given, which the value alone cannot tell: --level 5 equals the default. A name
// without a branch here is accepted without effect, so a new entry in kOptions needs its own
// branch.
bool apply_option(std::string_view name, std::string_view value, Options& opts, Failure& fail) {
    if (name == "--fen") {
        opts.fen = value;
        opts.has_fen = true;
    } else if (name == "--bottom") {
        if (!parse_colour(value, opts.bottom)) {
            fail.message = "--bottom must be cho or han";
            return false;
        }
        opts.has_bottom = true;
    } else if (name == "--side") {
        if (!parse_colour(value, opts.side)) {
            fail.message = "--side must be cho or han";
            return false;
        }
    } else if (name == "--arrangement") {
        if (!parse_pair(value, 0, 3, 0, 3, opts.arrangement_bottom, opts.arrangement_top)) {
            fail.message = "--arrangement must be two codes 0..3 such as 1,2";
            return false;
        }
    } else if (name == "--level") {
        // The word is tested before the number, because parse_int would refuse it. The numeric
        // range ends at 5, so the master level can be chosen by name only.
        if (value == "master") {
            opts.level = kMasterLevel;
        } else if (!parse_int(value, 0, 5, opts.level)) {
            fail.message = "--level must be 0..5 or master";
            return false;
        }
        opts.has_level = true;
    } else if (name == "--time") {
        if (!parse_seconds(value, opts.seconds)) {
            fail.message = "--time must be seconds above 0 and up to 3600, such as 2.5";
            return false;
        }
        opts.has_seconds = true;
    } else if (name == "--threads") {
        if (!parse_int(value, 1, 64, opts.threads)) {
            fail.message = "--threads must be 1..64";
            return false;
        }
    } else if (name == "--hash") {
        if (!parse_int(value, 1, 4096, opts.hash_mb)) {
            fail.message = "--hash must be megabytes 1..4096";
            return false;
        }
    } else if (name == "--captures") {
        if (!parse_int(value, 0, 30, opts.captures)) {
            fail.message = "--captures must be 0..30";
            return false;
        }
    } else if (name == "--think") {
        if (!parse_int(value, 1, 3600, opts.think)) {
            fail.message = "--think must be whole seconds 1..3600";
            return false;
        }
    } else if (name == "--seed") {
        if (!parse_long(value, opts.seed)) {
            fail.message = "--seed must be an integer";
            return false;
        }
        opts.has_seed = true;
    } else if (name == "--positions") {
        opts.positions = value;
        opts.has_positions = true;
    }
    return true;
}

}  // namespace

// Both limits are inclusive: with 1..64, "64" passes while "0", "65", "6x" and empty text fail.
// value is written only on success, so a default survives a refused text.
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
    // Splits at the first comma. In "1,2,3" the second part is "2,3", which parse_int refuses
    // because it stops at the comma. When the first number is good and the second is not, a has
    // already been written, so callers should not use either after a false result.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    return parse_int(text.substr(0, comma), low1, high1, a) &&
           parse_int(text.substr(comma + 1), low2, high2, b);
}

bool parse_options(std::span<const std::string_view> args, Options& opts, Failure& fail) {
    // The splitter works on owned strings, so the views are copied first.
    const std::vector<std::string> words(args.begin(), args.end());
    std::vector<vkutils::CommandLineItem> items;
    vkutils::CommandLineFault fault;
    if (!vkutils::splitCommandLine(words, kOptions, true, &items, &fault)) {
        fail.message = fault.kind == vkutils::CommandLineFault::Kind::MissingValue
                           ? "option " + fault.option + " needs a value"
                           : "unknown option '" + fault.option + "' (see --help)";
        return false;
    }
    // Items are applied in order and the loop stops at the first bad value, so opts may be partly
    // filled when false is returned. --help does not end the loop; a bad value after it still
    // fails the run.
    for (vkutils::CommandLineItem& item : items) {
        if (item.option.empty()) {
            // The first plain word is the command, the others its operands.
            if (opts.command.empty()) {
                opts.command = std::move(item.values.front());
            } else {
                opts.operands.push_back(std::move(item.values.front()));
            }
        } else if (item.option == "--help") {
            opts.help = true;
        } else if (!apply_option(item.option, item.values.front(), opts, fail)) {
            return false;
        }
    }
    return true;
}

int32_t set_up_position(const Options& opts, Failure& fail) {
    int32_t side = kCho;
    if (opts.has_fen) {
        Position position;
        std::string error;
        // The FEN is parsed into a local value, so a bad one leaves the engine's board as it was.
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
    // An explicit --side wins over the side named in the FEN. The default of -1 means not given;
    // without a FEN the fallback is cho.
    return opts.side >= 0 ? opts.side : side;
}

const char* colour_name(int32_t colour) { return colour == kHan ? "han" : "cho"; }

// A row begins with four characters, two spaces, a one-digit number and a space, and each cell
// adds a space and a letter. Column 0 thus falls under the header's 0, which follows five spaces.
// The header lists nine columns by hand and has to match kCols.
void print_position(std::FILE* out, int32_t side) {
    std::fprintf(out, "     0 1 2 3 4 5 6 7 8\n");
    for (int32_t row = 0; row < kRows; ++row) {
        std::fprintf(out, "  %d ", row);
        for (int32_t col = 0; col < kCols; ++col) {
            const int32_t code = m_pan[row][col].nType;
            std::fprintf(out, " %c", code == kNone ? '.' : piece_letter(code));
        }
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "  %s at the bottom, %s to move\n  fen %s\n", colour_name(m_uStone),
                 colour_name(side), format_fen(m_pan, side).c_str());
}

// steady_clock never goes backwards, so a change of the system time cannot distort the measured
// span.
double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace janggi::cli
