// Whole matches on one device (two players, and against a scripted computer),
// scoring, handicap removals, undo and the turn timer, with a recording screen
// and fixed time steps.
#include "match/StageSolver.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/EngineState.h"
#include "match/MatchTestSupport.h"

namespace {

using namespace matchtest;

// A computer that plays a scripted list of moves (from row, from col, to row,
// to col), then greedy moves: the best capture, else a random move.
struct ScriptedComputer {
    std::vector<Move> script;
    std::size_t next = 0;
    std::mt19937 rng{3};  // used only on the worker thread
    AiSearch search() {
        return AiSearch{{},
                        [this](int) {
                            Move m{};
                            if (next < script.size()) {
                                m = script[next++];
                            } else {
                                bool found = false;
                                m = greedyMove(m_eStone, static_cast<unsigned>(rng()), found);
                            }
                            m_best_move = {m.fromCol, m.fromRow, m.toCol, m.toRow,
                                           J_get_type(m.toRow, m.toCol)};
                        },
                        {}};
    }
};

class LocalMatch : public ::testing::Test {
  protected:
    void start(int mode, int myTeam = 0, int handicap = 0) {
        m_mine.team = myTeam;
        m_opp.team = myTeam == 0 ? 1 : 0;
        m_mine.arrangement = 0;
        m_opp.arrangement = 2;
        m_mine.handicap = m_opp.handicap = handicap;
        m_opp.computer = mode == MODE_COMPUTER ? 1 : 0;
        MatchServices services;
        services.screen = &m_screen;
        services.search = m_computer.search();
        m_solver = std::make_unique<StageSolver>(mode, m_mine, m_opp, std::move(services));
        m_screen.solver = m_solver.get();
    }
    StageSolver& s() { return *m_solver; }

    // A local move, animated to its end and judged.
    void play(int fromRow, int fromCol, int toRow, int toCol) {
        ASSERT_EQ(s().state(), GST_PLAY);
        ASSERT_TRUE(s().isMyTurn());
        s().startLocalMove(fromRow, fromCol, toRow, toCol);
        for (int i = 0; i < 200 && s().state() == GST_MOVING; ++i) frame(s());
    }
    void toPlay() { ASSERT_TRUE(runUntil(s(), GST_PLAY, 5.0f)); }
    void toLocalTurn() {
        for (int i = 0; i < 2000 && !(s().state() == GST_PLAY && s().isMyTurn()); ++i) frame(s());
        ASSERT_EQ(s().state(), GST_PLAY);
        ASSERT_TRUE(s().isMyTurn());
    }

