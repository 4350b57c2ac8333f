// The replay of one saved game record: the position after any number of the
// record's turns, reached by stepping forward (the screen animates the move,
// then applies it), stepping back, jumping to any turn, or to the first or the
// last position.
//
// Every position is worked out once when the record is loaded (the turns
// applied on the engine as they were played, a handicap's removals first),
// and stepping only puts the chosen one on the engine's display board. So the
// screen never needs the engine's search board while it replays, and a
// computer review may search on it in the meantime.
//
// The recording player's pieces are at the bottom, as they were when the game
// was played. Owned by the record screen for as long as it shows a record;
// main thread only (load() also lays the game out on the engine, so it runs
// while no search does).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "records/GameRecord.h"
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

using Board = std::array<std::array<_MSTONE, kCols>, kRows>;

// Are the record's colours and arrangements ones a game can have? (Logs the
// record's base when not.)
bool validRecordBase(const GiboData& record);

class ReplayStepper {
  public:
    enum class Back { AtStart, Pass, Move };

    // Takes a copy of the record and works out its positions. False (nothing
    // changed) when its colours or arrangements are not ones a game can have:
    // such a record is unreadable. Removals that do not fit are ignored.
    [[nodiscard]] bool load(const GiboData& record,
                            const std::vector<records::Cell>& removals = {});
    bool loaded() const { return m_loaded; }
    const GiboData& record() const { return m_record; }

    // The start position on the display board; current turn 0.
    void init();
    // The next turn, counted as applied (the caller shows it and, unless it is
    // a pass, applies it with applyMove); false at the end of the record.
    bool next(ReplayTurn& turn);
    // Puts the position of the current turn on the display board.
    void applyMove(const ReplayTurn& turn);
    // One turn back, applied at once; at the start AtStart is returned.
    Back back();
    void first();
    // Applies every remaining turn.
    void last();
    // The position after that many turns (clamped to the record).
    void jump(int turns);

    int current() const { return m_current; }
    int turnCount() const { return m_record.getTurnCount(); }
    bool atEnd() const { return m_current >= turnCount(); }
    // The positions before turn 0, 1, ... and after the last turn.
    const std::vector<Board>& positions() const { return m_boards; }
    // The cell the last move applied went to; false before any move.
    bool lastMove(int& row, int& col) const;
    // The turn as recorded (false when there is none).
    bool turn(int key, ReplayTurn& turn) const { return readTurn(key, turn); }

    // The engine's display board as a FEN board field (ranks from the top).
    static std::string boardText();

  private:
    bool readTurn(int key, ReplayTurn& turn) const;
    void show(int turns);

    GiboData m_record;
    bool m_loaded = false;
    int m_current = 0;
    std::vector<Board> m_boards;
    // The last destination before each position (-1 when none yet).
    std::vector<std::array<int, 2>> m_lastCells;
};

}  // namespace replay
