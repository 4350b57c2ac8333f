// The board view: the pieces standing on the engine's board and every marker
// on it (selection and last-move cursors, destination, capture and
// forbidden-repetition markers, handicap removal marks), plus the two
// captured-piece panels. It decides nothing about the game: it reads the
// engine's board and the marks it is given and redraws from them.
//
// Every sprite is made once in `build` (pools: 16 pieces per colour, 6 + 6
// cursors, 32 destination and 32 capture markers so that every destination of
// the longest list has one, 30 removal marks, 15 + 15 ghost and live icons);
// a redraw only moves, shows and hides them.
//
// Used by the play screen and the replay screen: it needs neither a match
// controller nor the UI toolkit. The caller makes the board sprite (a touch
// sprite on the play screen) and owns it through the scene graph; the view
// keeps plain pointers into that tree and lives no longer than it.
// Main thread only.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/EngineTypes.h"

namespace e2d {
class Node;
class Sprite;
}  // namespace e2d

namespace play {

// What a redraw shows besides the pieces: the selection, the destinations of
// the selected piece, the forbidden destination and the last move.
struct BoardMarks {
    bool selected = false;
    int selRow = -1;
    int selCol = -1;
    int destRows[kMovesPerPiece] = {};
    int destCols[kMovesPerPiece] = {};
    int destCount = 0;
    bool forbidden = false;
    int forbidRow = 0;
    int forbidCol = 0;
    // The last move's destination; -1 when there is none.
    int lastRow = -1;
    int lastCol = -1;

    // Nothing selected, no destinations, nothing forbidden.
    void clearSelection() {
        selected = false;
        selRow = selCol = -1;
        destCount = 0;
        forbidden = false;
        forbidRow = forbidCol = 0;
    }
    // Takes the last move from the engine's bookkeeping.
    void takeEngineLastMove();
};

// Title images of the two captured-piece panels.
struct CapturePanelTitles {
    const char* cho;
    const char* han;
};
inline constexpr CapturePanelTitles kLocalPanelTitles{"menuui/ingame_panel_title_cho.webp",
                                                      "menuui/ingame_panel_title_han.webp"};
inline constexpr CapturePanelTitles kOnlinePanelTitles{"gameui/ingame_panel_score_cho.webp",
                                                       "gameui/ingame_panel_score_han.webp"};

class BoardView {
  public:
    static constexpr int kPiecesPerColour = 16;
    static constexpr int kMarkerPool = kMovesPerPiece;
    static constexpr int kRemovalMarks = 30;
    static constexpr int kPanelSlots = 15;
    static constexpr int kGhostTagBase = 100;
    static constexpr int kTitleTag = 200;
    // z-order of a piece passing over the others while it moves.
    static constexpr int kMovingZ = 1000;

    // Fills `board` (its anchor becomes (0, 0)) with the piece and marker
    // layers and every pool of `skin`. `bottomColour` (0 cho, 7 han) is the
    // colour drawn at the bottom, which picks the cursors' colour class.
    // The panels (either may be null) get their title and icon sprites:
    // `choPanel` is the cho player's panel, showing the han pieces it took.
    void build(e2d::Sprite* board, int skin, int bottomColour, e2d::Node* choPanel,
               e2d::Node* hanPanel, CapturePanelTitles titles = kLocalPanelTitles);
    bool isBuilt() const { return m_board != nullptr; }
    void setBottomColour(int colour) { m_bottomColour = colour; }

    // Pieces from the engine's board, then the marks: `moverColour` (0 or 7)
    // is the side to move, whose targets are not captures; `removals` (cells
    // as (col, row)) shows the handicap editor's marks when given.
    void draw(const BoardMarks& marks, int moverColour,
              const std::vector<std::pair<int, int>>* removals = nullptr);
    // Only the pieces of the shown colours; every marker hidden.
    void drawPiecesOnly(bool showCho, bool showHan);
    // Hides every piece and marker and the live capture icons; ghosts stay.
    void clear();
    // Hides the markers and cursors (a move starts).
    void hideMarkers();

    // The visible piece sprite centred exactly on the cell, or null.
    e2d::Sprite* spriteAt(int row, int col) const;

    // Shows or hides the live icon of the count-th captured piece of the kind
    // of `code` in the panel of `side` (0 the cho player's, 1 the han
    // player's). Generals, codes outside 1..13 and other sides do nothing.
    void setKilled(int side, int code, int count, bool lit);
    // The live icon of a panel slot (0..14), or null; for tests and traces.
    e2d::Sprite* panelIcon(int side, int slot) const;
    e2d::Sprite* panelGhost(int side, int slot) const;
    // The title picture of a panel (tag kTitleTag), or null.
    e2d::Sprite* panelTitle(int side) const;

    e2d::Sprite* board() const { return m_board; }
    e2d::Node* pieceLayer() const { return m_pieceLayer; }
    e2d::Node* markerLayer() const { return m_markerLayer; }
    // Pools, for tests: cursors by pool position, markers by index.
    e2d::Sprite* selectionCursor(int i) const { return m_selCursor[static_cast<std::size_t>(i)]; }
    e2d::Sprite* lastMoveCursor(int i) const { return m_lastCursor[static_cast<std::size_t>(i)]; }
    e2d::Sprite* destinationMarker(int i) const { return m_dest[static_cast<std::size_t>(i)]; }
    e2d::Sprite* captureMarker(int i) const { return m_capture[static_cast<std::size_t>(i)]; }
    e2d::Sprite* forbiddenMarker() const { return m_forbid; }
    e2d::Sprite* removalMark(int i) const { return m_removal[static_cast<std::size_t>(i)]; }
    int visiblePieceCount() const;
    // The code of the piece a visible sprite shows on the cell, 14 when none:
    // what a player sees, read back from the pools.
    int pieceCodeShownAt(int row, int col) const;

    // Size class 0 small, 1 medium, 2 large of a piece code.
    static int sizeClass(int code);
    // Base panel slot of the kind of a captured code; -1 for a general.
    static int baseSlot(int code);

  private:
    void placePieces(bool showCho, bool showHan);
    int cursorIndex(int code) const;

    e2d::Sprite* m_board = nullptr;
    e2d::Node* m_pieceLayer = nullptr;
    e2d::Node* m_markerLayer = nullptr;
    int m_bottomColour = 0;
    std::array<std::vector<e2d::Sprite*>, 14> m_pieces;
    std::array<e2d::Sprite*, 6> m_selCursor{};
    std::array<e2d::Sprite*, 6> m_lastCursor{};
    std::array<e2d::Sprite*, kMarkerPool> m_dest{};
    std::array<e2d::Sprite*, kMarkerPool> m_capture{};
    e2d::Sprite* m_forbid = nullptr;
    std::array<e2d::Sprite*, kRemovalMarks> m_removal{};
    std::array<e2d::Node*, 2> m_panels{};
};

}  // namespace play
