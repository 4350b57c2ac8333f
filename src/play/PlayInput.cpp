// The play screen's input: taps on the board (selection, moves, handicap
// marks), the online repetition check, and the move animation that ends in
// the controller's completeMove.
//
// [SECTION] Taps
// [SECTION] Selection and redraw
// [SECTION] Repetition check
// [SECTION] Move animation
#include "engine/Engine.h"
#include "engine2d/scene/Actions.h"
#include "engine2d/scene/Event.h"
#include "engine2d/scene/Sprite.h"
#include "play/BoardGeometry.h"
#include "play/PlayScene.h"

namespace {

// An upper limit for a move, not its usual length. The animation takes 0.1 + 0.02 + 0.1 + 0.05 =
// 0.27 s and then ends the move itself; the full 1.5 s passes when there is no sprite to animate.
constexpr float kMoveSeconds = 1.5f;
constexpr float kLiftSeconds = 0.1f;
constexpr float kHoverSeconds = 0.02f;
constexpr float kSettleSeconds = 0.05f;
constexpr float kLiftScale = 1.25f;
constexpr float kLandScale = 1.1f;
constexpr float kRepeatNoticeSeconds = 1.05f;
// Six moves by each side.
constexpr int kRepetitionPlies = 12;

}  // namespace

// [SECTION] Taps

bool PlayScene::inputOpen() const { return isInputEnabled() && !m_leaving; }

bool PlayScene::onClick_BlackBack(TouchSprite*, e2d::Touch*, tagCLICK_EVENT_ID, int, bool inside) {
    // Backdrops take every touch inside them so nothing below reacts.
    return inside;
}

bool PlayScene::onClick_gameBoard(TouchSprite* sender, e2d::Touch* touch, tagCLICK_EVENT_ID id, int,
                                  bool inside) {
    if (!inputOpen() || !inside) return false;
    // The start and drag of a touch are accepted without acting on them; the tap counts when the
    // touch ends.
    if (id == CLICK_EVENT_BEGAN || id == CLICK_EVENT_MOVED) return true;
    if (id != CLICK_EVENT_ENDED || !m_solver) return false;
    const e2d::Vec2 p = sender->convertTouchToNodeSpace(touch);
    const GAME_ST state = m_solver->state();
    // A tap acts in two cases: marking pieces while the handicap is open before play, or the local
    // player's turn during play. Any other tap is traced and still reported as handled.
    const bool editing = state == GST_JUB && m_solver->handicapOpen();
    const bool myMove = state == GST_PLAY && m_solver->isMyTurn();
    if (editing || myMove) {
        playSound("BTN_CLICK");
        jg_touch(p.x, p.y);
    } else {
        Json::Value ev(Json::objectValue);
        ev["state"] = static_cast<int>(state);
        trace("tap_ignored", ev);
    }
    return true;
}

// Takes a point in the board's space and tries each meaning in turn: game over, handicap mark,
// choice of an own piece, then destination. A point that hits no cell does nothing.
void PlayScene::jg_touch(float x, float y) {
    if (!m_solver) return;
    play::Cell cell;
    if (!play::cellAt(x, y, cell)) return;
    const int row = cell.row;
    const int col = cell.col;
    if (J_is_end()) {
        draw_gimul();
        return;
    }
    const int code = J_get_type(row, col);

    if (m_solver->handicapOpen()) {
        // Empty cells and generals can't be marked, and nothing is toggled once the limit is
        // reached. The board is redrawn either way.
        if (code != kNone && kind_of_code(code) != kGeneral &&
            m_solver->removals().size() < StageSolver::kMaxRemovals) {
            m_solver->toggleRemoval(row, col);
            Json::Value ev(Json::objectValue);
            ev["count"] = static_cast<int>(m_solver->removals().size());
            trace("handicap_marks", ev);
        }
        draw_gimul();
        return;
    }

    const int mover = m_solver->getEngineBaseFirstTurn();
    // Tapping another own piece moves the selection there, without having to deselect first.
    if (code != kNone && J_get_color(row, col) == mover) {
        m_marks.selected = true;
        m_marks.selRow = row;
        m_marks.selCol = col;
        // Has to come before the trace, because the redraw is what works out destCount for the new
        // selection.
        draw_gimul();
        Json::Value ev(Json::objectValue);
        ev["cell"].append(row);
        ev["cell"].append(col);
        ev["destinations"] = m_marks.destCount;
        trace("select", ev);
        return;
    }

    // Only the flag is dropped here. The selected cell and its destinations from the last redraw
    // are still needed below to match the tap.
    m_marks.selected = false;
    int found = -1;
    for (int i = 0; i < m_marks.destCount; ++i) {
        if (m_marks.destRows[i] == row && m_marks.destCols[i] == col) {
            found = i;
            break;
        }
    }
    if (found < 0 || m_marks.selRow < 0) {
        m_marks.clearSelection();
        draw_gimul();
        return;
    }
    // A move barred by checkRepetition is refused: the selection is dropped and a notice appears
    // for a short time, but no move starts and the turn stays with the player.
    if (m_marks.forbidden && row == m_marks.forbidRow && col == m_marks.forbidCol) {
        m_marks.clearSelection();
        showEffect(9);
        hideEffectAfter(kRepeatNoticeSeconds);
        Json::Value ev(Json::objectValue);
        trace("repetition_refused", ev);
        draw_gimul();
        return;
    }
    // Copied out first, since clearSelection drops the selection they come from.
    const int fromRow = m_marks.selRow;
    const int fromCol = m_marks.selCol;
    m_marks.clearSelection();
    m_solver->startLocalMove(fromRow, fromCol, row, col);
}

