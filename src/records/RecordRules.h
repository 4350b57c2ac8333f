// Playing a record through the engine's rules: the start position of its two
// arrangements (with a handicap's removals), then every turn, each checked to
// be a move of the side whose turn it is (cho first) that the piece on its
// from cell can make, or a pass. Gives what each turn moved and took, which
// the text forms write and the readers fill in.
//
// Writes the engine's one global position, so it belongs to the main thread
// at a time no computer search runs.
#pragma once

#include <string>
#include <vector>

#include "records/GameRecord.h"

namespace records {

struct PlayedTurn {
    int mover = 0;      // engine colour of the side to move: 0 cho, 7 han
    int piece = 14;     // code of the moved piece; 14 for a pass
    int captured = 14;  // code taken on the destination; 14 for none
    bool pass = false;
    // Engine cells (the record's coordinates; unused for a pass).
    Cell from;
    Cell to;
};

// Engine colour base of the side whose turn is turn (0-based): cho moves first.
inline int moverOfTurn(int turn) { return turn % 2 == 0 ? 0 : 7; }

// The cell as seen with cho at the bottom: turned half round when han sat at
// the bottom of the record (the same call turns it back).
inline Cell choView(Cell c, bool hanAtBottom) {
    return hanAtBottom ? Cell{8 - c.col, 9 - c.row} : c;
}

// Are the record's colours and arrangements ones a game can have?
bool validBase(const GiboData& record, std::string& error);

// Lays out the start position on the engine; false with error when the base
// or a removal is not possible (a removal must take a piece other than a
// general, each cell once).
bool layOutStart(const GiboData& record, const std::vector<Cell>& removals, std::string& error);

// Lays out the start and plays every turn. On success played holds one entry
// per turn and the engine shows the final position. On failure error names
// the turn ("turn 12: ...", 1-based), failedTurn (when given) its 0-based
// index (-1 when the start itself cannot be laid out), and played holds the
// turns before it.
bool playRecord(const GiboData& record, const std::vector<Cell>& removals,
                std::vector<PlayedTurn>& played, std::string& error, int* failedTurn = nullptr);

// The engine cell of the general of the colour (0 or 7) now; false when it is
// not on the board.
bool findGeneral(int colour, Cell& at);

}  // namespace records

namespace records {

struct TextError;

// One turn as a text form gives it: cells with cho at the bottom, the kind of
// piece the text names (-1 when it names none) and the line it stands on.
struct TextTurn {
    bool pass = false;
    Cell from;
    Cell to;
    int kind = -1;
    int line = 0;
};

// Builds the record of a text: the side at the bottom (0 cho, 1 han), each
// side's arrangement code as the engine lays it out, the handicap cells in the
// record's coordinates and the turns. Every turn is played through the rules
// (filling in what it took) and checked against the piece the text names;
// the first that fails is reported on its line (a start that cannot be laid
// out on startLine). out is written only on success.
bool buildFromText(int bottomColour, int bottomArrangement, int topArrangement,
                   const std::vector<Cell>& removals, const std::vector<TextTurn>& turns,
                   int startLine, int endLine, GiboData& out, TextError& error);

}  // namespace records
