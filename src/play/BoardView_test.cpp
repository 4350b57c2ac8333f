/*
 * Checks the board view by setting up positions in the real engine, redrawing, and reading
 * visibility and positions back from the sprites. The geometry and skin table tests need no scene;
 * the others share a fixture that builds a new view over a freshly set board for each test.
 * Positions are reached with `J_set_move`, which applies a move unchecked, so a few calls are
 * enough to make a capture or a blocked file. A change on the engine's board shows only after the
 * next `draw`, which is why each check follows one.
 */
#include "play/BoardView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/Sprite.h"
#include "play/BoardGeometry.h"
#include "play/PlayTestSupport.h"
#include "play/SkinTables.h"
#include "ui/FrameSprite.h"

namespace {

using play::BoardMarks;
using play::BoardView;

// Tests both sides of the band edges, then the round trip from every cell to its centre and back.
TEST(BoardGeometry, TouchBandsAreCentredOnTheCells) {
    struct Case {
        float x, y;
        bool inside;
        int row, col;
    };
    // A row or column of -1 in an inside case is not checked. At x = 72.9 the sum 80.9 is still
    // below one pitch of 81, so column 0; at 73 it is exactly 81, so column 1. At y = 863 the
    // quotient is 860 / 86 = 10, which makes row -1 and is refused. The points at x = -9 and y = 2
    // would truncate to band 0, so they test the separate refusal of negative values.
    const Case cases[] = {
        {72.9f, 400.0f, true, -1, 0},  {73.0f, 400.0f, true, -1, 1},  {300.0f, 88.9f, true, 9, -1},
        {300.0f, 89.0f, true, 8, -1},  {0.0f, 3.0f, true, 9, 0},      {720.0f, 862.0f, true, 0, 8},
        {721.0f, 400.0f, false, 0, 0}, {300.0f, 863.0f, false, 0, 0}, {300.0f, 2.0f, false, 0, 0},
        {-9.0f, 400.0f, false, 0, 0},
    };
    for (const auto& c : cases) {
        play::Cell cell;
        EXPECT_EQ(play::cellAt(c.x, c.y, cell), c.inside) << c.x << "," << c.y;
        if (!c.inside) continue;
        if (c.row >= 0) {
            EXPECT_EQ(cell.row, c.row) << c.x << "," << c.y;
        }
        if (c.col >= 0) {
            EXPECT_EQ(cell.col, c.col) << c.x << "," << c.y;
        }
    }
    // Every cell centre maps back to its own cell.
    for (int r = 0; r < kRows; ++r) {
        for (int col = 0; col < kCols; ++col) {
            play::Cell cell;
            ASSERT_TRUE(play::cellAt(play::cellX(col), play::cellY(r), cell));
            EXPECT_EQ(cell.row, r);
            EXPECT_EQ(cell.col, col);
        }
    }
    // The far ends of the grid: 32 + 81 * 8 = 680 and 820 - 86 * 9 = 46.
    EXPECT_EQ(play::cellX(8), 680.0f);
    EXPECT_EQ(play::cellY(9), 46.0f);
}

// File numbers do not simply follow the piece codes: han code 12 is kind 5 but uses file 4, and
// code 11 is kind 4 but uses file 5. A code that looks shifted here is therefore intended.
TEST(SkinTables, PieceCodesPickTheirFilesAndSkinsTheirFolders) {
    const auto& s0 = play::skinImages(0);
    EXPECT_EQ(s0.pieces[12], "gameui/ingame_han_4.webp");  // han elephant
    EXPECT_EQ(s0.pieces[11], "gameui/ingame_han_5.webp");  // han guard
    EXPECT_EQ(s0.pieces[4], "gameui/ingame_cho_5.webp");
    EXPECT_EQ(s0.pieces[0], "gameui/ingame_cho_0.webp");
    EXPECT_EQ(s0.cursors[3], "gameui/ingame_cursor3.webp");
    // Skin 3 takes its pieces and cursors from folder `gameui4`, while its board image stays in
    // `gameui`.
    const auto& s3 = play::skinImages(3);
    EXPECT_EQ(s3.pieces[6], "gameui4/ingame_cho_6.webp");
    EXPECT_EQ(s3.cursors[0], "gameui4/ingame_cursor0.webp");
    EXPECT_EQ(s3.board, "gameui/board.webp");
    // Comparing addresses shows that an unknown skin number gets the very table of skin 0, not a
    // copy.
    EXPECT_EQ(&play::skinImages(9), &play::skinImages(0));
    EXPECT_EQ(&play::skinImages(-1), &play::skinImages(0));
}

// The scene owns the board and panels; the fixture and the view hold plain pointers to them, valid
// while that scene lives.
class BoardViewTest : public playtest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        scene_ = runScene();
        board_ = ui::frameSprite("gameui/board.webp");
        scene_->addChild(board_);
        choPanel_ = e2d::Node::create();
        hanPanel_ = e2d::Node::create();
        scene_->addChild(choPanel_);
        scene_->addChild(hanPanel_);
        // The view can be built before the engine is set up, because only a redraw reads the
        // engine's board. Cho is the bottom colour, so cho pieces use cursor positions 0 to 2 in
        // all tests below.
        view_.build(board_, 0, kCho, choPanel_, hanPanel_);
        J_init_ready(kCho, kHan, 0, 0);
    }
    // Takes the getter as a function so that one counter serves all four marker pools. It calls
    // the getter for every index below n, so n must not exceed the pool's size.
    static int visible(const std::function<e2d::Sprite*(int)>& pool, int n) {
        int v = 0;
        for (int i = 0; i < n; ++i) v += pool(i)->isVisible() ? 1 : 0;
        return v;
    }
    int visibleDestinations() const {
        return visible([this](int i) { return view_.destinationMarker(i); },
                       BoardView::kMarkerPool);
    }
    int visibleCaptures() const {
        return visible([this](int i) { return view_.captureMarker(i); }, BoardView::kMarkerPool);
    }
    int visibleSelection() const {
        return visible([this](int i) { return view_.selectionCursor(i); }, 6);
    }
    int visibleLast() const {
        return visible([this](int i) { return view_.lastMoveCursor(i); }, 6);
    }
    // The destinations are those of the engine's board at the time of the call, so a test calls
    // this again after each `J_set_move` that matters to the piece.
    BoardMarks select(int row, int col) {
        BoardMarks m;
        m.selected = true;
        m.selRow = row;
        m.selCol = col;
        m.destCount = J_find_point(m.destRows, m.destCols, row, col);
        return m;
    }

    e2d::Scene* scene_ = nullptr;
    e2d::Sprite* board_ = nullptr;
    e2d::Node* choPanel_ = nullptr;
    e2d::Node* hanPanel_ = nullptr;
    BoardView view_;
};

