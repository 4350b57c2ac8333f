/*
 * Scores the positions of a game one after another on a worker thread and turns the scores into
 * marks for weak moves. start() takes the positions and launches _Run(), which calls the look
 * function for each position in order and appends the point under m_mutex, so progress() and
 * results() can be called during the run. turnLoss() and turnMark() then compare neighbouring
 * points. The two static counters are shared by all reviews and let waitForStep() follow the work,
 * while stop() goes through the engine's global stop request.
 */
#include "replay/GameReview.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Fen.h"
#include "engine/MasterSearch.h"
#include "engine/Search.h"
#include "records/RecordRules.h"

namespace replay {

namespace {

// The master strength to a fixed depth, so a review gives the same marks on
// every machine; the time cap only guards against a position it cannot
// finish.
constexpr int kReviewDepth = 7;
constexpr double kReviewSecondsCap = 10.0;

}  // namespace

std::atomic<int> GameReview::s_inFlight{0};
std::atomic<long long> GameReview::s_looked{0};

records::ReviewPoint lookAtPosition(const Board& board, int moverColour, int bottomColour) {
    janggi::Position position;
    bool general[2] = {false, false};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            const _MSTONE cell = board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            position.board[r][c] = cell;
            if (cell.nType == kCho + kGeneral) general[0] = true;
            if (cell.nType == kHan + kGeneral) general[1] = true;
        }
    }
    records::ReviewPoint point;
    // A game over: the side without its general has lost.
    if (!general[0] || !general[1]) {
        // With both generals missing the score goes against cho.
        point.score = general[0] ? kMaxReviewScore : -kMaxReviewScore;
        return point;
    }
    position.side_to_move = moverColour;
    janggi::master::Limits limits;
    limits.seconds = kReviewSecondsCap;
    limits.max_depth = kReviewDepth;
    // A single thread keeps the result free of thread timing.
    limits.threads = 1;
    limits.external_stop = &J_stop_requested();
    const janggi::master::Result result =
        janggi::master::search_position(position, bottomColour, limits);
    // The search scores from the mover's side; the review keeps cho's.
    const int score = moverColour == kCho ? result.score : -result.score;
    point.score = std::clamp(score, -kMaxReviewScore, kMaxReviewScore);
    if (result.move != janggi::master::kNoMove) {
        const int from = janggi::master::move_from(result.move);
        const int to = janggi::master::move_to(result.move);
        point.hasBest = true;
        // The search numbers squares row by row, so with nine columns square 67 is column 67 % 9 =
        // 4, row 67 / 9 = 7.
        point.bestFrom = {from % kCols, from / kCols};
        point.bestTo = {to % kCols, to / kCols};
    }
    return point;
}

// Point k is the position before turn k, so a turn needs the point after it as well; until that
// exists the loss is 0. A fall from 120 to -30 is a loss of 150 on cho's turn and -150, a gain, on
// han's.
int turnLoss(const std::vector<records::ReviewPoint>& review, int turn) {
    if (turn < 0 || turn + 1 >= static_cast<int>(review.size())) return 0;
    const int before = review[static_cast<std::size_t>(turn)].score;
    const int after = review[static_cast<std::size_t>(turn) + 1].score;
    // Scores are cho's: cho loses when they fall, han when they rise.
    return records::moverOfTurn(turn) == kCho ? before - after : after - before;
}

Mark turnMark(const std::vector<records::ReviewPoint>& review, int turn) {
    const int loss = turnLoss(review, turn);
    // The blunder bound comes first, so a loss that meets both bounds gets the heavier mark.
    if (loss >= kBlunderLoss) return Mark::Blunder;
    if (loss >= kMistakeLoss) return Mark::Mistake;
    return Mark::None;
}

GameReview::~GameReview() { stop(); }

bool GameReview::start(std::vector<Board> positions, int bottomColour, Look look) {
    if (m_running.load()) return false;
    // A finished run still has its thread to close. This comes before the fields below are
    // replaced, since _Run() reads them without the lock.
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
    // Flag and counter are raised before the thread starts, because _Run() lowers them at its end;
    // set afterwards, a very short run could leave the review marked as running. A failed start
    // takes both back.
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
        // m_stopping ends the loop between positions, and the engine's request cuts short the
        // search in progress.
        m_stopping = true;
        J_stop_ai(true);
    }
    Close();
    // The request is global, so it is withdrawn once the thread is closed; left set, it would also
    // stop later searches.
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
    // One more step after the last position lets a waiter notice the end, so a full run over n
    // positions counts n + 1.
    ++s_looked;
}

bool GameReview::complete() const {
    m_mutex.Lock();
    // A review without positions does not count as complete.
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

// Polls each millisecond until the step count passes seen, no review is in flight or the limit
// runs out. seen is then brought up to date, so the next call waits for a new step.
void GameReview::waitForStep(long long& seen, int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (s_inFlight.load() > 0 && s_looked.load() <= seen &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    seen = s_looked.load();
}

}  // namespace replay
