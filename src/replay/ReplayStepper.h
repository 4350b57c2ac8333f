// The replay of one saved game record on the engine's board: the position
// after any number of the record's turns, reached by stepping forward (the
// screen animates the move, then applies it), stepping back (a captured piece
// goes back with the colour opposite to the mover's), or jumping to the first
// or the last position.
//
// The recording player's pieces are at the bottom, as they were when the game
// was played. Owned by the record screen for as long as it shows a record;
// writes the engine's one global position, so it belongs to the main thread
// (no computer search runs while the record screen is up).
#pragma once

#include <string>

#include "records/GiboData.h"

namespace replay {

struct ReplayTurn {
    int fromRow = 0;
    int fromCol = 0;
    int toRow = 0;
    int toCol = 0;
    int captured = 14;
    // A skipped turn or one lost to the clock: the from cell equals the to cell.
    bool isPass() const { return fromRow == toRow && fromCol == toCol; }
};

class ReplayStepper {
  public:
    enum class Back { AtStart, Pass, Move };

    // Takes a copy of the record. False (nothing changed) when its colours or
    // arrangements are not ones a game can have: such a record is unreadable.
    [[nodiscard]] bool load(const GiboData& record);
    bool loaded() const { return m_loaded; }
    const GiboData& record() const { return m_record; }

    // The start position on the engine; current turn 0.
    void init();
    // The next turn, counted as applied (the caller shows it and, unless it is
    // a pass, applies it with applyMove); false at the end of the record.
    bool next(ReplayTurn& turn);
    static void applyMove(const ReplayTurn& turn);
    // One turn back, applied at once; at the start the position is laid out
    // again and AtStart is returned.
    Back back();
    void first();
    // Applies every remaining turn.
    void last();

    int current() const { return m_current; }
    int turnCount() const { return m_record.getTurnCount(); }
    bool atEnd() const { return m_current >= turnCount(); }

    // The engine's display board as a FEN board field (ranks from the top).
    static std::string boardText();

  private:
    bool readTurn(int key, ReplayTurn& turn) const;

    GiboData m_record;
    bool m_loaded = false;
    int m_current = 0;
};

}  // namespace replay