TEST_F(BoardViewTest, BuildsEveryPoolOnceOnTheBoard) {
    EXPECT_EQ(board_->getAnchorPoint(), e2d::Vec2(0, 0));
    ASSERT_EQ(board_->getChildrenCount(), 2u);
    EXPECT_EQ(view_.pieceLayer()->getChildrenCount(), 32u);
    // 6 + 6 cursors, 32 + 32 markers, 1 forbidden, 30 removal marks.
    EXPECT_EQ(view_.markerLayer()->getChildrenCount(), 107u);
    // Title, 15 ghosts, 15 icons.
    EXPECT_EQ(choPanel_->getChildrenCount(), 31u);
    for (int k = 0; k < BoardView::kPanelSlots; ++k) {
        ASSERT_NE(view_.panelGhost(0, k), nullptr);
        EXPECT_TRUE(view_.panelGhost(0, k)->isVisible());
        EXPECT_EQ(view_.panelGhost(0, k)->getOpacity(), 128);
        EXPECT_FALSE(view_.panelIcon(0, k)->isVisible());
        EXPECT_FLOAT_EQ(view_.panelIcon(0, k)->getScale(), 0.65f);
    }
    // Slots 0 and 14 are the two ends of the slot tables, one in the upper row and one in the
    // lower.
    EXPECT_EQ(view_.panelIcon(0, 0)->getPosition(), e2d::Vec2(130, 77));
    EXPECT_EQ(view_.panelIcon(1, 14)->getPosition(), e2d::Vec2(383, 37));
}

