/*
 * Converts between FEN text and board positions and installs a position in the engine. parse_fen
 * splits the text at spaces, hands the first field to parse_board and reads the side to move from
 * the second; format_fen writes the same two fields back. Parsing touches only the caller's
 * Position, so a refused text leaves the engine as it was until load_position is called.
 */
#include "bench/engine/reference/engine_reference/Fen.h"

#include <cstdio>

#include "bench/engine/reference/engine_reference/EngineState.h"

namespace janggi {

namespace {

// Letters by kind: general, chariot, cannon, horse, guard, elephant, soldier.
constexpr char kLetters[7] = {'k', 'r', 'c', 'n', 'a', 'b', 'p'};
constexpr int32_t kMaxOfKind[7] = {1, 2, 2, 2, 2, 2, 5};
constexpr const char* kKindNames[7] = {"general", "chariot",  "cannon", "horse",
                                       "guard",   "elephant", "soldier"};

// Returns -1 for any character that is not a piece letter, including '0', which parse_board does
// not take as a run of empty cells.
int32_t code_of_letter(char ch) {
    const bool upper = ch >= 'A' && ch <= 'Z';
    const char lower = upper ? static_cast<char>(ch - 'A' + 'a') : ch;
    for (int32_t kind = 0; kind < 7; ++kind) {
        if (kLetters[kind] == lower) return (upper ? kCho : kHan) + kind;
    }
    return -1;
}

std::string printable(char ch) {
    char buf[8];
    if (ch >= 0x20 && ch < 0x7f) {
        std::snprintf(buf, sizeof buf, "'%c'", ch);
    } else {
        // Going through unsigned char keeps a byte above 0x7f at two digits; a signed char would
        // be widened to eight and cut off by the buffer.
        std::snprintf(buf, sizeof buf, "0x%02x",
                      static_cast<unsigned>(static_cast<unsigned char>(ch)));
    }
    return buf;
}

bool parse_board(std::string_view field, Position& out, std::string& error) {
    int32_t counts[2][7] = {};
    int32_t row = 0;
    int32_t col = 0;
    for (std::size_t i = 0; i <= field.size(); ++i) {
        // The loop runs one step past the end and pretends to see a '/', so the last rank goes
        // through the same width check as the others. A real '/' after the tenth rank is then
        // refused as an eleventh.
        const char ch = i < field.size() ? field[i] : '/';
        if (ch == '/') {
            if (row >= kRows) {
                error = "the board has more than 10 ranks";
                return false;
            }
            // Only a rank that is too short can fail here, because the checks below stop one that
            // is too wide before it is written.
            if (col != kCols) {
                error = "rank " + std::to_string(row + 1) + " is " + std::to_string(col) +
                        " cells wide, not 9";
                return false;
            }
            ++row;
            col = 0;
            continue;
        }
        if (row >= kRows) {
            error = "the board has more than 10 ranks";
            return false;
        }
        if (ch >= '1' && ch <= '9') {
            const int32_t run = ch - '0';
            // Tested before any cell is written: at column 7 a '3' would reach 10 and run off the
            // rank.
            if (col + run > kCols) {
                error = "rank " + std::to_string(row + 1) + " is more than 9 cells wide";
                return false;
            }
            for (int32_t k = 0; k < run; ++k) out.board[row][col++] = {kNone, kNone};
            continue;
        }
        const int32_t code = code_of_letter(ch);
        if (code < 0) {
            error = "unexpected character " + printable(ch) + " in rank " + std::to_string(row + 1);
            return false;
        }
        if (col >= kCols) {
            error = "rank " + std::to_string(row + 1) + " is more than 9 cells wide";
            return false;
        }
        const int32_t colour = colour_of_code(code);
        const int32_t kind = kind_of_code(code);
        // Counts the piece first and then compares, so the second general of a side (2 > 1) is
        // refused. There is no lower limit: a board without generals is accepted.
        if (++counts[colour == kCho ? 0 : 1][kind] > kMaxOfKind[kind]) {
            error = std::string("too many ") + (colour == kCho ? "cho " : "han ") +
                    kKindNames[kind] + "s (at most " + std::to_string(kMaxOfKind[kind]) + ")";
            return false;
        }
        out.board[row][col++] = {code, colour};
    }
    if (row != kRows) {
        error = "the board has " + std::to_string(row) + " ranks, not 10";
        return false;
    }
    return true;
}

}  // namespace

bool parse_fen(std::string_view text, Position& out, std::string& error) {
    if (text.size() > kMaxFenLength) {
        error = "the FEN is longer than " + std::to_string(kMaxFenLength) + " characters";
        return false;
    }
    std::string_view fields[6];
    std::size_t nfields = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        // Reached when only trailing spaces were left.
        if (pos >= text.size()) break;
        std::size_t end = pos;
        while (end < text.size() && text[end] != ' ') ++end;
        if (nfields == 6) {
            error = "the FEN has more than 6 fields";
            return false;
        }
        fields[nfields++] = text.substr(pos, end - pos);
        pos = end;
    }
    if (nfields == 0) {
        error = "the FEN is empty";
        return false;
    }
    if (!parse_board(fields[0], out, error)) return false;
    // A text with just the board field means cho to move.
    out.side_to_move = kCho;
    if (nfields >= 2) {
        if (fields[1] == "w") {
            out.side_to_move = kCho;
        } else if (fields[1] == "b") {
            out.side_to_move = kHan;
        } else {
            error = "the side to move must be 'w' (cho) or 'b' (han)";
            return false;
        }
    }
    return true;
}

// The inverse of code_of_letter: code 1 gives 'R' and code 8 gives 'r'. The range test keeps other
// codes away from the letter table.
char piece_letter(int32_t code) {
    if (code < 0 || code >= kNone) return ' ';
    const char lower = kLetters[kind_of_code(code)];
    return code < kHan ? static_cast<char>(lower - 'a' + 'A') : lower;
}

// Cells with a code outside 0..13 are written as empty, so the owner of an unplaced back-rank cell
// is lost in the text. A rank with only a han general on column 4 becomes "4k4"; a run is at most
// 9 cells, so one digit is enough.
std::string format_fen(const _MSTONE (&board)[kRows][kCols], int32_t side_to_move) {
    std::string text;
    for (int32_t row = 0; row < kRows; ++row) {
        if (row > 0) text += '/';
        int32_t run = 0;
        for (int32_t col = 0; col < kCols; ++col) {
            const int32_t code = board[row][col].nType;
            if (code < 0 || code >= kNone) {
                ++run;
                continue;
            }
            if (run > 0) text += static_cast<char>('0' + run);
            run = 0;
            text += piece_letter(code);
        }
        if (run > 0) text += static_cast<char>('0' + run);
    }
    text += side_to_move == kHan ? " b" : " w";
    return text;
}

// Any bottom_colour other than han is taken as cho. The position's side_to_move is not stored in
// the engine's state, so the caller has to keep track of it.
void load_position(const Position& position, int32_t bottom_colour) {
    m_uStone = bottom_colour == kHan ? kHan : kCho;
    m_eStone = other_colour(m_uStone);
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t col = 0; col < kCols; ++col) {
            m_pan[row][col] = position.board[row][col];
            m_dpan[row][col] = position.board[row][col];
        }
    }
    m_bJang = false;
    m_bEnd = false;
    m_nConfirmN = 0;
    m_nConfirm = kNone;
    m_nLastX = -1;
    m_nLastY = -1;
}

}  // namespace janggi
