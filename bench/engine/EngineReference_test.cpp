// Today's engine against the reference engine (the engine before its search
// and check test were made faster) on positions from random games: the same
// move, score and node count at every level, the same legal perft and the
// same check test answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "bench/engine/reference/ReferenceApi.h"
#include "engine/Engine.h"
#include "engine/Fen.h"
#include "engine/MoveGen.h"
#include "engine/Perft.h"
#include "engine/Search.h"
#include "engine/TestBoards.h"

namespace {

// Plays random moves from a start position and returns the FEN reached.
std::string random_game_position(std::mt19937& rng, int32_t plies) {
    J_init_ready(kCho, kHan, static_cast<int32_t>(rng() % 4), static_cast<int32_t>(rng() % 4));
    int32_t side = kCho;
    for (int32_t ply = 0; ply < plies && !J_is_end(); ++ply) {
        _MMOVE list[kMovesPerSide];
        const int32_t count = find_allmove(list, 0, side);
        if (count == 0) break;
        // Captures now and then, so that games thin out as real ones do.
        const _MMOVE& mv = rng() % 3 == 0 ? list[0] : list[rng() % static_cast<uint32_t>(count)];
        if (mv.nConfirm == kCho || mv.nConfirm == kHan) break;
        J_set_move(mv.nFromY, mv.nFromX, mv.nToY, mv.nToX);
        side = other_colour(side);
    }
    return janggi::format_fen(m_pan, side);
}

// Loads the FEN into both engines with the side to move at the top.
bool load_both(const std::string& fen, int32_t& side) {
    janggi::Position position;
    std::string error;
    if (!janggi::parse_fen(fen, position, error)) return false;
    side = position.side_to_move;
    janggi::load_position(position, other_colour(side));
    return janggi_reference::load_fen(fen, other_colour(side), error) == side;
}

TEST(EngineAgainstReference, SearchAtEveryLevelOnRandomGamePositions) {
    std::mt19937 rng(11);
    int32_t searched = 0;
    int32_t proven = 0;
    for (int32_t game = 0; game < 40; ++game) {
        const std::string fen = random_game_position(rng, 10 + game * 3);
        for (int32_t level = 0; level <= 5; ++level) {
            int32_t side = kCho;
            ASSERT_TRUE(load_both(fen, side)) << fen;
            const janggi_reference::SearchResult ref = janggi_reference::search(level, game, 43);
            // The deepest searches of crowded positions take too long here;
            // the bench and bench-engine-compare cover those.
            if (ref.nodes > 300000) break;
            J_stop_ai(false);
            srand48(game);
            m_bEnd = false;
            J_play_ai(level, 0, 43);
            const std::string where = fen + " level " + std::to_string(level);
            EXPECT_EQ(J_ai_score(), ref.score) << where;
            EXPECT_EQ(m_bEnd, ref.takes_general) << where;
            // A proven win or loss is searched again at fewer plies for the
            // soonest win or the longest defence: the move may differ and
            // those passes add nodes. Everything else is exactly as before.
            if (!ref.takes_general && (ref.score == kWin || ref.score == kLoss)) {
                EXPECT_GE(J_ai_nodes(), ref.nodes) << where;
                ++proven;
                continue;
            }
            EXPECT_EQ(m_best_move.nFromY, ref.from_row) << where;
            EXPECT_EQ(m_best_move.nFromX, ref.from_col) << where;
            EXPECT_EQ(m_best_move.nToY, ref.to_row) << where;
            EXPECT_EQ(m_best_move.nToX, ref.to_col) << where;
            EXPECT_EQ(J_ai_nodes(), ref.nodes) << where;
            ++searched;
        }
    }
    EXPECT_GT(searched, 150);
    EXPECT_GT(proven, 0) << "the positions should include proven results";
}

TEST(EngineAgainstReference, LegalPerftAndCheckTestOnRandomGamePositions) {
    std::mt19937 rng(5);
    for (int32_t game = 0; game < 60; ++game) {
        const std::string fen = random_game_position(rng, 5 + game * 2);
        int32_t side = kCho;
        ASSERT_TRUE(load_both(fen, side)) << fen;
        EXPECT_EQ(janggi::perft_legal(3, side), janggi_reference::perft_legal(3, side)) << fen;
        for (int32_t colour : {kCho, kHan}) {
            EXPECT_EQ(is_jangun(colour), janggi_reference::is_jang(colour)) << fen;
        }
    }
}

// Boards with the pieces anywhere (generals outside their palace, many
// checks at once) try the legal count's shortcuts hardest.
TEST(EngineAgainstReference, LegalPerftOnRandomBoards) {
    std::mt19937 rng(17);
    for (int32_t round = 0; round < 400; ++round) {
        const int32_t bottom = round % 2 == 0 ? kCho : kHan;
        janggi::testing::random_board(rng, bottom);
        const std::string fen = janggi::format_fen(m_pan, kCho);
        std::string error;
        ASSERT_GE(janggi_reference::load_fen(fen, bottom, error), 0) << fen;
        for (int32_t side : {kCho, kHan}) {
            EXPECT_EQ(janggi::perft_legal(2, side), janggi_reference::perft_legal(2, side))
                << fen << " side " << side;
        }
    }
}

}  // namespace