// [SECTION] Selection and redraw

void PlayScene::clearSelection() { m_marks.clearSelection(); }

void PlayScene::draw_gimul() {
    if (!m_solver) return;
    // Destinations are worked out again on each redraw, so they follow the engine's current
    // position. checkRepetition comes after, as it searches that list.
    if (m_marks.selected && on_board(m_marks.selRow, m_marks.selCol)) {
        m_marks.destCount =
            J_find_point(m_marks.destRows, m_marks.destCols, m_marks.selRow, m_marks.selCol);
        if (m_mode == MODE_ONLINE) checkRepetition();
    }
    m_marks.takeEngineLastMove();
    const PlayerInfo* mover = m_solver->getCurrentTurnPlayer();
    // With no current player, the engine's base first turn gives the colour.
    const int moverColour =
        mover != nullptr ? mover->engineColor() : m_solver->getEngineBaseFirstTurn();
    m_board.draw(m_marks, moverColour, m_solver->handicapOpen() ? &m_solver->removals() : nullptr);
}

void PlayScene::clear_gimul() { m_board.clear(); }

void PlayScene::setKilledObj(int team, int code, int count) {
    m_board.setKilled(team, code, count, true);
    if (play::BoardView::baseSlot(code) < 0 || code == kNone) return;
    Json::Value ev(Json::objectValue);
    ev["side"] = team;
    ev["code"] = code;
    ev["count"] = count;
    // Icons fill consecutive slots from the code's base slot: with a base of 4, the second capture
    // goes to slot 5.
    ev["slot"] = play::BoardView::baseSlot(code) + count - 1;
    trace("capture_icon", ev);
}

// [SECTION] Repetition check

void PlayScene::checkRepetition() {
    // Two turns are equal only if both were read from the record, so a missing ply never counts as
    // a repeat.
    struct Turn {
        bool ok = false;
        int fromCol = 0, fromRow = 0, toCol = 0, toRow = 0;
        bool operator==(const Turn& o) const {
            return ok && o.ok && fromCol == o.fromCol && fromRow == o.fromRow && toCol == o.toCol &&
                   toRow == o.toRow;
        }
    };
    const GiboData& record = m_solver->record();
    Turn t[kRepetitionPlies];  // from the most recent: o1, m1, o2, m2, ...
    for (int p = 0; p < kRepetitionPlies; ++p) {
        // Walks back from the newest key: with a next key of 12, p = 0 reads key 11 and p = 11
        // reads key 0. A negative key leaves its turn not ok.
        const int key = record.getNextKey() - 1 - p;
        int captured = 0;
        if (key >= 0) {
            t[p].ok =
                record.getTurn(key, t[p].fromCol, t[p].fromRow, t[p].toCol, t[p].toRow, captured);
        }
    }
    // Both count from 1, the newest first: o(1) is t[0], m(1) is t[1], o(6) is t[10] and m(6) is
    // t[11].
    const auto o = [&t](int i) -> const Turn& { return t[2 * (i - 1)]; };
    const auto m = [&t](int i) -> const Turn& { return t[2 * (i - 1) + 1]; };
    // The selected piece must be the one the mover moved last, and both sides must have been
    // alternating between the same two moves. m(6) isn't compared with the others, only required
    // to exist, because its target becomes the barred cell.
    const bool passes = record.getTurnCount() >= kRepetitionPlies && m(6).ok && m(1).ok &&
                        m(1).toRow == m_marks.selRow && m(1).toCol == m_marks.selCol &&
                        m(1) == m(3) && m(3) == m(5) && m(2) == m(4) && o(1) == o(3) &&
                        o(3) == o(5) && o(2) == o(4) && o(4) == o(6);
    // Reset on each check so that a ban found for one piece doesn't carry over to the next one
    // selected.
    m_marks.forbidden = false;
    if (!passes) {
        m_marks.forbidRow = m_marks.forbidCol = 0;
        return;
    }
    m_marks.forbidRow = m(6).toRow;
    m_marks.forbidCol = m(6).toCol;
    // The ban holds only if the selected piece can reach that cell now.
    for (int i = 0; i < m_marks.destCount; ++i) {
        if (m_marks.destRows[i] == m_marks.forbidRow && m_marks.destCols[i] == m_marks.forbidCol) {
            m_marks.forbidden = true;
        }
    }
}

