/*
 * Shows the engine's board by moving, showing and hiding sprites that are all made in one pass.
 * `build` comes first and fills the pools; `draw` and `drawPiecesOnly` do nothing until it has
 * run. Each redraw reads the cells afresh through `J_get_type`, deals pool sprites to the occupied
 * ones and then sets the marker groups from the given marks, so no state of the game is kept here.
 * The capture panels stand apart from this path: their icons are found by child tag and change
 * through `setKilled` and `clear`, not through a redraw.
 */
#include "play/BoardView.h"

#include "engine/Engine.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "engine2d/widgets/GraySprite.h"
#include "play/BoardGeometry.h"
#include "play/SkinTables.h"
#include "ui/FrameSprite.h"

namespace play {
namespace {

// Icon slots of a captured-piece panel: chariot x2, elephant x2, horse x2,
// cannon x2, guard x2, soldier x5.
constexpr float kSlotX[BoardView::kPanelSlots] = {130, 176, 222, 268, 314, 360, 406, 452,
                                                  185, 218, 251, 284, 317, 350, 383};
constexpr float kSlotY[BoardView::kPanelSlots] = {77, 77, 77, 77, 77, 77, 77, 77,
                                                  37, 37, 37, 37, 37, 37, 37};
// Piece kind (colour-free code) shown in each slot.
constexpr int kSlotKind[BoardView::kPanelSlots] = {
    kChariot, kChariot, kElephant, kElephant, kHorse,   kHorse,   kCannon, kCannon,
    kGuard,   kGuard,   kSoldier,  kSoldier,  kSoldier, kSoldier, kSoldier};
constexpr float kIconScale = 0.65f;
constexpr std::uint8_t kGhostOpacity = 128;
constexpr float kPanelTitleX = 55.0f;
constexpr float kPanelTitleY = 58.0f;
// Sprites per piece kind: general 1, the five middle kinds 2, soldiers 5.
constexpr int kPoolOfKind[7] = {1, 2, 2, 2, 2, 2, 5};
// The cursor images of each 6-sprite cursor pool, in pool order: the bottom
// colour's small, medium, large, then the other colour's.
constexpr int kCursorPoolImages[6] = {3, 4, 5, 0, 1, 2};

// Accepts null because the cursor and marker arrays hold null pointers until `build` has run, and
// `hideMarkers` may be called before that.
void hide(e2d::Sprite* s) {
    if (s != nullptr) s->setVisible(false);
}
// Every piece, cursor and marker is placed here, from the same two formulas that `spriteAt`
// compares with. Cell (8, 4) gives x = 32 + 81 * 4 = 356 and y = 820 - 86 * 8 = 132.
void showAt(e2d::Sprite* s, int row, int col) {
    s->setPosition(cellX(col), cellY(row));
    s->setVisible(true);
}

}  // namespace

// The engine's X is the column and its Y the row, so the two are assigned crosswise to the
// row-first order used elsewhere. A move to row 5, column 4 gives lastRow 5 and lastCol 4.
void BoardMarks::takeEngineLastMove() {
    lastCol = J_get_lastX();
    lastRow = J_get_lastY();
}

// The result doubles as an offset within a group of three cursors, see `cursorIndex`. Chariot,
// elephant, horse and cannon all fall to the default, medium.
int BoardView::sizeClass(int code) {
    switch (kind_of_code(code)) {
        case kGeneral:
            return 2;
        case kGuard:
        case kSoldier:
            return 0;
        default:
            return 1;
    }
}

// Each result is the first index of that kind's run in `kSlotKind`, so the two must change
// together. `setKilled` counts on from here.
int BoardView::baseSlot(int code) {
    switch (kind_of_code(code)) {
        case kChariot:
            return 0;
        case kElephant:
            return 2;
        case kHorse:
            return 4;
        case kCannon:
            return 6;
        case kGuard:
            return 8;
        case kSoldier:
            return 10;
        default:
            return -1;
    }
}

// Call it once per view: the piece pools are appended to, never emptied. It reads the skin's
// images but not the engine, so the engine's board need not be set up yet.
void BoardView::build(e2d::Sprite* board, int skin, int bottomColour, e2d::Node* choPanel,
                      e2d::Node* hanPanel, CapturePanelTitles titles) {
    const SkinImages& images = skinImages(skin);
    m_board = board;
    m_bottomColour = bottomColour;
    // With this anchor the board's position is that of its lower-left corner, the origin from
    // which the cells are measured.
    board->setAnchorPoint({0.0f, 0.0f});

    // The piece layer is added before the marker layer, so cursors and markers are drawn over the
    // pieces.
    m_pieceLayer = e2d::Layer::create();
    m_markerLayer = e2d::Layer::create();
    board->addChild(m_pieceLayer);
    board->addChild(m_markerLayer);

    // The han pool first, then the cho pool.
    for (int colour : {kHan, kCho}) {
        for (int kind = 0; kind < 7; ++kind) {
            // Piece codes run 0 to 6 for cho and 7 to 13 for han, so the last han kind is 7 + 6 =
            // 13. The same code indexes the pool and the skin's image.
            const int code = colour + kind;
            auto& pool = m_pieces[static_cast<std::size_t>(code)];
            for (int i = 0; i < kPoolOfKind[kind]; ++i) {
                e2d::Sprite* s = ui::frameSprite(images.pieces[static_cast<std::size_t>(code)]);
                s->setVisible(false);
                m_pieceLayer->addChild(s);
                pool.push_back(s);
            }
        }
    }

    // The pool position is what `cursorIndex` returns, not the image number: position 1, the
    // bottom colour's medium cursor, uses image 4. Selection and last move have separate sprites
    // of the same images, so both can show at once.
    for (std::size_t i = 0; i < 6; ++i) {
        const auto& cursor = images.cursors[static_cast<std::size_t>(kCursorPoolImages[i])];
        m_selCursor[i] = ui::frameSprite(cursor);
        m_lastCursor[i] = ui::frameSprite(cursor);
        for (e2d::Sprite* s : {m_selCursor[i], m_lastCursor[i]}) {
            s->setVisible(false);
            m_markerLayer->addChild(s);
        }
    }
    // Every destination marker before every capture marker, so that a capture
    // ring is drawn over the destination marker of its cell.
    for (auto* pool : {&m_dest, &m_capture}) {
        const char* image =
            pool == &m_dest ? "gameui/ingame_movecursor0.webp" : "gameui/ingame_movecursor1.webp";
        for (e2d::Sprite*& s : *pool) {
            s = ui::frameSprite(image);
            s->setVisible(false);
            m_markerLayer->addChild(s);
        }
    }
    m_forbid = ui::frameSprite("gameui/ingame_movecursor2.webp");
    m_forbid->setVisible(false);
    m_markerLayer->addChild(m_forbid);
    for (auto& mark : m_removal) {
        mark = ui::frameSprite("gameui/setting_img_xcursor.webp");
        mark->setVisible(false);
        m_markerLayer->addChild(mark);
    }

    // The index here is the `side` of `setKilled` and the panel getters: 0 for cho, 1 for han. A
    // null panel stays in the array and is skipped wherever it is used.
    m_panels = {choPanel, hanPanel};
    for (int side = 0; side < 2; ++side) {
        e2d::Node* panel = m_panels[static_cast<std::size_t>(side)];
        if (panel == nullptr) continue;
        ui::addFrameSprite(panel, side == 0 ? titles.cho : titles.han, kPanelTitleX, kPanelTitleY)
            ->setTag(kTitleTag);
        // The cho player's panel shows the han pieces it took, and the reverse.
        const int enemy = side == 0 ? kHan : kCho;
        // Each slot gets two sprites at one place: a grey half-transparent ghost below and a
        // hidden live icon above, which covers the ghost once lit. Slot 3 has tags 103 and 3. On
        // the cho player's panel slot 2 shows code 7 + 5 = 12, a han elephant.
        for (int k = 0; k < kPanelSlots; ++k) {
            const auto& face = images.pieces[static_cast<std::size_t>(enemy + kSlotKind[k])];
            e2d::Sprite* ghost = ui::frameSprite(face);
            vkutils::graySprite(ghost);
            ghost->setOpacity(kGhostOpacity);
            ghost->setScale(kIconScale);
            ghost->setPosition(kSlotX[k], kSlotY[k]);
            panel->addChild(ghost, 0, kGhostTagBase + k);
            e2d::Sprite* live = ui::frameSprite(face);
            live->setScale(kIconScale);
            live->setPosition(kSlotX[k], kSlotY[k]);
            live->setVisible(false);
            panel->addChild(live, 1, k);
        }
    }
}

// With cho at the bottom, a cho general gives 0 + 2 = 2 and a han soldier gives 3 + 0 = 3.
int BoardView::cursorIndex(int code) const {
    const bool bottomColour = colour_of_code(code) == m_bottomColour;
    return (bottomColour ? 0 : 3) + sizeClass(code);
}

// Hides all pieces, then deals sprites in scan order, row by row. A piece is therefore not tied to
// a sprite: after a capture the later pieces of that kind move up by one in their pool, so a
// sprite pointer should not be kept across redraws.
void BoardView::placePieces(bool showCho, bool showHan) {
    for (auto& pool : m_pieces) {
        for (e2d::Sprite* s : pool) s->setVisible(false);
    }
    std::array<std::size_t, 14> used{};
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            const int code = J_get_type(row, col);
            // An empty cell reads as 14 and drops out here, before its code can index the 14
            // pools.
            if (code < 0 || code >= 14) continue;
            if (colour_of_code(code) == kCho ? !showCho : !showHan) continue;
            auto& pool = m_pieces[static_cast<std::size_t>(code)];
            std::size_t& n = used[static_cast<std::size_t>(code)];
            // A board no game reaches (more pieces of a kind than a set has)
            // shows what the pool holds.
            if (n >= pool.size()) continue;
            showAt(pool[n++], row, col);
        }
    }
}