    PlayerDataInfo m_mine, m_opp;
    FakeScreen m_screen;
    ScriptedComputer m_computer;
    std::unique_ptr<StageSolver> m_solver;
};

TEST_F(LocalMatch, StartScoresAndColours) {
    start(MODE_TWO_PLAYERS, 1);
    toPlay();
    EXPECT_EQ(s().player1().turnIndex, 1);
    EXPECT_EQ(s().player2().turnIndex, 0);
    EXPECT_FLOAT_EQ(s().player1().getGameScore(), 73.5f);
    EXPECT_FLOAT_EQ(s().player2().getGameScore(), 72.0f);
    EXPECT_EQ(s().getEngineBaseFirstTurn(), 0);
    EXPECT_TRUE(m_screen.called("sound SND_AIP2PSTART"));
    EXPECT_EQ(J_get_type(9, 0), 8);  // han at the bottom
}

TEST_F(LocalMatch, TwoPlayerMatchRunsToItsResult) {
    start(MODE_TWO_PLAYERS);
    toPlay();
    std::mt19937 rng(5);
    int turns = 0;
    while (s().state() != GST_P2P_RESULT && turns < 600) {
        ASSERT_EQ(s().state(), GST_PLAY);
        EXPECT_TRUE(s().isMyTurn());  // every turn is a local turn
        const int colour = s().getCurrentTurnPlayer()->engineColor();
        bool found = false;
        const Move m = greedyMove(colour, static_cast<unsigned>(rng()), found);
        ASSERT_TRUE(found);
        play(m.fromRow, m.fromCol, m.toRow, m.toCol);
        ++turns;
        for (int i = 0; i < 200 && s().state() != GST_PLAY && s().state() != GST_P2P_RESULT; ++i) {
            frame(s());
        }
    }
    ASSERT_EQ(s().state(), GST_P2P_RESULT);
    EXPECT_TRUE(s().resultValid());
    EXPECT_EQ(s().record().getTurnCount(), turns);
    EXPECT_TRUE(m_screen.called("showResult 0"));
    // The side that took the general is the side whose turn it still is.
    EXPECT_EQ(s().iWon(), s().turn() == s().player1().turnIndex);
    ASSERT_TRUE(runUntil(s(), GST_END, 2.0f));
}

TEST_F(LocalMatch, CaptureScoresAndCheckResults) {
    start(MODE_TWO_PLAYERS);
    toPlay();
    // Open the left file and let cho's chariot take han's.
    play(6, 0, 5, 0);  // cho soldier forward
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    play(3, 0, 4, 0);  // han soldier forward
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    play(5, 0, 5, 1);  // cho soldier aside: the file opens
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    play(4, 0, 4, 1);  // han soldier aside
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    play(9, 0, 0, 0);  // cho chariot takes the han chariot
    EXPECT_FLOAT_EQ(s().player2().getGameScore(), 60.5f);
    EXPECT_FLOAT_EQ(s().player1().getGameScore(), 72.0f);
    EXPECT_EQ(s().player1().getKilledIdx(8), 1);
    ASSERT_FALSE(m_screen.killed.empty());
    EXPECT_EQ(m_screen.killed.back(), std::make_pair(0, 8));
}

TEST_F(LocalMatch, PassByTimeOutAndTheTimerWarning) {
    start(MODE_TWO_PLAYERS);
    toPlay();
    steps(s(), 35.1f);
    EXPECT_EQ(m_screen.count("sound SND_TURNTIMEWARN"), 1);
    steps(s(), 5.0f);
    EXPECT_EQ(m_screen.count("sound SND_TURNTIMEWARN"), 1);
    ASSERT_TRUE(runUntil(s(), GST_TIMEOVER, 5.0f));
    EXPECT_EQ(s().turn(), 1);
    EXPECT_FLOAT_EQ(s().turnTimer(), 0.0f);
    int fc, fr, tc, tr, cap;
    ASSERT_TRUE(s().record().getTurn(0, fc, fr, tc, tr, cap));
    EXPECT_EQ((std::vector<int>{fc, fr, tc, tr, cap}), (std::vector<int>{255, 255, 255, 255, 14}));
    EXPECT_FLOAT_EQ(s().player1().getGameScore(), 72.0f);  // a pass changes no score
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
}

TEST_F(LocalMatch, PauseReturnsToThePreviousState) {
    start(MODE_TWO_PLAYERS);
    toPlay();
    s().pauseGame();
    EXPECT_EQ(s().state(), GST_PAUSE);
    steps(s(), 60.0f);  // no timer runs while paused
    s().resumeGame();
    EXPECT_EQ(s().state(), GST_PLAY);
    EXPECT_LT(s().turnTimer(), 1.0f);
}

TEST_F(LocalMatch, VersusComputerToACapturedGeneral) {
    // A few scripted openings on both sides, then greedy play on both sides
    // (the computer through its worker thread) until a general is taken.
    start(MODE_COMPUTER);
    m_computer.script = {{3, 4, 4, 4}, {4, 4, 5, 4}, {5, 4, 6, 4}, {6, 4, 7, 4}};
    toPlay();
    // Cho moves first: the player.
    play(6, 4, 6, 3);  // soldier aside, opening the centre file
    toLocalTurn();
    play(6, 0, 5, 0);
    toLocalTurn();
    play(6, 2, 5, 2);
    toLocalTurn();
    play(6, 6, 5, 6);
    toLocalTurn();
    play(8, 4, 8, 3);  // the general steps aside...
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 3.0f));
    // Greedy play on both sides until a general falls.
    std::mt19937 rng(11);
    for (int guard = 0; guard < 200000 && !isResultPhase(s().state()); ++guard) {
        if (s().state() == GST_PLAY && s().isMyTurn()) {
            bool found = false;
            const Move m =
                greedyMove(s().player1().engineColor(), static_cast<unsigned>(rng()), found);
            ASSERT_TRUE(found);
            play(m.fromRow, m.fromCol, m.toRow, m.toCol);
        } else {
            frame(s());
        }
    }
    ASSERT_TRUE(isResultPhase(s().state()))
        << "state " << s().state() << " turns " << s().record().getTurnCount() << " scores "
        << s().player1().getGameScore() << " " << s().player2().getGameScore() << " moves "
        << m_screen.moves.size() << " ai " << s().aiState();
    ASSERT_TRUE(s().state() == GST_WIN_WAIT || s().state() == GST_LOSE_WAIT);
    EXPECT_TRUE(J_is_end() || kind_of_code(J_get_confirm()) == kGeneral);
    EXPECT_TRUE(s().resultValid());
    bool sawComputerMove = false;
    for (const auto& m : m_screen.moves) sawComputerMove = sawComputerMove || m.computer;
    EXPECT_TRUE(sawComputerMove);
    ASSERT_TRUE(runUntil(s(), GST_END, 5.0f));
    EXPECT_TRUE(m_screen.called(s().iWon() ? "showResult 0" : "showResult 1"));
}

