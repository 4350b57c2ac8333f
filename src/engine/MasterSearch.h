// The master strength: a search of its own beside the six levels, which it
// does not touch. Iterative deepening under a time budget, a transposition
// table shared by every thread, quiescence on captures (and checks at its
// first ply), move ordering by the table's move, captures by value, killers
// and history, null-move pruning, late-move reductions, check extensions,
// mate scores that carry their distance (so a win is played out soonest and
// a loss put off longest) and repeated positions scored as no gain, so a
// won game is never walked in circles. It plays only legal moves (a move
// that leaves its own general attacked is never chosen while another exists).
//
// A Searcher owns its table and runs one search at a time; stop() may be
// called from any thread while search() runs. The search allocates nothing
// while it runs: the table and the threads' stacks are made beforehand.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/Fen.h"
#include "engine/MasterBoard.h"

namespace janggi::master {

// Scores: centipawn-like units from the side to move's view. A score beyond
// kMateBound is a forced win (kMate - n: in n plies the loser has no move
// that keeps its general), below -kMateBound a forced loss.
inline constexpr int32_t kMate = 30000;
inline constexpr int32_t kMateBound = kMate - 1000;
inline constexpr int32_t kMaxDepth = 64;

// The default think time of a move and the table size.
inline constexpr double kDefaultSeconds = 3.0;
inline constexpr uint32_t kDefaultHashMb = 64;

struct Limits {
    double seconds = kDefaultSeconds;  // wall-clock budget of the move (<= 0: no limit)
    int32_t threads = 1;
    int32_t max_depth = kMaxDepth;
    uint64_t max_nodes = 0;  // 0: no limit
    // Another stop request the search heeds besides Searcher::stop (the
    // engine's J_stop_ai), or null.
    const std::atomic<bool>* external_stop = nullptr;
};

struct Result {
    Move move = kNoMove;  // kNoMove only when the side has no move at all
    int32_t score = 0;
    int32_t depth = 0;
    uint64_t nodes = 0;
    double seconds = 0.0;
    bool takes_general = false;  // the move captures the other general
    bool legal = true;           // false: every move leaves the general attacked
    Move pv[kMaxDepth] = {};
    int32_t pv_length = 0;
};

// Called on the searching thread after each finished depth of the main
// thread (for a protocol's progress lines).
using ProgressFn = void (*)(void* context, const Result& progress);

class Searcher {
  public:
    explicit Searcher(uint32_t hash_mb = kDefaultHashMb);
    ~Searcher();
    Searcher(const Searcher&) = delete;
    Searcher& operator=(const Searcher&) = delete;

    // New table size (MB, at least 1); clears it.
    void resize(uint32_t hash_mb);
    // Forgets everything the table holds (a new game).
    void clear();
    // Searches the board's position (the board is left as it was given).
    Result search(Board& board, const Limits& limits, ProgressFn progress = nullptr,
                  void* context = nullptr);
    // Asks a running search to finish now with the best move found so far.
    void stop();

    struct Table;
    struct Worker;

  private:
    std::unique_ptr<Table> table_;
    std::atomic<bool> stop_{false};
};

// The review's and the tools' entry: the best move of a position with the
// given colour at the bottom, within the limits, with a table of its own.
Result search_position(const Position& position, int32_t bottom_colour, const Limits& limits);

// A move as the engine's record (nConfirm from the board before the move).
_MMOVE to_record(const Board& board, Move m);

}  // namespace janggi::master
