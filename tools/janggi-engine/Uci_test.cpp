// janggi-engine uci: the handshake, positions and moves in the Janggi
// notation, a search at every kind of strength ending in a legal bestmove,
// forced wins reported as mate, bad input refused, and stop.
#include "tools/janggi-engine/Uci.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tools/janggi-engine/UciNotation.h"

namespace {

using janggi::uci::Session;

// Each test has its own temporary file for the session's replies, read back as text.
class UciTest : public ::testing::Test {
  protected:
    void SetUp() override { out_ = std::tmpfile(); }
    void TearDown() override {
        // The session goes first: its destructor stops a running search, which may still print to
        // the file.
        session_.reset();
        if (out_ != nullptr) std::fclose(out_);
    }
    Session& session() {
        // Made on first use, so a test that needs only the notation starts no session.
        if (!session_) session_ = std::make_unique<Session>(out_);
        return *session_;
    }
    // Reads the whole file from the start and ends at its end, so later replies are appended. It
    // does not take the session's output lock, so a search should be over, by wait() or stop,
    // before this is called.
    std::string output() {
        std::fflush(out_);
        std::string text;
        std::rewind(out_);
        int c = 0;
        while ((c = std::fgetc(out_)) != EOF) text += static_cast<char>(c);
        return text;
    }
    // The move of the last bestmove line.
    std::string bestmove() {
        const std::string text = output();
        // The last one counts, since a test may send several go commands to one session. "bestmove
        // " is 9 characters long, hence the offsets. An answer of "(none)" is returned as it
        // stands and fails legal_in().
        const std::size_t at = text.rfind("bestmove ");
        if (at == std::string::npos) return "";
        const std::size_t end = text.find_first_of(" \n", at + 9);
        return text.substr(at + 9, end - at - 9);
    }
    std::FILE* out_ = nullptr;
    std::unique_ptr<Session> session_;
};

// Replays the moves on a Game of its own, apart from the session, and then tries the move under
// test. A pass counts as legal; a bad FEN or a bad earlier move gives false as well.
bool legal_in(const std::string& fen, const std::string& moves, const std::string& move) {
    janggi::uci::Game game;
    std::string error;
    if (!janggi::uci::set_position(fen, game, error)) return false;
    std::size_t pos = 0;
    while (pos < moves.size()) {
        // For the last word find() returns npos, which is cut to the length of the text; pos then
        // steps past the end and the loop stops. Empty moves play nothing.
        const std::size_t end = std::min(moves.find(' ', pos), moves.size());
        if (!janggi::uci::play(moves.substr(pos, end - pos), game, error)) return false;
        pos = end + 1;
    }
    return janggi::uci::play(move, game, error);
}

TEST(UciNotation, CellsAndMoves) {
    EXPECT_EQ(janggi::uci::cell_text(0), "a10");
    EXPECT_EQ(janggi::uci::cell_text(89), "i1");
    // Row 8, column 4 is cell 76, and rank 10 - 8 = 2.
    EXPECT_EQ(janggi::uci::cell_text(8 * 9 + 4), "e2");
    int32_t from = 0;
    int32_t to = 0;
    ASSERT_TRUE(janggi::uci::parse_move("a10a9", from, to));
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 9);
    // In turn: nothing at all, rank 0, a file past i, rank 11, one cell only, and a letter or a
    // space left over.
    for (const char* bad : {"", "a0a1", "j1a1", "a11a1", "a1", "a1a2x", "e2e3 "}) {
        EXPECT_FALSE(janggi::uci::parse_move(bad, from, to)) << bad;
    }
}

TEST_F(UciTest, HandshakeNamesTheVariantAndTheOptions) {
    EXPECT_TRUE(session().handle("uci"));
    EXPECT_TRUE(session().handle("isready"));
    const std::string text = output();
    EXPECT_NE(text.find("option name UCI_Variant type combo default janggi"), std::string::npos);
    EXPECT_NE(text.find("option name Threads"), std::string::npos);
    EXPECT_NE(text.find("option name Hash"), std::string::npos);
    EXPECT_NE(text.find("var master"), std::string::npos);
    EXPECT_NE(text.find("uciok\n"), std::string::npos);
    EXPECT_NE(text.find("readyok\n"), std::string::npos);
    EXPECT_FALSE(session().handle("quit"));
}

