/*
 * Turns cells and moves into UCI text and back, and referees the moves of a game. Text becomes
 * cell numbers in parse_move(), and play() accepts them only as a pass or when the board lists the
 * move as legal. set_position() must succeed on a Game before play() is used on it. Errors come
 * back as false with a message for the caller to print.
 */
#include "tools/janggi-engine/UciNotation.h"

#include "engine/Fen.h"

namespace janggi::uci {

std::string cell_text(int32_t sq) {
    // Rows count from the top, ranks from the bottom: cell 76 is row 8, column 4, so "e" and 10 -
    // 8 = 2.
    const int32_t row = sq / kCols;
    const int32_t col = sq % kCols;
    std::string text(1, static_cast<char>('a' + col));
    text += std::to_string(kRows - row);
    return text;
}

std::string move_text(master::Move m) {
    return cell_text(master::move_from(m)) + cell_text(master::move_to(m));
}

namespace {

// Reads one cell at text[pos...]; advances pos.
bool parse_cell(std::string_view text, std::size_t& pos, int32_t& sq) {
    if (pos >= text.size() || text[pos] < 'a' || text[pos] > 'i') return false;
    const int32_t col = text[pos] - 'a';
    ++pos;
    int32_t rank = 0;
    std::size_t digits = 0;
    // Two digits at most, enough for rank 10. In "a10a9" the second letter ends the first cell.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 2) {
        rank = rank * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits == 0 || rank < 1 || rank > kRows) return false;
    sq = (kRows - rank) * kCols + col;
    return true;
}

}  // namespace

bool parse_move(std::string_view text, int32_t& from, int32_t& to) {
    std::size_t pos = 0;
    if (!parse_cell(text, pos, from) || !parse_cell(text, pos, to)) return false;
    // Text left over after the second cell makes the move invalid.
    return pos == text.size();
}

bool set_position(std::string_view fen, Game& game, std::string& error) {
    if (fen == "startpos") fen = kStartFen;
    Position position;
    if (!parse_fen(fen, position, error)) return false;
    if (!game.board.set(position.board, position.side_to_move, kHan)) {
        error = "the position needs one general of each side";
        return false;
    }
    game.plies = 0;
    return true;
}

bool play(std::string_view move, Game& game, std::string& error) {
    int32_t from = 0;
    int32_t to = 0;
    if (!parse_move(move, from, to)) {
        error = "not a move: " + std::string(move);
        return false;
    }
    master::Board& board = game.board;
    if (!board.has_room()) {
        error = "too many moves in one position command";
        return false;
    }
    // A pass is tried before the list of legal moves and only the mover's own general counts;
    // another cell given twice goes on to that list.
    if (from == to && from == board.general(board.side())) {
        board.make_null();
        ++game.plies;
        return true;
    }
    master::Move list[master::kMaxMoves];
    const int32_t count = board.legal_moves(list);
    const master::Move wanted = master::make_move(from, to);
    for (int32_t i = 0; i < count; ++i) {
        if (list[i] != wanted) continue;
        board.make(wanted);
        ++game.plies;
        return true;
    }
    error = "not a legal move here: " + std::string(move);
    return false;
}

}  // namespace janggi::uci
