/*
 * Replays records on the engine's global board to prove that they can be played. layOutStart sets
 * up the two arrangements and takes off the handicap pieces; playRecord then tests each turn
 * against the board as it stands and makes the move, so every check depends on the turns before
 * it. buildFromText turns parsed text into a record, plays it the same way and stores what each
 * turn took. Each run overwrites the engine's position, and a failed one leaves it where it
 * stopped.
 */
#include "records/RecordRules.h"

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "records/TextScan.h"

namespace records {

namespace {

std::string turnError(int turn, const char* what) {
    char head[32];
    std::snprintf(head, sizeof head, "turn %d: ", turn + 1);
    return head + std::string(what);
}

// Asks the engine where the piece on the from cell can go now, so it must run before J_set_move
// makes the move.
bool canReach(const _TurnData& t) {
    int32_t rows[kMovesPerPiece];
    int32_t cols[kMovesPerPiece];
    const int32_t n = J_find_point(rows, cols, t.fromRow, t.fromCol);
    for (int32_t i = 0; i < n; ++i) {
        if (rows[i] == t.toRow && cols[i] == t.toCol) return true;
    }
    return false;
}

}  // namespace

bool validBase(const GiboData& record, std::string& error) {
    const int my = record.getMyColor();
    const int opp = record.getOppColor();
    if (my > 1 || opp > 1 || my == opp) {
        error = "the two sides' colours are not one cho and one han";
        return false;
    }
    if (record.getMyArrangement() > 3 || record.getOppArrangement() > 3) {
        error = "an arrangement is not one of the four";
        return false;
    }
    return true;
}

bool layOutStart(const GiboData& record, const std::vector<Cell>& removals, std::string& error) {
    // Checked before the engine is touched, so a bad base leaves its position alone. A bad removal
    // is found later, with the start position already laid out.
    if (!validBase(record, error)) return false;
    J_init_ready(record.getMyEngineBase(), record.getOppEngineBase(), record.getMyArrangement(),
                 record.getOppArrangement());
    if (removals.size() > kMaxRemovals) {
        error = "too many pieces taken off for a handicap";
        return false;
    }
    for (std::size_t i = 0; i < removals.size(); ++i) {
        const Cell c = removals[i];
        if (!on_board(c.row, c.col)) {
            error = "a handicap cell is off the board";
            return false;
        }
        // Reads the board as it is after the earlier removals, so a cell listed twice fails the
        // second time because it is already empty.
        const int code = J_get_type(c.row, c.col);
        if (code == kNone || kind_of_code(code) == kGeneral) {
            error = "a handicap cell holds no piece that can be taken off";
            return false;
        }
        J_update_jubjangi(c.row, c.col);
    }
    return true;
}

bool playRecord(const GiboData& record, const std::vector<Cell>& removals,
                std::vector<PlayedTurn>& played, std::string& error, int* failedTurn) {
    played.clear();
    if (failedTurn != nullptr) *failedTurn = -1;
    const auto fail = [&](int key, const char* what) {
        error = turnError(key, what);
        if (failedTurn != nullptr) *failedTurn = key;
        return false;
    };
    if (!layOutStart(record, removals, error)) return false;
    const int count = record.getTurnCount();
    // Like a start that cannot be laid out, this belongs to no single turn, so failedTurn stays
    // -1.
    if (count > kMaxTextTurns) {
        error = "the record holds more turns than any game";
        return false;
    }
    bool over = false;
    for (int key = 0; key < count; ++key) {
        int fc, fr, tc, tr, cap;
        if (!record.getTurn(key, fc, fr, tc, tr, cap)) {
            return fail(key, "missing");
        }
        // Stands before the pass test, so even a pass after the general's capture is refused.
        if (over) {
            return fail(key, "played after the general was taken");
        }
        _TurnData t;
        t.fromCol = static_cast<std::uint8_t>(fc);
        t.fromRow = static_cast<std::uint8_t>(fr);
        t.toCol = static_cast<std::uint8_t>(tc);
        t.toRow = static_cast<std::uint8_t>(tr);
        PlayedTurn p;
        p.mover = moverOfTurn(key);
        // A pass has no cells to check, so it is taken out before the board tests. It still uses
        // up its turn: the mover follows from the index, and the other side is next.
        if (isPass(t)) {
            p.pass = true;
            played.push_back(p);
            continue;
        }
        // Tests the full ints rather than the narrowed bytes in t, and must come before J_get_type
        // reads the board at those cells.
        if (!on_board(fr, fc) || !on_board(tr, tc)) {
            return fail(key, "a cell is off the board");
        }
        const int piece = J_get_type(fr, fc);
        if (piece == kNone) {
            return fail(key, "no piece stands on the from cell");
        }
        if (colour_of_code(piece) != p.mover) {
            return fail(key, p.mover == kCho ? "the piece moved is not cho's, whose turn it is"
                                             : "the piece moved is not han's, whose turn it is");
        }
        if (!canReach(t)) {
            return fail(key, "the piece cannot move there");
        }
        p.piece = piece;
        // Must be read before J_set_move puts the moving piece on that cell. The capture comes
        // from the board and not from the stored turn, which lets buildFromText pass records with
        // no captures filled in.
        p.captured = J_get_type(tr, tc);
        p.from = {fc, fr};
        p.to = {tc, tr};
        J_set_move(fr, fc, tr, tc);
        if (p.captured != kNone && kind_of_code(p.captured) == kGeneral) over = true;
        played.push_back(p);
    }
    return true;
}

// Searches the whole board for the code colour + kGeneral; at is left unchanged when it is not
// found.
bool findGeneral(int colour, Cell& at) {
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            if (J_get_type(row, col) == colour + kGeneral) {
                at = {col, row};
                return true;
            }
        }
    }
    return false;
}

}  // namespace records