TEST_F(BoardViewTest, PiecesStandOnTheCellCentresOfTheEngineBoard) {
    BoardMarks none;
    view_.draw(none, kCho);
    // The total is checked besides the cells because `spriteAt` stops at the first match and would
    // not reveal two sprites lying on one cell.
    EXPECT_EQ(view_.visiblePieceCount(), 32);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            e2d::Sprite* s = view_.spriteAt(r, c);
            // Tests both directions: a sprite on every occupied cell and none on an empty one.
            EXPECT_EQ(s != nullptr, J_get_type(r, c) != kNone) << r << "," << c;
            if (s != nullptr) {
                EXPECT_EQ(s->getPosition(), e2d::Vec2(play::cellX(c), play::cellY(r)));
            }
        }
    }
    // The cho general at the palace centre of the bottom, the han one at the top.
    EXPECT_NE(view_.spriteAt(8, 4), nullptr);
    EXPECT_NE(view_.spriteAt(1, 4), nullptr);
    EXPECT_EQ(view_.spriteAt(5, 4), nullptr);
}

TEST_F(BoardViewTest, SelectionShowsDestinationsCapturesAndItsCursor) {
    // Cho chariot up the left file to take the han soldier at (3, 0).
    J_set_move(6, 0, 5, 0);
    BoardMarks m = select(9, 0);
    view_.draw(m, kCho);
    EXPECT_EQ(visibleSelection(), 1);
    // The bottom colour's medium cursor: pool position 1.
    EXPECT_TRUE(view_.selectionCursor(1)->isVisible());
    EXPECT_EQ(visibleDestinations(), m.destCount);
    // The cho soldier on (5, 0) stands between the chariot and the han soldier on (3, 0), so the
    // chariot has nothing to take.
    EXPECT_EQ(visibleCaptures(), 0);

    m = select(5, 0);  // the soldier now at (5, 0): forward to (4, 0), sideways (5, 1)
    view_.draw(m, kCho);
    EXPECT_TRUE(view_.selectionCursor(0)->isVisible());  // small, bottom colour
    EXPECT_EQ(visibleDestinations(), m.destCount);

    // Bring a han soldier in front of it: one capture marker.
    J_set_move(3, 0, 4, 0);
    m = select(5, 0);
    view_.draw(m, kCho);
    EXPECT_EQ(visibleCaptures(), 1);
    EXPECT_EQ(view_.captureMarker(0)->getPosition(), e2d::Vec2(play::cellX(0), play::cellY(4)));
    // The destination marker stays on that cell too, the capture ring over it.
    EXPECT_EQ(visibleDestinations(), m.destCount);
    // The order of the destination list is the engine's, so the entry for (4, 0) is searched for.
    // Its index is also that of its destination marker.
    int onCapture = -1;
    for (int i = 0; i < m.destCount; ++i) {
        if (m.destRows[i] == 4 && m.destCols[i] == 0) onCapture = i;
    }
    ASSERT_GE(onCapture, 0);
    e2d::Sprite* dot = view_.destinationMarker(onCapture);
    EXPECT_TRUE(dot->isVisible());
    EXPECT_EQ(dot->getPosition(), view_.captureMarker(0)->getPosition());
    const auto& drawn = view_.markerLayer()->getChildren();
    // The place in the child list stands for the drawing order, as both markers were added to the
    // layer without a z-order of their own.
    const auto at = [&](const e2d::Node* n) { return std::find(drawn.begin(), drawn.end(), n); };
    EXPECT_LT(at(dot), at(view_.captureMarker(0))) << "the ring is drawn over the dot";

    // With no selection every marker is gone, whatever was shown before.
    BoardMarks none;
    // These marks have `selected` false, so the redraw hides the whole pools and must also remove
    // the ring left by the previous one.
    view_.draw(none, kCho);
    EXPECT_EQ(visibleDestinations(), 0);
    EXPECT_EQ(visibleCaptures(), 0);
    EXPECT_EQ(visibleSelection(), 0);
    EXPECT_FALSE(view_.forbiddenMarker()->isVisible());
}

