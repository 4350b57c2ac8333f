/*
 * Plays one side's moves by tapping the board as a player would. update waits until the solver is
 * in play, the turn is ours and the screen takes input, lets the delay pass and calls playOneMove.
 * That gathers the engine's moves, tries them on the engine's board to see which keep the general
 * safe, picks one partly at random and sends two taps. Whether the taps took effect shows only in
 * the solver's turn state, which update watches to time the next try.
 */
#include "play/AutoPlayer.h"

#include <vector>

#include "engine/Engine.h"
#include "engine2d/scene/Director.h"
#include "engine2d/scene/GLView.h"
#include "engine2d/scene/Sprite.h"
#include "match/PlayerInfo.h"
#include "play/BoardGeometry.h"
#include "play/PlayScene.h"

namespace play {
namespace {

constexpr float kRetrySeconds = 0.5f;

// captured is the piece code on the target square, or kNone. safe and checks mean something only
// once judge has run.
struct Candidate {
    int fromRow, fromCol, toRow, toCol, captured;
    bool safe = true;     // the mover's general is not attacked afterwards
    bool checks = false;  // the other general is attacked afterwards
};

// Tries the move on the board and puts everything back: is the mover's general
// safe afterwards, and does the move give check?
void judge(Candidate& m, int colour) {
    const int piece = J_get_type(m.fromRow, m.fromCol);
    const int pieceColour = J_get_color(m.fromRow, m.fromCol);
    const int target = J_get_type(m.toRow, m.toCol);
    const int targetColour = J_get_color(m.toRow, m.toCol);
    // The check tests look at the board itself, so both squares are read before either is written
    // and both are restored afterwards; otherwise the next candidate would be judged on a changed
    // board.
    J_update_kimul(m.toRow, m.toCol, piece, pieceColour);
    J_update_kimul(m.fromRow, m.fromCol, kNone, kNone);
    m.safe = !J_is_jang(colour);
    m.checks = J_is_jang(other_colour(colour));
    J_update_kimul(m.fromRow, m.fromCol, piece, pieceColour);
    J_update_kimul(m.toRow, m.toCol, target, targetColour);
}

void tapDesign(const e2d::Vec2& p, std::intptr_t finger) {
    e2d::GLView* view = e2d::Director::getInstance().getOpenGLView();
    if (view == nullptr) return;
    view->touchBeganAt(finger, p);
    view->touchEndedAt(finger, p);
}

}  // namespace

AutoPlayer* AutoPlayer::create(PlayScene* screen, AutoPlayOptions options) {
    auto* node = new AutoPlayer(screen, options);
    node->init();
    node->autorelease();
    node->scheduleUpdate();
    return node;
}

AutoPlayer::AutoPlayer(PlayScene* screen, AutoPlayOptions options)
    : m_screen(screen), m_options(options), m_rng(options.seed) {}

void AutoPlayer::update(float dt) {
    m_elapsed += dt;
    StageSolver* solver = m_screen != nullptr ? m_screen->solver() : nullptr;
    if (solver == nullptr || m_elapsed < m_options.startAfter) return;
    if (solver->state() != GST_PLAY || !solver->isMyTurn() || !m_screen->isInputEnabled() ||
        m_screen->isPauseVisible()) {
        // Resetting here makes the delay count only unbroken time in which a move is possible; a
        // pause starts it again.
        m_turnTime = 0.0f;
        return;
    }
    const int ply = solver->record().getTurnCount();
    if (ply != m_lastPly || solver->turn() != m_lastTurn) {
        m_lastPly = ply;
        m_lastTurn = solver->turn();
        m_turnTime = 0.0f;
    }
    m_turnTime += dt;
    if (m_turnTime < m_options.delay) return;
    // A move that took starts its animation, which resets the turn time. Taps
    // can be lost (the screen takes no input while it fades in), so while the
    // turn is still waiting, tap again a little later.
    m_turnTime = m_options.delay - kRetrySeconds;
    // The turn time is set back before this call, so a try that finds no move also waits: with a
    // delay of 2 seconds it stands at 1.5 and reaches 2 again after 0.5.
    playOneMove();
}

void AutoPlayer::playOneMove() {
    StageSolver* solver = m_screen->solver();
    const int colour = solver->getEngineBaseFirstTurn();
    std::vector<Candidate> moves;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (J_get_type(r, c) == kNone || J_get_color(r, c) != colour) continue;
            int rows[kMovesPerPiece], cols[kMovesPerPiece];
            const int n = J_find_point(rows, cols, r, c);
            for (int i = 0; i < n; ++i)
                moves.push_back({r, c, rows[i], cols[i], J_get_type(rows[i], cols[i])});
        }
    }
    if (moves.empty()) return;
    // Captures of the general are left out until minPlies; from then on the first one found is
    // played. best points into moves, which must not change until it has been copied.
    const bool mayTakeGeneral = solver->record().getTurnCount() >= m_options.minPlies;
    std::vector<Candidate> allowed;
    const Candidate* best = nullptr;
    for (const auto& m : moves) {
        const bool general = m.captured != kNone && kind_of_code(m.captured) == kGeneral;
        if (general && mayTakeGeneral) {
            best = &m;
            break;
        }
        if (general) continue;
        allowed.push_back(m);
    }
    Candidate chosen{};
    if (best != nullptr) {
        chosen = *best;
    } else {
        if (allowed.empty()) return;
        // Moves that keep the general safe, and among them the checks, when any.
        for (auto& m : allowed) judge(m, colour);
        std::vector<Candidate> safe, checks;
        for (const auto& m : allowed) {
            if (!m.safe) continue;
            safe.push_back(m);
            if (m.checks) checks.push_back(m);
        }
        // When no move is safe, allowed keeps the unsafe ones, so a move is still made.
        if (!safe.empty()) allowed = safe;
        chosen = allowed[m_rng() % allowed.size()];
        if (!checks.empty() && m_rng() % 2 == 0) {
            // Narrowing allowed as well keeps the capture pass below among the checking moves.
            allowed = checks;
            chosen = checks[m_rng() % checks.size()];
        }
        if (m_rng() % 2 == 0) {
            int value = 0;
            // The strict comparison keeps the first of equal captures: with values 3, 5, 5 the
            // second move is taken. Without a capture worth more than 0, the random choice stands.
            for (const auto& m : allowed) {
                if (m.captured != kNone && G_SCOREVAL[m.captured] > value) {
                    value = G_SCOREVAL[m.captured];
                    chosen = m;
                }
            }
        }
    }
    e2d::Sprite* board = m_screen->boardView().board();
    if (board == nullptr) return;
    // x comes from the column and y from the row, in the board's own coordinates, so they need
    // converting before they can serve as tap points.
    const auto at = [board](int row, int col) {
        return board->convertToWorldSpace(e2d::Vec2(cellX(col), cellY(row)));
    };
    tapDesign(at(chosen.fromRow, chosen.fromCol), 91);
    tapDesign(at(chosen.toRow, chosen.toCol), 92);
}

}  // namespace play
