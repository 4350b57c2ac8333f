/*
 * Checks the review on two levels. Hand-written scores test how losses and marks are worked out,
 * without any thread. The threaded run is tested twice: with the default look on played games,
 * where suggested moves are checked against the engine's own move list, and with a slow look on
 * empty boards, where stopping and restarting matter. The legality check overwrites the engine's
 * board variables, and is called only after the review has ended.
 */
#include "replay/GameReview.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "records/RecordTestGames.h"

namespace replay {
namespace {

std::vector<records::ReviewPoint> scores(std::vector<int> s) {
    std::vector<records::ReviewPoint> points;
    for (int v : s) points.push_back({v, false, {}, {}});
    return points;
}

// Turn 1 shows the change of sign: the score rises from -500 to -300 for cho, so han, who moved,
// lost 200, which lies between the 180 of a mistake and the 450 of a blunder.
TEST(GameReview, LossesAreTheMoversScoreBeforeLessAfter) {
    // Position scores from cho's side: cho's first move loses 500, han's
    // reply loses 200, cho's next gains.
    const auto review = scores({0, -500, -300, 100});
    EXPECT_EQ(turnLoss(review, 0), 500);
    EXPECT_EQ(turnMark(review, 0), Mark::Blunder);
    EXPECT_EQ(turnLoss(review, 1), 200);
    EXPECT_EQ(turnMark(review, 1), Mark::Mistake);
    EXPECT_EQ(turnMark(review, 2), Mark::None);
    EXPECT_EQ(turnMark(review, 3), Mark::None);  // no position after it
    EXPECT_EQ(turnMark(review, -1), Mark::None);
}

// Loads the position into the engine's board, then asks for a piece of the mover on bestFrom and
// for bestTo among the destinations J_find_point lists.
bool legalFor(const Board& board, int bottom, int mover, const records::ReviewPoint& p) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            m_pan[r][c] = board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            m_dpan[r][c] = m_pan[r][c];
        }
    }
    m_uStone = bottom;
    m_eStone = other_colour(bottom);
    if (J_get_color(p.bestFrom.row, p.bestFrom.col) != mover) return false;
    int32_t rows[kMovesPerPiece], cols[kMovesPerPiece];
    const int32_t n = J_find_point(rows, cols, p.bestFrom.row, p.bestFrom.col);
    for (int32_t i = 0; i < n; ++i) {
        if (rows[i] == p.bestTo.row && cols[i] == p.bestTo.col) return true;
    }
    return false;
}

TEST(GameReview, EveryPositionGetsAScoreAndALegalBetterMove) {
    for (int colour : {0, 1}) {
        const records::GameRecord game =
            records::testing::playGame({colour, 1, 2, 11u + colour, 14});
        ReplayStepper stepper;
        ASSERT_TRUE(stepper.load(game.moves));
        GameReview review;
        ASSERT_TRUE(review.start(stepper.positions(), game.moves.getMyEngineBase()));
        while (review.running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(review.complete());
        const auto points = review.results();
        ASSERT_EQ(points.size(), stepper.positions().size());
        int blunders = 0;
        // The last position is left out because no turn follows it, so it has no loss to measure.
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            const int mover = records::moverOfTurn(static_cast<int>(k));
            if (points[k].hasBest) {
                EXPECT_TRUE(legalFor(stepper.positions()[k], game.moves.getMyEngineBase(), mover,
                                     points[k]))
                    << "position " << k;
            }
            if (turnMark(points, static_cast<int>(k)) == Mark::Blunder) ++blunders;
        }
        // Moves picked at random give pieces away.
        EXPECT_GT(blunders, 0);
    }
}

// A look that takes its time, as a deep search of a hard position does.
records::ReviewPoint slowLook(const Board&, int, int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return {7, false, {}, {}};
}

TEST(GameReview, StopsWhenAskedAndStartsAgain) {
    // At 5 ms or more a look, 200 positions need at least a second, so the stop after 20 ms lands
    // well before the end.
    const std::vector<Board> positions(200, Board{});
    GameReview review;
    ASSERT_TRUE(review.start(positions, 0, slowLook));
    EXPECT_FALSE(review.start(positions, 0, slowLook)) << "one review at a time";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    review.stop();
    EXPECT_FALSE(review.running());
    EXPECT_LT(review.progress(), review.total());
    EXPECT_FALSE(review.complete());
    ASSERT_TRUE(
        review.start(std::vector<Board>(positions.begin(), positions.begin() + 30), 0, slowLook));
    // The wait is bounded at a second and running() is tested again after each one, so a missed
    // step cannot hang the loop.
    long long seen = 0;
    while (review.running()) GameReview::waitForStep(seen, 1000);
    EXPECT_TRUE(review.complete());
    EXPECT_EQ(review.progress(), review.total());
}

}  // namespace
}  // namespace replay