TEST_F(BoardViewTest, ForbiddenDestinationTakesTheForbiddenMarker) {
    BoardMarks m = select(9, 0);
    // At least two destinations are needed, so that an ordinary marker remains beside the
    // forbidden one.
    ASSERT_GT(m.destCount, 1);
    m.forbidden = true;
    m.forbidRow = m.destRows[0];
    m.forbidCol = m.destCols[0];
    view_.draw(m, kCho);
    EXPECT_TRUE(view_.forbiddenMarker()->isVisible());
    EXPECT_FALSE(view_.destinationMarker(0)->isVisible());
    EXPECT_EQ(visibleDestinations(), m.destCount - 1);
}

// The marks are filled by hand because (5, 4) is empty in the starting position and has no piece
// to ask the engine about. The cursor needs a piece to pick its size, the destinations do not.
TEST_F(BoardViewTest, SelectedCellThatBecameEmptyStillShowsDestinations) {
    BoardMarks m;
    m.selected = true;
    m.selRow = 5;
    m.selCol = 4;
    m.destRows[0] = 4;
    m.destCols[0] = 4;
    m.destCount = 1;
    view_.draw(m, kCho);
    EXPECT_EQ(visibleSelection(), 0);
    EXPECT_EQ(visibleDestinations(), 1);
}

TEST_F(BoardViewTest, LastMoveCursorRules) {
    J_set_move(6, 4, 5, 4);
    BoardMarks m;
    m.takeEngineLastMove();
    ASSERT_EQ(m.lastRow, 5);
    ASSERT_EQ(m.lastCol, 4);
    view_.draw(m, kHan);
    EXPECT_EQ(visibleLast(), 1);
    // The piece that moved is a cho soldier: bottom colour and small, so cursor 0 + 0 = 0.
    EXPECT_TRUE(view_.lastMoveCursor(0)->isVisible());

    // The same cell is now both selected and the last destination, and the last-move cursor gives
    // way.
    m.selected = true;  // not on the selected cell
    m.selRow = 5;
    m.selCol = 4;
    view_.draw(m, kHan);
    EXPECT_EQ(visibleLast(), 0);

    BoardMarks empty;  // not on an empty cell, not without a last move
    // The soldier went to (5, 4), so (4, 4) is on the board but empty, and there is no piece to
    // choose a cursor for.
    empty.lastRow = 4;
    empty.lastCol = 4;
    view_.draw(empty, kHan);
    EXPECT_EQ(visibleLast(), 0);
    empty.lastRow = empty.lastCol = -1;
    view_.draw(empty, kHan);
    EXPECT_EQ(visibleLast(), 0);
}

TEST_F(BoardViewTest, CapturedPieceLeavesItsPoolAndTheRestAreReplaced) {
    // Moves are applied unchecked: walk the cho horse onto the han soldier on (3, 0).
    J_set_move(9, 1, 7, 2);
    J_set_move(7, 2, 5, 1);
    J_set_move(5, 1, 3, 0);
    BoardMarks none;
    view_.draw(none, kHan);
    // The han soldier on (3, 0) is gone from the engine's board, leaving 32 - 1 = 31 pieces, and
    // the horse is drawn in its place.
    EXPECT_EQ(view_.visiblePieceCount(), 31);
    EXPECT_NE(view_.spriteAt(3, 0), nullptr);
    // The taken soldier was the first of its kind in scan order, so its sprite now serves the
    // soldier on (3, 2). This checks that the pool is dealt out again without a gap.
    EXPECT_NE(view_.spriteAt(3, 2), nullptr);
}