TEST_F(LocalMatch, UndoAfterAComputerReplyKeepsThePlayerToMove) {
    start(MODE_COMPUTER);
    m_computer.script = {{3, 0, 4, 0}, {3, 2, 4, 2}};
    toPlay();
    play(6, 0, 5, 0);
    toLocalTurn();
    play(6, 2, 5, 2);
    toLocalTurn();
    ASSERT_EQ(s().record().getTurnCount(), 4);
    s().unDo();
    EXPECT_EQ(s().record().getTurnCount(), 2);
    EXPECT_TRUE(s().isMyTurn());
    EXPECT_EQ(J_get_type(6, 2), 6);   // the player's last move is taken back
    EXPECT_EQ(J_get_type(3, 2), 13);  // and the computer's reply
    EXPECT_EQ(J_get_type(5, 0), 6);   // the first pair stands
    EXPECT_EQ(J_get_type(4, 0), 13);
    EXPECT_FLOAT_EQ(s().turnTimer(), 0.0f);
}

TEST_F(LocalMatch, UndoOfTheComputersFirstMoveGivesItTheTurnBack) {
    start(MODE_COMPUTER, 1);  // the player is han: the computer moves first
    m_computer.script = {{3, 0, 4, 0}, {3, 2, 4, 2}};
    toLocalTurn();
    ASSERT_EQ(s().record().getTurnCount(), 1);
    s().unDo();
    EXPECT_EQ(s().record().getTurnCount(), 0);
    EXPECT_FALSE(s().isMyTurn());
    EXPECT_EQ(J_get_type(3, 0), 6);  // the computer's soldier is back
    toLocalTurn();                   // and the computer plays again
    EXPECT_EQ(s().record().getTurnCount(), 1);
    EXPECT_EQ(J_get_type(4, 2), 6);
}

TEST_F(LocalMatch, UndoReplaysCapturesAndPasses) {
    start(MODE_TWO_PLAYERS);
    toPlay();
    play(6, 0, 5, 0);
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    play(3, 0, 4, 0);
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    play(5, 0, 5, 1);
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    play(4, 0, 4, 1);
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    play(9, 0, 0, 0);  // cho takes the han chariot
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    steps(s(), 45.1f);  // han passes by time-out
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 2.0f));
    play(7, 1, 7, 0);  // cho cannon aside
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    play(4, 1, 4, 0);  // han soldier
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    ASSERT_EQ(s().record().getTurnCount(), 8);
    s().unDo();
    EXPECT_EQ(s().record().getTurnCount(), 6);
    EXPECT_FLOAT_EQ(s().player2().getGameScore(), 60.5f);  // the capture is replayed
    EXPECT_EQ(s().player1().getKilledIdx(8), 1);
    EXPECT_EQ(J_get_type(0, 0), 1);
    EXPECT_FALSE(s().player1().inCheck);
    EXPECT_FALSE(s().player2().inCheck);
}

