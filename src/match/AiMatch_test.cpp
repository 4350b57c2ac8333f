// The computer opponent on its worker thread: a whole match against the
// engine's level 0, the 44-second give-up with the engine's stop request and
// with a search that only stops when asked, and destruction while thinking.
// Fixed time steps; the only real waiting is for a search to publish its move.
#include <gtest/gtest.h>

#include <atomic>
#include <random>

#include "base/WaitUntil.h"
#include "engine/EngineState.h"
#include "match/MatchTestSupport.h"
#include "match/StageSolver.h"

namespace {

using namespace matchtest;

class AiMatch : public ::testing::Test {
  protected:
    void start(AiSearch search, int aiLevel = 0) {
        m_mine.team = 0;
        m_opp.team = 1;
        m_opp.computer = 1;
        m_opp.aiLevel = aiLevel;
        m_opp.arrangement = 2;
        MatchServices services;
        services.screen = &m_screen;
        services.search = std::move(search);
        m_solver = std::make_unique<StageSolver>(MODE_COMPUTER, m_mine, m_opp, std::move(services));
        m_screen.solver = m_solver.get();
        ASSERT_TRUE(runUntil(*m_solver, GST_PLAY, 2.0f));
    }
    StageSolver& s() { return *m_solver; }
    void playLocal(const Move& m) {
        s().startLocalMove(m.fromRow, m.fromCol, m.toRow, m.toCol);
        for (int i = 0; i < 200 && s().state() == GST_MOVING; ++i) s().update(kFrame);
    }

    PlayerDataInfo m_mine, m_opp;
    FakeScreen m_screen;
    std::unique_ptr<StageSolver> m_solver;
};

// After every computer move the record's last turn is the move the engine
// applied, and the display board shows it.
void expectRecordMatchesBoard(StageSolver& s, const FakeScreen& screen) {
    const int key = s.record().getNextKey() - 1;
    int fc, fr, tc, tr, cap;
    ASSERT_TRUE(s.record().getTurn(key, fc, fr, tc, tr, cap));
    const auto& shown = screen.moves.back();
    EXPECT_EQ((std::vector<int>{fr, fc, tr, tc}),
              (std::vector<int>{shown.fromRow, shown.fromCol, shown.toRow, shown.toCol}));
    EXPECT_EQ(J_get_type(fr, fc), kNone);
    EXPECT_EQ(J_get_color(tr, tc), kHan);
    EXPECT_EQ(J_get_lastX(), tc);
    EXPECT_EQ(J_get_lastY(), tr);
}

TEST_F(AiMatch, LevelZeroMatchToACapturedGeneral) {
    start(engineSearch(), 0);
    std::mt19937 rng(21);
    int computerMoves = 0;
    for (int guard = 0; guard < 400000 && !isResultPhase(s().state()); ++guard) {
        if (s().state() == GST_PLAY && s().isMyTurn()) {
            bool found = false;
            const Move m = greedyMove(kCho, static_cast<unsigned>(rng()), found);
            ASSERT_TRUE(found);
            playLocal(m);
            continue;
        }
        const std::size_t shownBefore = m_screen.moves.size();
        frame(s());
        if (s().state() == GST_MOVING && m_screen.moves.size() > shownBefore) {
            ASSERT_TRUE(m_screen.moves.back().computer);
            ASSERT_TRUE(runUntil(s(), GST_PLAY, 3.0f) || isResultPhase(s().state()));
            expectRecordMatchesBoard(s(), m_screen);
            ++computerMoves;
        }
    }
    ASSERT_TRUE(isResultPhase(s().state()));
    EXPECT_GT(computerMoves, 0);
    EXPECT_TRUE(J_is_end());
    ASSERT_TRUE(runUntil(s(), GST_END, 5.0f));
}

TEST_F(AiMatch, GivingUpAfter44SecondsPlaysTheMoveFoundSoFar) {
    // A search that has its move early and then thinks until it is told to stop.
    std::atomic<bool> stop{false};
    std::atomic<int> runs{0};
    AiSearch slow{[&] { stop = false; },
                  [&](int) {
                      ++runs;
                      m_best_move = {8, 3, 8, 4, kNone};  // soldier (3,8) -> (4,8)
                      vkutils::waitUntil([&] { return stop.load(); });
                  },
                  [&] { stop = true; }};
    start(slow);
    playLocal({6, 0, 5, 0});
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    // Fixed steps with no waiting: the search cannot finish by itself.
    for (int i = 0; i < 60 * 43; ++i) s().update(kFrame);
    EXPECT_EQ(s().aiState(), AI_SEARCHING);
    EXPECT_TRUE(s().aiThread().isStarted());
    for (int i = 0; i < 60 * 2 && s().state() == GST_PLAY; ++i) s().update(kFrame);
    EXPECT_EQ(s().state(), GST_MOVING);
    EXPECT_FALSE(s().aiThread().isStarted());  // joined before the board is touched
    EXPECT_TRUE(m_screen.moves.back().computer);
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 3.0f));
    expectRecordMatchesBoard(s(), m_screen);
    EXPECT_EQ(J_get_type(4, 8), 13);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(s().isMyTurn());
}

TEST_F(AiMatch, EngineSearchStopsWhenTheWaitIsGivenUp) {
    start(engineSearch(), 5);
    playLocal({6, 4, 5, 4});
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    int frames = 0;
    while (s().state() == GST_PLAY && frames < 60 * 50) {
        s().update(kFrame);
        ++frames;
    }
    // Either the search finished within the wait (a fast machine) or it was
    // stopped at 44 s; in both cases the computer's move is being played.
    ASSERT_EQ(s().state(), GST_MOVING);
    EXPECT_FALSE(s().aiThread().isStarted());
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 3.0f));
    expectRecordMatchesBoard(s(), m_screen);
}

TEST_F(AiMatch, DestroyingTheControllerWhileThinkingJoinsTheSearch) {
    std::atomic<bool> stop{false};
    AiSearch slow{[&] { stop = false; },
                  [&](int) { vkutils::waitUntil([&] { return stop.load(); }); },
                  [&] { stop = true; }};
    start(slow);
    playLocal({6, 0, 5, 0});
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    s().update(kFrame);
    ASSERT_EQ(s().aiState(), AI_SEARCHING);
    m_solver.reset();
    EXPECT_TRUE(stop.load());
}

TEST_F(AiMatch, GivingUpWithNoMoveFoundPassesTheTurn) {
    std::atomic<bool> stop{false};
    AiSearch slow{[&] { stop = false; },
                  [&](int) {
                      m_best_move = {0, 0, 0, 0, kNone};  // nothing found
                      vkutils::waitUntil([&] { return stop.load(); });
                  },
                  [&] { stop = true; }};
    start(slow);
    playLocal({6, 0, 5, 0});
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    // At 44 s the wait is given up; with no move found the computer passes.
    for (int i = 0; i < 60 * 46 && s().state() != GST_TIMEOVER; ++i) s().update(kFrame);
    ASSERT_EQ(s().state(), GST_TIMEOVER);
    EXPECT_FALSE(s().aiThread().isStarted());
    int fc, fr, tc, tr, cap;
    ASSERT_TRUE(s().record().getTurn(1, fc, fr, tc, tr, cap));
    EXPECT_EQ(fc, 255);
    EXPECT_EQ(tc, 255);
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    EXPECT_TRUE(s().isMyTurn());
}

}  // namespace