void BoardView::hideMarkers() {
    for (std::size_t i = 0; i < 6; ++i) {
        hide(m_selCursor[i]);
        hide(m_lastCursor[i]);
    }
    for (std::size_t i = 0; i < kMarkerPool; ++i) {
        hide(m_dest[i]);
        hide(m_capture[i]);
    }
    hide(m_forbid);
    for (e2d::Sprite* s : m_removal) hide(s);
}

// Pieces are placed first, then each marker group is set on its own. The destination cells must
// lie on the board, since they are read and drawn as given.
void BoardView::draw(const BoardMarks& marks, int moverColour,
                     const std::vector<std::pair<int, int>>* removals) {
    if (!isBuilt()) return;
    placePieces(true, true);

    for (e2d::Sprite* s : m_selCursor) hide(s);
    if (marks.selected) {
        // The selected cell may have become empty. Then no cursor is shown, as its size comes from
        // the piece, but the destinations below are still drawn.
        if (on_board(marks.selRow, marks.selCol)) {
            const int code = J_get_type(marks.selRow, marks.selCol);
            if (code != kNone) {
                showAt(m_selCursor[static_cast<std::size_t>(cursorIndex(code))], marks.selRow,
                       marks.selCol);
            }
        }
        if (!marks.forbidden) hide(m_forbid);
        const int count = std::min(marks.destCount, kMarkerPool);
        for (int i = 0; i < count; ++i) {
            e2d::Sprite* d = m_dest[static_cast<std::size_t>(i)];
            showAt(d, marks.destRows[i], marks.destCols[i]);
            // The forbidden destination swaps its ordinary marker for the forbidden one. Marker i
            // belongs to list entry i, so hiding it leaves the others in place.
            if (marks.forbidden && marks.destRows[i] == marks.forbidRow &&
                marks.destCols[i] == marks.forbidCol) {
                d->setVisible(false);
                showAt(m_forbid, marks.forbidRow, marks.forbidCol);
            }
        }
        // The lower bound of 0 keeps a negative destination count from becoming a huge index after
        // the cast.
        for (int i = std::max(count, 0); i < kMarkerPool; ++i) {
            hide(m_dest[static_cast<std::size_t>(i)]);
        }
        // Capture markers are packed from index 0, apart from the destination index: if only
        // destinations 1 and 3 hold enemy pieces, they get capture markers 0 and 1.
        int captures = 0;
        for (int i = 0; i < count; ++i) {
            const int code = J_get_type(marks.destRows[i], marks.destCols[i]);
            if (code == kNone || colour_of_code(code) == moverColour) continue;
            showAt(m_capture[static_cast<std::size_t>(captures++)], marks.destRows[i],
                   marks.destCols[i]);
        }
        for (int i = captures; i < kMarkerPool; ++i) hide(m_capture[static_cast<std::size_t>(i)]);
    } else {
        for (std::size_t i = 0; i < kMarkerPool; ++i) {
            hide(m_dest[i]);
            hide(m_capture[i]);
        }
        hide(m_forbid);
    }

    for (e2d::Sprite* s : m_lastCursor) hide(s);
    // The selection cursor wins when the selected piece is also the one that moved last, so two
    // cursors never lie on one cell.
    if (marks.lastRow != -1 && marks.lastCol != -1 && on_board(marks.lastRow, marks.lastCol) &&
        !(marks.selected && marks.lastRow == marks.selRow && marks.lastCol == marks.selCol)) {
        const int code = J_get_type(marks.lastRow, marks.lastCol);
        if (code != kNone) {
            showAt(m_lastCursor[static_cast<std::size_t>(cursorIndex(code))], marks.lastRow,
                   marks.lastCol);
        }
    }

    // A null list leaves the removal marks as they are, while an empty list hides them all.
    if (removals != nullptr) {
        for (e2d::Sprite* s : m_removal) hide(s);
        std::size_t i = 0;
        for (const auto& [col, row] : *removals) {
            if (i >= m_removal.size()) break;
            // A cell off the board is passed over without using up a mark, because the index
            // advances only when a mark is shown.
            if (!on_board(row, col)) continue;
            showAt(m_removal[i++], row, col);
        }
    }
}