// [SECTION] Move animation

void PlayScene::move_kimul(int fromRow, int fromCol, int toRow, int toCol, bool computer) {
    m_board.hideMarkers();
    m_moving = true;
    m_computerMove = computer;
    m_fromRow = fromRow;
    m_fromCol = fromCol;
    m_toRow = toRow;
    m_toCol = toCol;
    m_elapsed = 0.0f;
    m_duration = kMoveSeconds;
    // Read before the move is carried out, while the piece is still on its starting cell; the
    // trace at the end needs it.
    m_movingPiece = J_get_type(fromRow, fromCol);
    m_movingSprite = m_board.spriteAt(fromRow, fromCol);
    // Without a sprite the move is still under way: m_moving is set, so updateMoving finishes it
    // after kMoveSeconds.
    if (m_movingSprite == nullptr) return;

    const e2d::Vec2 from(play::cellX(fromCol), play::cellY(fromRow));
    const e2d::Vec2 to(play::cellX(toCol), play::cellY(toRow));
    const e2d::Vec2 mid((from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f);
    // The piece is raised above the others while it travels, and move_kimulEnd restores this
    // order.
    m_savedZ = m_movingSprite->getLocalZOrder();
    m_board.pieceLayer()->reorderChild(m_movingSprite, play::BoardView::kMovingZ);
    m_movingSprite->runAction(e2d::Sequence::create({
        e2d::Spawn::create({e2d::MoveTo::create(kLiftSeconds, mid),
                            e2d::ScaleTo::create(kLiftSeconds, kLiftScale)}),
        e2d::DelayTime::create(kHoverSeconds),
        e2d::Spawn::create({e2d::MoveTo::create(kLiftSeconds, to),
                            e2d::ScaleTo::create(kLiftSeconds, kLandScale)}),
        e2d::ScaleTo::create(kSettleSeconds, 1.0f),
        e2d::CallFunc::create([this] { move_End(); }),
    }));
}

void PlayScene::move_End() {
    // Only marks the time as used up. The next updateMoving then ends the move, outside the
    // action's own callback, where the sprite's actions can be stopped.
    m_elapsed = m_duration;
    playSound("SND_PUTDOWN");
}

void PlayScene::updateMoving(float dt) {
    if (!m_moving) return;
    m_elapsed += dt;
    if (m_duration <= m_elapsed) move_kimulEnd();
}

void PlayScene::move_kimulEnd() {
    // Makes a second call harmless: once m_moving is cleared, the same move can't be completed
    // twice.
    if (!m_moving || !m_solver) return;
    // Kept in locals because the members are reset below, and a move started during completeMove
    // would overwrite them.
    const int fromRow = m_fromRow, fromCol = m_fromCol, toRow = m_toRow, toCol = m_toCol;
    const bool computer = m_computerMove;
    const int piece = m_movingPiece;
    // The sprite comes to rest before the controller judges the move, so a
    // redraw it asks for sees every piece on its cell.
    m_moving = false;
    m_computerMove = false;
    m_elapsed = m_duration = 0.0f;
    if (m_movingSprite != nullptr) {
        // Matters when the time limit ends the move first: an action still running would go on
        // shifting the sprite.
        m_movingSprite->stopAllActions();
        m_board.pieceLayer()->reorderChild(m_movingSprite, m_savedZ);
        m_movingSprite->setScale(1.0f);
        m_movingSprite = nullptr;
    }
    m_solver->completeMove(fromRow, fromCol, toRow, toCol, computer);
    // Fetched straight after completeMove, before the redraw makes further engine calls.
    const int captured = J_get_confirm();
    draw_gimul();
    traceMove(fromRow, fromCol, toRow, toCol, piece, captured, computer);
}
