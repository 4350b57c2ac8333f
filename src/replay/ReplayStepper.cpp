/*
 * Replays a record by moving pieces on the engine's shared board, with m_current counting the
 * turns already taken. load only checks and copies the record, so init must lay out the board
 * before any step. next reads and counts a turn without moving anything, and the board catches up
 * when applyMove runs; back does both at once.
 */
#include "replay/ReplayStepper.h"

#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/Fen.h"
#include "util/Log.h"

namespace replay {

namespace {

constexpr const char* kTag = "replay";

}  // namespace

bool ReplayStepper::load(const GiboData& record) {
    const bool colours = record.getMyColor() <= 1 && record.getOppColor() <= 1 &&
                         record.getMyColor() != record.getOppColor();
    const bool arrangements = record.getMyArrangement() <= 3 && record.getOppArrangement() <= 3;
    if (!colours || !arrangements) {
        JLOG_WARN(kTag, "record %d has colours %d/%d and arrangements %d/%d: unreadable",
                  record.getIndex(), record.getMyColor(), record.getOppColor(),
                  record.getMyArrangement(), record.getOppArrangement());
        return false;
    }
    // The record is copied through its byte form; the local vector keeps those bytes alive while
    // setData reads them.
    m_record.init();
    const std::vector<std::uint8_t> bytes = record.getData();
    if (!m_record.setData(bytes.data(), bytes.size())) return false;
    m_loaded = true;
    m_current = 0;
    return true;
}

void ReplayStepper::init() {
    J_init_ready(m_record.getMyEngineBase(), m_record.getOppEngineBase(),
                 m_record.getMyArrangement(), m_record.getOppArrangement());
    m_current = 0;
}

// getTurn hands out columns before rows, while ReplayTurn and the engine calls take rows first;
// the swap happens here only.
bool ReplayStepper::readTurn(int key, ReplayTurn& turn) const {
    int fromCol = 0, fromRow = 0, toCol = 0, toRow = 0, captured = 14;
    if (!m_record.getTurn(key, fromCol, fromRow, toCol, toRow, captured)) return false;
    turn = {fromRow, fromCol, toRow, toCol, captured};
    return true;
}

bool ReplayStepper::next(ReplayTurn& turn) {
    if (!m_loaded || !readTurn(m_current, turn)) return false;
    ++m_current;
    return true;
}

void ReplayStepper::applyMove(const ReplayTurn& turn) {
    if (turn.isPass()) return;
    J_set_move(turn.fromRow, turn.fromCol, turn.toRow, turn.toCol);
}

ReplayStepper::Back ReplayStepper::back() {
    if (m_current <= 0) {
        init();
        return Back::AtStart;
    }
    // With three turns taken, the count drops to 2, which is also the zero-based key of the third
    // turn, the one to undo.
    --m_current;
    ReplayTurn turn;
    if (!readTurn(m_current, turn)) {
        init();
        return Back::AtStart;
    }
    Back result = Back::Pass;
    if (!turn.isPass() && on_board(turn.fromRow, turn.fromCol) &&
        on_board(turn.toRow, turn.toCol)) {
        // The mover must return first: its colour is then read from the from cell, and the emptied
        // to cell can take the captured piece.
        J_set_move(turn.toRow, turn.toCol, turn.fromRow, turn.fromCol);
        if (turn.captured != kNone) {
            const int moverColour = J_get_color(turn.fromRow, turn.fromCol);
            const int capturedColour = moverColour == kHan ? kCho : kHan;
            J_update_kimul(turn.toRow, turn.toCol, turn.captured, capturedColour);
        }
        result = Back::Move;
    }
    // The start position laid out afresh, so that the first position is exact.
    if (m_current == 0) init();
    return result;
}

void ReplayStepper::first() { init(); }

void ReplayStepper::last() {
    ReplayTurn turn;
    while (next(turn)) applyMove(turn);
}

std::string ReplayStepper::boardText() {
    // Cuts at the first space, leaving out the side to move, which is passed as a fixed kCho.
    const std::string fen = janggi::format_fen(m_dpan, kCho);
    return fen.substr(0, fen.find(' '));
}

}  // namespace replay