void BoardView::drawPiecesOnly(bool showCho, bool showHan) {
    if (!isBuilt()) return;
    placePieces(showCho, showHan);
    hideMarkers();
}

void BoardView::clear() {
    if (!isBuilt()) return;
    for (auto& pool : m_pieces) {
        for (e2d::Sprite* s : pool) s->setVisible(false);
    }
    hideMarkers();
    for (e2d::Node* panel : m_panels) {
        if (panel == nullptr) continue;
        // Only tags 0 to 14 are touched; the ghosts start at tag 100 and the title has 200, so
        // both stay visible.
        for (int k = 0; k < kPanelSlots; ++k) {
            if (e2d::Node* live = panel->getChildByTag(k)) live->setVisible(false);
        }
    }
}

e2d::Sprite* BoardView::spriteAt(int row, int col) const {
    if (m_pieceLayer == nullptr || !on_board(row, col)) return nullptr;
    // Exact comparison works because a resting piece got its position from the same formulas. A
    // piece partway between two cells is not found.
    const e2d::Vec2 centre(cellX(col), cellY(row));
    for (e2d::Node* child : m_pieceLayer->getChildren()) {
        if (child->isVisible() && child->getPosition() == centre) {
            return static_cast<e2d::Sprite*>(child);
        }
    }
    return nullptr;
}

