/*
 * Plays whole games on the engine with seeded random moves, then checks that a ReplayStepper
 * loaded with the record gives the same board text after the steps forward and back and the jumps
 * to either end. The reference boards are strings copied while the game was played, so replaying
 * on the same engine board cannot alter them. The other tests build short records by hand for
 * passes, an empty record, refused bases, off-board cells and handicap removals. Where a record
 * loads, init() comes next, before any stepping, and the board is read back through boardText() or
 * J_get_type().
 */
#include "replay/ReplayStepper.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineState.h"

namespace {

using replay::ReplayStepper;

// A game played on the engine with seeded random moves (and a pass now and
// then), recorded the way the match controller records it, with the board
// after every turn.
struct PlayedGame {
    GiboData record;
    std::vector<std::string> boards;  // boards[k]: after k turns
};

// The same arguments give the same game again, since the moves are drawn from a generator seeded
// here. The start board is pushed before the loop and one board per turn after it, so boards holds
// one entry more than the turns added.
PlayedGame playRandomGame(int myColour, int myArrangement, int oppArrangement, unsigned seed,
                          int maxTurns) {
    PlayedGame game;
    const int myBase = myColour != 0 ? kHan : kCho;
    const int oppBase = myColour != 0 ? kCho : kHan;
    game.record.setBase(myColour, myArrangement, 1 - myColour, oppArrangement);
    J_init_ready(myBase, oppBase, myArrangement, oppArrangement);
    game.boards.push_back(ReplayStepper::boardText());
    std::mt19937 rng(seed);
    // kCho moves first whichever side the recording player has.
    int mover = kCho;
    for (int t = 0; t < maxTurns && !J_is_end(); ++t) {
        struct Move {
            int fr, fc, tr, tc;
        };
        std::vector<Move> moves;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (J_get_color(r, c) != mover) continue;
                int rows[kMovesPerPiece], cols[kMovesPerPiece];
                const int n = J_find_point(rows, cols, r, c);
                for (int i = 0; i < n; ++i) moves.push_back({r, c, rows[i], cols[i]});
            }
        }
        // A side without moves has to pass, and testing that first also keeps the modulo by
        // moves.size() below from dividing by zero. Otherwise about one turn in 17 is a pass.
        if (moves.empty() || rng() % 17 == 0) {
            game.record.addTurn(-1, -1, -1, -1, kNone);
        } else {
            const Move m = moves[rng() % moves.size()];
            // The record takes column before row, the engine row before column. The captured type
            // must be read before J_set_move() puts the moving piece on that cell.
            game.record.addTurn(m.fc, m.fr, m.tc, m.tr, J_get_type(m.tr, m.tc));
            J_set_move(m.fr, m.fc, m.tr, m.tc);
        }
        game.boards.push_back(ReplayStepper::boardText());
        // A pass uses up the turn too, so the sides alternate in either case.
        mover = mover == kCho ? kHan : kCho;
    }
    return game;
}

int captures(const GiboData& record) {
    int n = 0;
    for (int k = 0; k < record.getTurnCount(); ++k) {
        int fc, fr, tc, tr, cap;
        if (record.getTurn(k, fc, fr, tc, tr, cap) && cap != kNone) ++n;
    }
    return n;
}

TEST(ReplayStepper, ForwardBackFirstAndLastMatchTheGameAsPlayed) {
    const struct {
        int colour, mine, theirs;
        unsigned seed;
    } games[] = {{0, 0, 2, 1}, {1, 3, 3, 7}, {0, 1, 1, 42}, {1, 2, 0, 99}};
    for (const auto& g : games) {
        SCOPED_TRACE("seed " + std::to_string(g.seed));
        const PlayedGame game = playRandomGame(g.colour, g.mine, g.theirs, g.seed, 160);
        // At least three captures are required, so that stepping back has to bring pieces back and
        // not just move them.
        ASSERT_GT(captures(game.record), 2) << "the game should capture pieces";
        ReplayStepper stepper;
        ASSERT_TRUE(stepper.load(game.record));
        stepper.init();
        EXPECT_EQ(ReplayStepper::boardText(), game.boards[0]);

        replay::ReplayTurn turn;
        for (int k = 1; k < static_cast<int>(game.boards.size()); ++k) {
            ASSERT_TRUE(stepper.next(turn));
            stepper.applyMove(turn);
            ASSERT_EQ(ReplayStepper::boardText(), game.boards[static_cast<std::size_t>(k)])
                << "after turn " << k;
        }
        EXPECT_FALSE(stepper.next(turn)) << "nothing after the last turn";
        EXPECT_TRUE(stepper.atEnd());

        // After the last turn current() equals the turn count, so the first step back leads to one
        // less and the final one to boards[0].
        for (int k = stepper.current() - 1; k >= 0; --k) {
            stepper.back();
            ASSERT_EQ(stepper.current(), k);
            ASSERT_EQ(ReplayStepper::boardText(), game.boards[static_cast<std::size_t>(k)])
                << "stepping back to " << k;
        }
        EXPECT_EQ(stepper.back(), ReplayStepper::Back::AtStart);
        EXPECT_EQ(stepper.current(), 0);

        stepper.last();
        EXPECT_EQ(ReplayStepper::boardText(), game.boards.back());
        stepper.first();
        EXPECT_EQ(stepper.current(), 0);
        EXPECT_EQ(ReplayStepper::boardText(), game.boards[0]);
    }
}

