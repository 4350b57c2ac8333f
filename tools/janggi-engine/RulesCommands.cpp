// The rules commands of janggi-engine: moves, perft and the demo.
#include <chrono>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/Fen.h"
#include "engine/MoveGen.h"
#include "engine/Perft.h"
#include "tools/janggi-engine/CliCommon.h"
#include "tools/janggi-engine/EngineCli.h"

namespace janggi::cli {

namespace {

// Prints the destinations of one piece; returns how many there were.
int32_t print_piece_moves(std::FILE* out, int32_t row, int32_t col) {
    int32_t rows[kMovesPerPiece];
    int32_t cols[kMovesPerPiece];
    // Fills the two arrays in parallel, entry i of each making one destination, and returns how
    // many are in use.
    const int32_t count = J_find_point(rows, cols, row, col);
    const int32_t code = m_pan[row][col].nType;
    // An empty cell has no piece letter, so it is shown as '.'.
    std::fprintf(out, "%c (%d,%d):", code == kNone ? '.' : piece_letter(code), row, col);
    for (int32_t i = 0; i < count; ++i) std::fprintf(out, " (%d,%d)", rows[i], cols[i]);
    std::fprintf(out, "%s\n", count == 0 ? " none" : "");
    return count;
}

}  // namespace

int command_moves(const Options& opts, std::FILE* out, Failure& fail) {
    // A row of -1 means no cell was given; parse_pair replaces it with 0..9.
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
    // A negative side means the position was refused and fail already says why.
    if (side < 0) return kExitBadInput;
    print_position(out, side);
    if (row >= 0) {
        // A named cell is listed whichever side owns it, and no total follows.
        print_piece_moves(out, row, col);
        return kExitOk;
    }
    int32_t total = 0;
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kCols; ++c) {
            const _MSTONE& cell = m_pan[r][c];
            // The colour is compared only on occupied cells, and the row-by-row scan sets the
            // order of the printed lines.
            if (cell.nType != kNone && cell.nColor == side) total += print_piece_moves(out, r, c);
        }
    }
    std::fprintf(out, "%d moves for %s\n", total, colour_name(side));
    return kExitOk;
}

// Counts every depth from 1 up to the one asked for, each from scratch on the same position. nodes
// and seconds are overwritten in each round, so the closing line describes the last depth alone.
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
        // Read before perft_legal runs, so the reported speed covers the pseudo-legal count only.
        seconds = seconds_since(start);
        const uint64_t legal = perft_legal(d, side);
        std::fprintf(out, "%5d %20llu %20llu\n", d, static_cast<unsigned long long>(nodes),
                     static_cast<unsigned long long>(legal));
        // Each depth takes much longer than the one before, so finished rows are shown at once.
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
    // There are seven kinds of piece and each is shown at most once, so after seven the scan can
    // stop.
    constexpr int32_t kShownMoves = 7;
    for (int32_t bottom_arr = 0; bottom_arr < 4; ++bottom_arr) {
        for (int32_t top_arr = 0; top_arr < 4; ++top_arr) {
            // Sets up the board afresh for each pair; the colour names below are then read from
            // the engine's globals.
            J_init_ready(opts.bottom, other_colour(opts.bottom), bottom_arr, top_arr);
            std::fprintf(out, "arrangements: %s (bottom) %d, %s (top) %d\n", colour_name(m_uStone),
                         bottom_arr, colour_name(m_eStone), top_arr);
            print_position(out, kCho);
            _MMOVE list[kMovesPerSide];
            // Cho is listed whichever side is at the bottom. The count is taken before the safety
            // test below, so it may include moves that expose the general.
            const int32_t count = find_allmove(list, 0, kCho);
            std::fprintf(out, "  %d moves for cho; a legal one of each kind:", count);
            int32_t shown = 0;
            uint32_t kinds_shown = 0;
            for (int32_t i = 0; i < count && shown < kShownMoves; ++i) {
                // Has to be read while the piece is still on its starting cell.
                const int32_t kind = kind_of_code(m_pan[list[i].nFromY][list[i].nFromX].nType);
                const uint32_t bit = 1u << kind;
                // The bit is set only after a move is printed, so a kind whose first move is
                // unsafe gets another chance with its next one.
                if ((kinds_shown & bit) != 0) continue;
                do_move(list[i]);
                const bool safe = !is_jangun(kCho);
                // Undone before the result is acted on, so both paths leave the board unchanged
                // and the letter below can be read from the starting cell.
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

}  // namespace janggi::cli
