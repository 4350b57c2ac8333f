// Games for the record tests, played through the engine's rules: from a
// start of two arrangements (and a handicap's removals), each side in turn
// makes a move chosen by a seeded generator among its pieces' moves, with
// passes and time-outs at fixed turns, until a general is taken or the
// length is reached. Captures come as the game brings them.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "records/GameRecord.h"
#include "records/RecordRules.h"

namespace records::testing {

struct GameSpec {
    int myColour;  // 0 cho, 1 han: the side at the bottom
    int myArrangement;
    int oppArrangement;
    unsigned seed;
    int length;
    std::vector<Cell> removals = {};
};

inline GameRecord playGame(const GameSpec& spec) {
    GameRecord game;
    game.moves.setBase(spec.myColour, spec.myArrangement, spec.myColour == 0 ? 1 : 0,
                       spec.oppArrangement);
    game.info.removals = spec.removals;
    std::string error;
    if (!layOutStart(game.moves, spec.removals, error)) return game;
    std::mt19937 rng(spec.seed);
    for (int turn = 0; turn < spec.length; ++turn) {
        const int mover = moverOfTurn(turn);
        if (turn % 13 == 7) {  // a pass chosen by the player
            game.moves.addTurn(-1, -1, -1, -1, kNone);
            continue;
        }
        if (turn % 17 == 11) {  // a turn lost to the clock, as the peer reports it
            game.moves.addTurn(4, 1, 4, 1, kNone);
            continue;
        }
        std::vector<_MMOVE> moves;
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kCols; ++col) {
                if (J_get_type(row, col) == kNone || J_get_color(row, col) != mover) continue;
                int32_t rows[kMovesPerPiece], cols[kMovesPerPiece];
                const int32_t n = J_find_point(rows, cols, row, col);
                for (int32_t i = 0; i < n; ++i) {
                    moves.push_back({col, row, cols[i], rows[i], J_get_type(rows[i], cols[i])});
                }
            }
        }
        if (moves.empty()) break;
        // Captures are taken when there are any, half of the time.
        std::vector<_MMOVE> captures;
        for (const _MMOVE& m : moves) {
            if (m.nConfirm != kNone) captures.push_back(m);
        }
        const std::vector<_MMOVE>& pool = !captures.empty() && rng() % 2 == 0 ? captures : moves;
        const _MMOVE m = pool[rng() % pool.size()];
        game.moves.addTurn(m.nFromX, m.nFromY, m.nToX, m.nToY, m.nConfirm);
        J_set_move(m.nFromY, m.nFromX, m.nToY, m.nToX);
        if (m.nConfirm != kNone && kind_of_code(m.nConfirm) == kGeneral) break;
    }
    return game;
}

// The record's turns with every pass written the one way (from = to = 255),
// as a text form gives them back.
inline std::vector<std::uint8_t> normalisedBytes(const GiboData& g) {
    GiboData n;
    n.setBase(g.getMyColor(), g.getMyArrangement(), g.getOppColor(), g.getOppArrangement());
    for (int k = 0; k < g.getTurnCount(); ++k) {
        int fc, fr, tc, tr, cap;
        if (!g.getTurn(k, fc, fr, tc, tr, cap)) continue;
        if (fc == tc && fr == tr) {
            n.addTurn(-1, -1, -1, -1, kNone);
        } else {
            n.addTurn(fc, fr, tc, tr, cap);
        }
    }
    return n.getData();
}

}  // namespace records::testing