namespace records {

bool buildFromText(int bottomColour, int bottomArrangement, int topArrangement,
                   const std::vector<Cell>& removals, const std::vector<TextTurn>& turns,
                   int startLine, int endLine, GiboData& out, TextError& error) {
    if (turns.size() > static_cast<std::size_t>(kMaxTextTurns)) {
        error.line = endLine;
        error.what = "more moves than any game";
        return false;
    }
    const bool hanAtBottom = bottomColour != 0;
    GiboData record;
    record.setBase(bottomColour, bottomArrangement, hanAtBottom ? 0 : 1, topArrangement);
    for (const TextTurn& t : turns) {
        if (t.pass) {
            record.addTurn(-1, -1, -1, -1, kNone);
            continue;
        }
        // The text's cells have cho at the bottom. With han there they are turned half round, so
        // column 1, row 7 becomes column 7, row 2. The removals are in the record's coordinates
        // already and are not turned.
        const Cell from = choView(t.from, hanAtBottom);
        const Cell to = choView(t.to, hanAtBottom);
        record.addTurn(from.col, from.row, to.col, to.row, kNone);
    }
    std::vector<PlayedTurn> played;
    std::string why;
    int failed = -1;
    if (!playRecord(record, removals, played, why, &failed)) {
        // A failed turn has the same index in turns, which gives its line; -1 means that the start
        // failed.
        error.line = failed >= 0 ? turns[static_cast<std::size_t>(failed)].line : startLine;
        error.what = why;
        return false;
    }
    // The captures are known only after playing, so the record is built a second time with them.
    // Success gave one played entry per turn, so played[i] belongs to turns[i].
    GiboData filled;
    filled.setBase(record.getMyColor(), record.getMyArrangement(), record.getOppColor(),
                   record.getOppArrangement());
    for (std::size_t i = 0; i < turns.size(); ++i) {
        const PlayedTurn& p = played[i];
        if (p.pass) {
            filled.addTurn(-1, -1, -1, -1, kNone);
            continue;
        }
        // A negative kind means that the text named no piece, so there is nothing to compare.
        if (turns[i].kind >= 0 && kind_of_code(p.piece) != turns[i].kind) {
            error.line = turns[i].line;
            char what[96];
            std::snprintf(what, sizeof what,
                          "turn %d: the text names another piece than the one moved",
                          static_cast<int>(i) + 1);
            error.what = what;
            return false;
        }
        filled.addTurn(p.from.col, p.from.row, p.to.col, p.to.row, p.captured);
    }
    out = filled;
    return true;
}

}  // namespace records
