#include "replay/GameReview.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/EngineState.h"
#include "engine/Search.h"
#include "records/RecordRules.h"

namespace replay {

namespace {

// The strongest of the game's levels, with a second to think per position.
constexpr int kReviewLevel = 5;
constexpr int kReviewThinkSeconds = 2;

int clampScore(long long s) {
    return static_cast<int>(std::clamp<long long>(s, -kMaxReviewScore, kMaxReviewScore));
}

}  // namespace

std::atomic<int> GameReview::s_inFlight{0};
std::atomic<long long> GameReview::s_looked{0};

records::ReviewPoint lookAtPosition(const Board& board, int moverColour, int bottomColour) {
    // A game over: the side without its general has lost.
    bool general[2] = {false, false};
    for (const auto& row : board) {
        for (const _MSTONE& cell : row) {
            if (cell.nType == kCho + kGeneral) general[0] = true;
            if (cell.nType == kHan + kGeneral) general[1] = true;
        }
    }
    if (!general[0] || !general[1]) {
        records::ReviewPoint over;
        over.score = general[0] ? kMaxReviewScore : -kMaxReviewScore;
        return over;
    }
    // The search plays the side at the top: the mover goes there.
    const bool turned = moverColour == bottomColour;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const std::size_t br = static_cast<std::size_t>(turned ? 9 - r : r);
            const std::size_t bc = static_cast<std::size_t>(turned ? 8 - c : c);
            m_pan[r][c] = board[br][bc];
        }
    }
    m_eStone = moverColour;
    m_uStone = other_colour(moverColour);
    // The search gives what the best line gains from here; the position's own
    // worth (pieces and where they stand) is added to it. Han counts positive.
    long long worth = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const int code = m_pan[r][c].nType;
            if (code == kNone || kind_of_code(code) == kGeneral) continue;
            worth += (colour_of_code(code) == kHan ? 1 : -1) * G_STONEVAL[code];
            worth += evaluate_xy(r, c);
        }
    }
    J_play_ai(kReviewLevel, 0, kReviewThinkSeconds);
    const _MMOVE best = m_best_move;
    records::ReviewPoint point;
    point.score = clampScore(-(worth + J_ai_score()));
    if (best.nFromX != best.nToX || best.nFromY != best.nToY) {
        point.hasBest = true;
        point.bestFrom = {turned ? 8 - best.nFromX : best.nFromX,
                          turned ? 9 - best.nFromY : best.nFromY};
        point.bestTo = {turned ? 8 - best.nToX : best.nToX, turned ? 9 - best.nToY : best.nToY};
    }
    return point;
}

int turnLoss(const std::vector<records::ReviewPoint>& review, int turn) {
    if (turn < 0 || turn + 1 >= static_cast<int>(review.size())) return 0;
    const int before = review[static_cast<std::size_t>(turn)].score;
    const int after = review[static_cast<std::size_t>(turn) + 1].score;
    // Scores are cho's: cho loses when they fall, han when they rise.
    return records::moverOfTurn(turn) == kCho ? before - after : after - before;
}

Mark turnMark(const std::vector<records::ReviewPoint>& review, int turn) {
    const int loss = turnLoss(review, turn);
    if (loss >= kBlunderLoss) return Mark::Blunder;
    if (loss >= kMistakeLoss) return Mark::Mistake;
    return Mark::None;
}

GameReview::~GameReview() { stop(); }

bool GameReview::start(std::vector<Board> positions, int bottomColour, Look look) {
    if (m_running.load()) return false;
    Close();
    m_positions = std::move(positions);
    m_bottom = bottomColour;
    m_look = look != nullptr ? look : lookAtPosition;
    {
        m_mutex.Lock();
        m_points.clear();
        m_mutex.Unlock();
    }
    m_stopping = false;
    J_stop_ai(false);
    m_running = true;
    ++s_inFlight;
    if (!StartThread()) {
        m_running = false;
        --s_inFlight;
        return false;
    }
    return true;
}

void GameReview::stop() {
    if (m_running.load()) {
        m_stopping = true;
        J_stop_ai(true);
    }
    Close();
    J_stop_ai(false);
}

void GameReview::_Run() {
    for (std::size_t k = 0; k < m_positions.size() && !m_stopping.load(); ++k) {
        const records::ReviewPoint point =
            m_look(m_positions[k], records::moverOfTurn(static_cast<int>(k)), m_bottom);
        // A look cut short by the stop request proves nothing.
        if (m_stopping.load()) break;
        m_mutex.Lock();
        m_points.push_back(point);
        m_mutex.Unlock();
        ++s_looked;
    }
    m_running = false;
    --s_inFlight;
    ++s_looked;
}

bool GameReview::complete() const {
    m_mutex.Lock();
    const bool done = !m_positions.empty() && m_points.size() == m_positions.size();
    m_mutex.Unlock();
    return done;
}

int GameReview::progress() const {
    m_mutex.Lock();
    const int n = static_cast<int>(m_points.size());
    m_mutex.Unlock();
    return n;
}

std::vector<records::ReviewPoint> GameReview::results() const {
    m_mutex.Lock();
    std::vector<records::ReviewPoint> copy = m_points;
    m_mutex.Unlock();
    return copy;
}

void GameReview::waitForStep(long long& seen, int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (s_inFlight.load() > 0 && s_looked.load() <= seen &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    seen = s_looked.load();
}

}  // namespace replay
