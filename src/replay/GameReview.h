// The computer's review of a game: every position of a replayed record
// searched in the background, giving each its score and the move the search
// would play there, from which the moves that lost the most are marked
// (blunder, mistake) and the better move is shown.
//
// One review runs at a time on its own thread; its search keeps a board of
// its own and heeds the engine's stop request (J_stop_ai), while the replay
// only touches the engine's display board (ReplayStepper). The record screen owns the review,
// starts and stops it on the main thread and reads its progress there; stop() asks the running
// search to stop and joins the thread, so nothing is left running when the
// screen changes.
#pragma once

#include <atomic>
#include <vector>

#include "records/GameRecord.h"
#include "replay/ReplayStepper.h"
#include "util/UMutex.h"
#include "util/UThread.h"

namespace replay {

// The search the review asks about one position (the mover to play, the
// given colour at the bottom of the board): the score from cho's side and the
// move it would play. The one place that names the search: the master
// strength on a board of its own, to a fixed depth so the marks are the same
// on every machine. Runs on the review thread.
records::ReviewPoint lookAtPosition(const Board& board, int moverColour, int bottomColour);

// Scores beyond this (a general about to fall) are drawn and compared as this.
inline constexpr int kMaxReviewScore = 3000;
// What a move must lose, in the engine's piece values (a soldier 200, a horse
// 500), to be marked.
inline constexpr int kMistakeLoss = 180;
inline constexpr int kBlunderLoss = 450;

enum class Mark { None, Mistake, Blunder };

// How much the turn (0-based) lost for the side that played it: its score
// before less its score after; 0 when the review does not reach past it.
int turnLoss(const std::vector<records::ReviewPoint>& review, int turn);
Mark turnMark(const std::vector<records::ReviewPoint>& review, int turn);

class GameReview : public UThread {
  public:
    GameReview() = default;
    ~GameReview() override;

    using Look = records::ReviewPoint (*)(const Board& board, int moverColour, int bottomColour);

    // Starts reviewing the positions (the mover of position k is the side of
    // turn k, cho first) with the look given (tests give their own). Main
    // thread, no other search running. False when a review runs already or no
    // thread could be made.
    bool start(std::vector<Board> positions, int bottomColour, Look look = lookAtPosition);
    // Asks the running search to stop and joins the thread; what was done is
    // kept. Safe when nothing runs.
    void stop();

    bool running() const { return m_running.load(); }
    // Every position has been looked at.
    bool complete() const;
    int progress() const;
    int total() const { return static_cast<int>(m_positions.size()); }
    // The points found so far, in position order.
    std::vector<records::ReviewPoint> results() const;

    void _Run() override;

    // For runs at a fixed step: waits (at most limitMs) until the review
    // running now, if any, has looked at one more position than `seen` counts,
    // and updates `seen`; so a frame sees the same progress on any machine.
    static void waitForStep(long long& seen, int limitMs);

  private:
    std::vector<Board> m_positions;
    int m_bottom = 0;
    Look m_look = lookAtPosition;
    mutable UMutex m_mutex;
    std::vector<records::ReviewPoint> m_points;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopping{false};
    static std::atomic<int> s_inFlight;
    static std::atomic<long long> s_looked;
};

}  // namespace replay