// A hidden sprite keeps its last position, so position alone would still find it; the lookup has
// to test visibility too.
TEST_F(BoardViewTest, HiddenSpriteIsNeverFound) {
    BoardMarks none;
    view_.draw(none, kCho);
    e2d::Sprite* s = view_.spriteAt(9, 0);
    ASSERT_NE(s, nullptr);
    s->setVisible(false);
    EXPECT_EQ(view_.spriteAt(9, 0), nullptr);
}

TEST_F(BoardViewTest, CaptureIconsLightBySlotAndClearKeepsGhosts) {
    struct Case {
        int side, code, count, slot;
    };
    const Case cases[] = {
        {1, 6, 3, 12},  // third cho soldier: slot 12 of the han player's panel
        {0, 8, 1, 0},   // first han chariot: slot 0 of the cho player's panel
        {0, 12, 2, 3},  // second han elephant
        {0, 10, 1, 4},  // horse
        {1, 2, 2, 7},   // cannon
        {1, 4, 1, 8},   // guard
    };
    // For the second han elephant, code 12 is kind 5 with base slot 2, so the slot is 2 + 2 - 1 =
    // 3.
    for (const auto& c : cases) {
        view_.setKilled(c.side, c.code, c.count, true);
        EXPECT_TRUE(view_.panelIcon(c.side, c.slot)->isVisible()) << c.code;
    }
    // Generals, bad codes, bad sides and counts beyond a kind's slots do nothing.
    for (const Case& bad : {Case{0, 7, 1, 0}, Case{0, 0, 1, 0}, Case{0, 14, 1, 0}, Case{2, 8, 1, 0},
                            Case{0, 8, 3, 2}}) {
        view_.setKilled(bad.side, bad.code, bad.count, true);
    }
    // A third han chariot would count on to slot 0 + 3 - 1 = 2, the first elephant slot, so that
    // icon must stay dark.
    EXPECT_FALSE(view_.panelIcon(0, 2)->isVisible());
    view_.setKilled(1, 6, 3, false);
    EXPECT_FALSE(view_.panelIcon(1, 12)->isVisible());

    view_.clear();
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < BoardView::kPanelSlots; ++k) {
            EXPECT_FALSE(view_.panelIcon(side, k)->isVisible());
            EXPECT_TRUE(view_.panelGhost(side, k)->isVisible());
        }
    }
    EXPECT_EQ(view_.visiblePieceCount(), 0);
}

TEST_F(BoardViewTest, RemovalMarksAndReadySides) {
    std::vector<std::pair<int, int>> removals = {{0, 0}, {1, 9}};  // (col, row)
    BoardMarks none;
    view_.draw(none, kCho, &removals);
    EXPECT_TRUE(view_.removalMark(0)->isVisible());
    // The pair (1, 9) is column 1 and row 9, which puts the mark at (113, 46). Read the other way
    // round it would be off the board and get no mark.
    EXPECT_EQ(view_.removalMark(1)->getPosition(), e2d::Vec2(play::cellX(1), play::cellY(9)));
    EXPECT_FALSE(view_.removalMark(2)->isVisible());

    // With han switched off only the 16 cho pieces remain and the corner (0, 0) has no sprite. The
    // removal marks go as well, which a plain `draw` without a list would not do.
    view_.drawPiecesOnly(true, false);
    EXPECT_EQ(view_.visiblePieceCount(), 16);
    EXPECT_EQ(view_.spriteAt(0, 0), nullptr);
    EXPECT_NE(view_.spriteAt(9, 0), nullptr);
    EXPECT_FALSE(view_.removalMark(0)->isVisible());
}

}  // namespace