TEST(ReplayStepper, PassesChangeNothing) {
    GiboData record;
    record.setBase(0, 0, 1, 2);
    record.addTurn(-1, -1, -1, -1, kNone);  // a local pass: 255 in every cell byte
    record.addTurn(4, 3, 4, 3, kNone);      // the opponent's pass as reported
    ReplayStepper stepper;
    ASSERT_TRUE(stepper.load(record));
    stepper.init();
    const std::string start = ReplayStepper::boardText();
    replay::ReplayTurn turn;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(stepper.next(turn));
        EXPECT_TRUE(turn.isPass());
        stepper.applyMove(turn);
        EXPECT_EQ(ReplayStepper::boardText(), start);
    }
    // Both passes were applied, so this undoes the second one and reports Pass; AtStart would need
    // current turn 0.
    EXPECT_EQ(stepper.back(), ReplayStepper::Back::Pass);
    EXPECT_EQ(ReplayStepper::boardText(), start);
}

TEST(ReplayStepper, EmptyRecordReplaysAsTheStartPosition) {
    GiboData record;
    record.setBase(1, 2, 0, 1);
    ReplayStepper stepper;
    ASSERT_TRUE(stepper.load(record));
    stepper.init();
    const std::string start = ReplayStepper::boardText();
    stepper.last();
    EXPECT_EQ(ReplayStepper::boardText(), start);
    // With no turns last() leaves the current turn at 0, so there is nothing to step back over.
    EXPECT_EQ(stepper.back(), ReplayStepper::Back::AtStart);
}

TEST(ReplayStepper, RecordsNoGameCanHaveAreRefused) {
    // Each row breaks one rule: the same colour on both sides, a colour of 2, an arrangement of 4,
    // and one of 255. The colours loaded elsewhere in these tests are 0 and 1, the arrangements 0
    // to 3.
    const struct {
        int myColour, myArr, oppColour, oppArr;
    } bad[] = {{0, 0, 0, 2}, {2, 0, 1, 2}, {0, 4, 1, 2}, {1, 0, 0, 255}};
    for (const auto& b : bad) {
        GiboData record;
        record.setBase(b.myColour, b.myArr, b.oppColour, b.oppArr);
        ReplayStepper stepper;
        EXPECT_FALSE(stepper.load(record));
        EXPECT_FALSE(stepper.loaded());
    }
}

TEST(ReplayStepper, TurnsWithCellsOffTheBoardDoNothing) {
    GiboData record;
    record.setBase(0, 0, 1, 2);
    // Column 200 and row 250 are off the board. The base is valid, so load() still accepts the
    // record, and the turn has to leave the board unchanged in both directions.
    record.addTurn(200, 3, 4, 250, 3);
    ReplayStepper stepper;
    ASSERT_TRUE(stepper.load(record));
    stepper.init();
    const std::string start = ReplayStepper::boardText();
    stepper.last();
    EXPECT_EQ(ReplayStepper::boardText(), start);
    stepper.back();
    EXPECT_EQ(ReplayStepper::boardText(), start);
}

}  // namespace

namespace {

TEST(ReplayStepper, AHandicapsRemovalsAreGoneFromEveryPosition) {
    GiboData record;
    record.setBase(0, 0, 1, 2);
    record.addTurn(0, 6, 0, 5, 14);  // cho soldier forward
    ReplayStepper stepper;
    // The top side's left chariot and right cannon, and a cell with no piece.
    ASSERT_TRUE(stepper.load(record, {{0, 0}, {7, 2}, {4, 4}}));
    stepper.init();
    EXPECT_EQ(J_get_type(0, 0), kNone);
    EXPECT_EQ(J_get_type(2, 7), kNone);
    // The cannon on the other side was not named and must stay. Removals are column first: {7, 2}
    // is the engine's row 2, column 7.
    EXPECT_NE(J_get_type(2, 1), kNone);
    stepper.last();
    EXPECT_EQ(J_get_type(0, 0), kNone);
    EXPECT_EQ(J_get_type(5, 0), kCho + kSoldier);
    // Going back returns the soldier from row 5 to row 6, but the chariot stays off, because the
    // removals belong to the start position and are not a turn.
    stepper.jump(0);
    EXPECT_EQ(stepper.current(), 0);
    EXPECT_EQ(J_get_type(6, 0), kCho + kSoldier);
    EXPECT_EQ(J_get_type(0, 0), kNone);
}

}  // namespace