// For code 13 and count 3 the base is 10 and the slot 10 + 3 - 1 = 12. A count beyond the kind's
// run is refused: a third chariot would reach slot 2, which shows an elephant. A sixth soldier
// gives 15, stopped by the range test before `kSlotKind` is read.
void BoardView::setKilled(int side, int code, int count, bool lit) {
    if (side < 0 || side > 1 || code < 1 || code > 13) return;
    const int base = baseSlot(code);
    if (base < 0 || count < 1) return;
    const int slot = base + count - 1;
    if (slot >= kPanelSlots || kSlotKind[slot] != kind_of_code(code)) return;
    if (e2d::Sprite* icon = panelIcon(side, slot)) icon->setVisible(lit);
}

e2d::Sprite* BoardView::panelIcon(int side, int slot) const {
    if (side < 0 || side > 1) return nullptr;
    e2d::Node* panel = m_panels[static_cast<std::size_t>(side)];
    return panel == nullptr ? nullptr : static_cast<e2d::Sprite*>(panel->getChildByTag(slot));
}

e2d::Sprite* BoardView::panelGhost(int side, int slot) const {
    if (side < 0 || side > 1) return nullptr;
    e2d::Node* panel = m_panels[static_cast<std::size_t>(side)];
    return panel == nullptr ? nullptr
                            : static_cast<e2d::Sprite*>(panel->getChildByTag(kGhostTagBase + slot));
}

e2d::Sprite* BoardView::panelTitle(int side) const {
    if (side < 0 || side > 1) return nullptr;
    e2d::Node* panel = m_panels[static_cast<std::size_t>(side)];
    return panel == nullptr ? nullptr : static_cast<e2d::Sprite*>(panel->getChildByTag(kTitleTag));
}

// Answers from the sprites rather than the engine, with the pool's index as the code. Before
// `build` the pools are empty and the result is `kNone`.
int BoardView::pieceCodeShownAt(int row, int col) const {
    const e2d::Vec2 centre(cellX(col), cellY(row));
    for (std::size_t code = 0; code < m_pieces.size(); ++code) {
        for (const e2d::Sprite* s : m_pieces[code]) {
            if (s->isVisible() && s->getPosition() == centre) return static_cast<int>(code);
        }
    }
    return kNone;
}

int BoardView::visiblePieceCount() const {
    int n = 0;
    for (const auto& pool : m_pieces) {
        for (const e2d::Sprite* s : pool) n += s->isVisible() ? 1 : 0;
    }
    return n;
}

}  // namespace play