TEST_F(LocalMatch, HandicapRemovalsChangeScoresAndSurviveUndo) {
    start(MODE_COMPUTER, 0, 1);
    m_computer.script = {{3, 0, 4, 0}, {3, 2, 4, 2}};
    ASSERT_TRUE(runUntil(s(), GST_JUB, 1.0f));
    steps(s(), 1.0f);
    ASSERT_EQ(s().state(), GST_JUB);  // the editor waits for its start button
    ASSERT_TRUE(s().handicapOpen());
    EXPECT_TRUE(m_screen.called("showJubLayer"));
    s().toggleRemoval(0, 0);  // han chariot
    s().toggleRemoval(6, 8);  // own soldier
    s().toggleRemoval(1, 4);  // a general cannot be removed
    s().toggleRemoval(4, 4);  // nor an empty cell
    s().toggleRemoval(0, 8);
    s().toggleRemoval(0, 8);  // marked twice: unmarked
    EXPECT_EQ(s().removals().size(), 2u);
    s().startAfterHandicap();
    EXPECT_EQ(s().state(), GST_START);
    EXPECT_EQ(J_get_type(0, 0), kNone);
    EXPECT_EQ(J_get_type(6, 8), kNone);
    EXPECT_FLOAT_EQ(s().player1().getGameScore(), 70.0f);
    EXPECT_FLOAT_EQ(s().player2().getGameScore(), 60.5f);
    EXPECT_EQ(s().player1().getKilledIdx(8), 1);
    EXPECT_EQ(s().player2().getKilledIdx(6), 1);

    toPlay();
    play(6, 0, 5, 0);
    toLocalTurn();
    s().unDo();
    EXPECT_EQ(s().record().getTurnCount(), 0);
    EXPECT_FLOAT_EQ(s().player1().getGameScore(), 70.0f);
    EXPECT_FLOAT_EQ(s().player2().getGameScore(), 60.5f);
    EXPECT_EQ(J_get_type(0, 0), kNone);
    EXPECT_EQ(J_get_type(6, 0), 6);
}

TEST_F(LocalMatch, NoHandicapMeansNoEditor) {
    start(MODE_COMPUTER, 0, 0);
    toPlay();
    EXPECT_FALSE(m_screen.called("showJubLayer"));
    EXPECT_FLOAT_EQ(s().player2().getGameScore(), 73.5f);
}

bool isLegal(int colour, int fromRow, int fromCol, int toRow, int toCol) {
    for (const auto& m : legalMoves(colour)) {
        if (m.fromRow == fromRow && m.fromCol == fromCol && m.toRow == toRow && m.toCol == toCol) {
            return true;
        }
    }
    return false;
}

TEST_F(LocalMatch, CheckWithACaptureAndTheAnswerToIt) {
    start(MODE_TWO_PLAYERS);
    toPlay();
    const struct {
        int fromRow, fromCol, toRow, toCol;
    } opening[] = {{9, 0, 8, 0}, {3, 0, 4, 0}, {8, 0, 8, 3}, {4, 0, 4, 1}};
    for (const auto& m : opening) {
        ASSERT_TRUE(isLegal(s().getCurrentTurnPlayer()->engineColor(), m.fromRow, m.fromCol,
                            m.toRow, m.toCol));
        play(m.fromRow, m.fromCol, m.toRow, m.toCol);
        ASSERT_EQ(s().state(), GST_TURN);
        ASSERT_TRUE(runUntil(s(), GST_PLAY, 1.0f));
    }
    // The chariot takes the guard on the palace corner and checks the general
    // along the palace diagonal.
    ASSERT_TRUE(isLegal(kCho, 8, 3, 0, 3));
    play(8, 3, 0, 3);
    EXPECT_EQ(s().state(), GST_JANG);
    EXPECT_TRUE(m_screen.called("sound SND_JANG"));
    EXPECT_TRUE(s().player2().inCheck);
    EXPECT_FLOAT_EQ(s().player2().getGameScore(), 70.5f);
    EXPECT_EQ(s().player1().getKilledIdx(11), 1);
    ASSERT_TRUE(runUntil(s(), GST_PLAY, 2.0f));
    // The general takes the chariot: the check is answered.
    ASSERT_TRUE(isLegal(kHan, 1, 4, 0, 3));
    play(1, 4, 0, 3);
    EXPECT_EQ(s().state(), GST_MUNG);
    EXPECT_TRUE(m_screen.called("sound SND_MUNG"));
    EXPECT_FALSE(s().player2().inCheck);
    EXPECT_FLOAT_EQ(s().player1().getGameScore(), 59.0f);
}

}  // namespace