TEST_F(UciTest, EveryStrengthAnswersWithALegalMove) {
    const std::string moves = "a4b4 a7b7 b1c3";  // cho, han, cho: han to move
    for (const char* level : {"0", "3", "5", "master"}) {
        session().handle(std::string("setoption name Level value ") + level);
        session().handle("position startpos moves " + moves);
        // The limits bind only the master search; the numbered levels go by their strength.
        session().handle("go depth 3 movetime 2000");
        // The search runs on another thread, so its bestmove is in the file only after this.
        session().wait();
        const std::string best = bestmove();
        EXPECT_TRUE(legal_in("startpos", moves, best)) << level << ": " << best;
    }
    // Cho to move from a FEN, where the levels turn the board round.
    const char* fen = "rnba1abnr/4k4/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/4K4/RNBA1ABNR w - - 0 1";
    for (const char* level : {"2", "master"}) {
        session().handle(std::string("setoption name Level value ") + level);
        session().handle(std::string("position fen ") + fen);
        session().handle("go movetime 200");
        session().wait();
        EXPECT_TRUE(legal_in(fen, "", bestmove())) << level << ": " << bestmove();
    }
}

TEST_F(UciTest, AForcedWinIsReportedAsMate) {
    session().handle("setoption name Threads value 2");
    // Cho has its general on e2 and rooks on a1 and i1 against a bare general on e10.
    session().handle("position fen 4k4/9/9/9/9/9/9/9/4K4/R7R w - - 0 1");
    // A depth without a time, so the result does not hang on the speed of the machine.
    session().handle("go depth 9");
    session().wait();
    EXPECT_NE(output().find(" score mate "), std::string::npos) << output();
    EXPECT_TRUE(legal_in("4k4/9/9/9/9/9/9/9/4K4/R7R w", "", bestmove()));
}

TEST_F(UciTest, BadInputIsRefusedAndThePositionKept) {
    session().handle("position startpos moves a4b4");
    session().handle("position fen nonsense");
    // The first move is good, but the command is refused as a whole.
    session().handle("position startpos moves a4b4 e2e9");  // not a legal move
    session().handle("setoption name Threads value 0");
    session().handle("frobnicate");
    const std::string text = output();
    EXPECT_NE(text.find("info string bad position"), std::string::npos);
    EXPECT_NE(text.find("info string not a legal move here: e2e9"), std::string::npos);
    EXPECT_NE(text.find("info string unknown option or value: Threads 0"), std::string::npos);
    EXPECT_NE(text.find("info string unknown command: frobnicate"), std::string::npos);
    // Han to move after a4b4 still: a han move.
    session().handle("go depth 2");
    session().wait();
    EXPECT_TRUE(legal_in("startpos", "a4b4", bestmove())) << bestmove();
}

TEST_F(UciTest, AMoveListLongerThanAGameCanHoldIsRefused) {
    // Two horses shuffling back and forth, far past what a board keeps.
    std::string moves;
    // Each round is four plies that bring both horses home, so the moves stay playable for 1200
    // plies. The leading space parts the list from the word "moves".
    for (int i = 0; i < 300; ++i) moves += " b1c3 b10c8 c3b1 c8b10";
    session().handle("position startpos moves" + moves);
    EXPECT_NE(output().find("info string too many moves"), std::string::npos);
    session().handle("go depth 2");
    session().wait();
    // No position was accepted before, so the one kept is the start position the session sets up
    // itself.
    EXPECT_TRUE(legal_in("startpos", "", bestmove())) << "the position before stays";
}

TEST_F(UciTest, StopEndsAnInfiniteSearchWithABestMove) {
    session().handle("position startpos");
    session().handle("go infinite");
    // Gives the search time to get going, so that stop meets it at work.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    // Returns only after the worker has ended, so the time measured covers the whole stop and the
    // bestmove is already written without a wait().
    session().handle("stop");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A wide bound for slow machines; an infinite search that missed the stop would never return.
    EXPECT_LT(seconds, 5.0);
    EXPECT_TRUE(legal_in("startpos", "", bestmove())) << output();
}

}  // namespace
