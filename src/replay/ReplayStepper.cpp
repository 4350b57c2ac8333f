/*
 * Replays a saved game by playing its turns once on the engine in load, keeping the board after
 * each, and afterwards only copying kept boards back into the engine's global m_dpan. Going back,
 * jumping or returning to the start sets m_current and shows the board with that index, so no move
 * is undone on the engine. A step forwards has two halves: next counts the turn but leaves the
 * board alone, so the caller can animate it, and applyMove then shows the result.
 */
#include "replay/ReplayStepper.h"

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/Fen.h"

namespace replay {

namespace {

constexpr const char* kTag = "replay";

Board displayBoard() {
    Board b;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c)
            b[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = m_dpan[r][c];
    }
    return b;
}

}  // namespace

// The colours must differ and be at most 1, the arrangements at most 3. Colours 1 and 1, or an
// arrangement of 4, make the record unreadable.
bool validRecordBase(const GiboData& record) {
    const bool colours = record.getMyColor() <= 1 && record.getOppColor() <= 1 &&
                         record.getMyColor() != record.getOppColor();
    const bool arrangements = record.getMyArrangement() <= 3 && record.getOppArrangement() <= 3;
    if (!colours || !arrangements) {
        JLOG_WARN(kTag, "record %d has colours %d/%d and arrangements %d/%d: unreadable",
                  record.getIndex(), record.getMyColor(), record.getOppColor(),
                  record.getMyArrangement(), record.getOppArrangement());
        return false;
    }
    return true;
}

bool ReplayStepper::load(const GiboData& record, const std::vector<records::Cell>& removals) {
    // Checked first, so a record with a bad base is refused before anything loaded earlier is
    // touched.
    if (!validRecordBase(record)) return false;
    m_record.init();
    const std::vector<std::uint8_t> bytes = record.getData();
    if (!m_record.setData(bytes.data(), bytes.size())) return false;

    // The turns as they were played, without judging them: a record the game
    // wrote replays exactly as the game went.
    J_init_ready(m_record.getMyEngineBase(), m_record.getOppEngineBase(),
                 m_record.getMyArrangement(), m_record.getOppArrangement());
    // Removals come before the first board is kept, so board 0 already lacks these pieces. Cells
    // off the board, empty cells and generals are passed over.
    for (const records::Cell& c : removals) {
        if (!on_board(c.row, c.col)) continue;
        const int code = J_get_type(c.row, c.col);
        if (code != kNone && kind_of_code(code) != kGeneral) J_update_jubjangi(c.row, c.col);
    }
    m_boards.assign(1, displayBoard());
    m_lastCells.assign(1, {-1, -1});
    for (int key = 0; key < m_record.getTurnCount(); ++key) {
        ReplayTurn t;
        std::array<int, 2> last = m_lastCells.back();
        // A pass, or a turn that cannot be carried out, moves nothing but still adds a board, so
        // indexes stay equal to turn counts. Move, pass, move gives four boards, with board 2
        // equal to board 1 and the last cell carried over.
        if (readTurn(key, t) && !t.isPass() && on_board(t.fromRow, t.fromCol) &&
            on_board(t.toRow, t.toCol) && J_get_type(t.fromRow, t.fromCol) != kNone) {
            J_set_move(t.fromRow, t.fromCol, t.toRow, t.toCol);
            last = {t.toRow, t.toCol};
        }
        m_boards.push_back(displayBoard());
        m_lastCells.push_back(last);
    }
    m_loaded = true;
    m_current = 0;
    // Playing the turns left the engine at the final position, so the start is put back.
    show(0);
    return true;
}

void ReplayStepper::show(int turns) {
    if (m_boards.empty()) return;
    // Clamps to the kept boards: with three of them, 5 shows board 2 and -1 shows board 0.
    // m_current is not changed here.
    if (turns < 0) turns = 0;
    if (turns >= static_cast<int>(m_boards.size())) turns = static_cast<int>(m_boards.size()) - 1;
    const Board& b = m_boards[static_cast<std::size_t>(turns)];
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c)
            m_dpan[r][c] = b[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
}

void ReplayStepper::init() {
    m_current = 0;
    show(0);
}

bool ReplayStepper::readTurn(int key, ReplayTurn& turn) const {
    int fromCol = 0, fromRow = 0, toCol = 0, toRow = 0, captured = 14;
    if (!m_record.getTurn(key, fromCol, fromRow, toCol, toRow, captured)) return false;
    // getTurn delivers column before row; ReplayTurn holds row first.
    turn = {fromRow, fromCol, toRow, toCol, captured};
    return true;
}

bool ReplayStepper::next(ReplayTurn& turn) {
    // m_current is both the number of turns done and the key of the next one, so it is read before
    // it is raised.
    if (!m_loaded || !readTurn(m_current, turn)) return false;
    ++m_current;
    return true;
}

void ReplayStepper::applyMove(const ReplayTurn&) { show(m_current); }

ReplayStepper::Back ReplayStepper::back() {
    if (m_current <= 0) {
        init();
        return Back::AtStart;
    }
    // After the decrement m_current is the key of the turn taken back: from 2 turns done, that is
    // key 1. A turn that cannot be read is reported as a pass.
    --m_current;
    ReplayTurn turn;
    const Back result = readTurn(m_current, turn) && !turn.isPass() ? Back::Move : Back::Pass;
    show(m_current);
    return result;
}

void ReplayStepper::first() { init(); }

void ReplayStepper::last() { jump(turnCount()); }

void ReplayStepper::jump(int turns) {
    m_current = turns < 0 ? 0 : turns > turnCount() ? turnCount() : turns;
    show(m_current);
}

bool ReplayStepper::lastMove(int& row, int& col) const {
    if (m_current < 0 || m_current >= static_cast<int>(m_lastCells.size())) return false;
    const auto& c = m_lastCells[static_cast<std::size_t>(m_current)];
    // No move has been made up to this position; row and col stay as they were.
    if (c[0] < 0) return false;
    row = c[0];
    col = c[1];
    return true;
}

std::string ReplayStepper::boardText() {
    const std::string fen = janggi::format_fen(m_dpan, kCho);
    // Keeps the text before the first space, so positions compare by their pieces alone.
    return fen.substr(0, fen.find(' '));
}

}  // namespace replay
