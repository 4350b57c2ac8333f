// [SECTION] Transposition table
// [SECTION] Workers and ordering
// [SECTION] Quiescence
// [SECTION] Main search
// [SECTION] Root and threads
#include "engine/MasterSearch.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace janggi::master {

namespace {

constexpr int32_t kInfinity = kMate + 1;
// What a repetition is worth to the side that searches: a little below
// nothing, so it takes one only when the alternatives are worse.
constexpr int32_t kContempt = 30;
// Sizes the per-ply arrays of a worker. Nodes at ply 119 return the static evaluation instead of
// recursing, so accesses at ply + 1 stay in range.
constexpr int32_t kMaxPly = 120;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Mate scores are stored relative to the node, read back relative to the root.
int32_t to_table(int32_t score, int32_t ply) {
    // The same position can be reached at different plies, so a distance from the root would be
    // wrong elsewhere. A score of kMate - 10 found at ply 6 is stored as kMate - 4, and from_table
    // at ply 2 turns it into kMate - 6: still four plies from the node.
    if (score > kMateBound) return score + ply;
    if (score < -kMateBound) return score - ply;
    return score;
}
int32_t from_table(int32_t score, int32_t ply) {
    if (score > kMateBound) return score - ply;
    if (score < -kMateBound) return score + ply;
    return score;
}

enum Bound : uint8_t { kNoBound = 0, kUpper = 1, kLower = 2, kExact = 3 };

}  // namespace

// [SECTION] Transposition table

// One entry is two words; the key is stored xor-ed with the data so a torn
// write by two threads is seen as a miss rather than a wrong hit.
struct Searcher::Table {
    struct Entry {
        std::atomic<uint64_t> check{0};
        std::atomic<uint64_t> data{0};
    };
    std::unique_ptr<Entry[]> entries;
    uint64_t mask = 0;
    uint8_t generation = 0;

    // Doubles the count while the entries still fit, so it is a power of two and key & mask picks
    // a slot. With 16-byte entries, 1 MB gives 65536 of them and a mask of 65535. The old entries
    // are dropped, so no search may be running.
    void allocate(uint32_t mb) {
        uint64_t count = 1;
        const uint64_t bytes = static_cast<uint64_t>(std::max<uint32_t>(mb, 1)) << 20;
        while (count * 2 * sizeof(Entry) <= bytes) count *= 2;
        entries = std::make_unique<Entry[]>(count);
        mask = count - 1;
    }
    void clear() {
        for (uint64_t i = 0; i <= mask; ++i) {
            entries[i].check.store(0, std::memory_order_relaxed);
            entries[i].data.store(0, std::memory_order_relaxed);
        }
    }

    // From the low end: move in bits 0 to 15, score in 16 to 31, depth in 32 to 39, bound from 40,
    // generation from 48. The score goes through an unsigned 16-bit type so that a negative one
    // does not spread its sign over the higher fields.
    static uint64_t pack(Move move, int32_t score, int32_t depth, Bound bound, uint8_t gen) {
        return static_cast<uint64_t>(move) |
               static_cast<uint64_t>(static_cast<uint16_t>(static_cast<int16_t>(score))) << 16 |
               static_cast<uint64_t>(static_cast<uint8_t>(std::clamp(depth, 0, 255))) << 32 |
               static_cast<uint64_t>(bound) << 40 | static_cast<uint64_t>(gen) << 48;
    }

    struct Hit {
        Move move = kNoMove;
        int32_t score = 0;
        int32_t depth = -1;
        Bound bound = kNoBound;
    };

    bool probe(uint64_t key, Hit& hit) const {
        const Entry& e = entries[key & mask];
        const uint64_t data = e.data.load(std::memory_order_relaxed);
        const uint64_t check = e.check.load(std::memory_order_relaxed);
        // Both words of an empty entry are zero, which would pass the xor test for a key of 0; the
        // test of data makes that a miss too.
        if ((check ^ data) != key || data == 0) return false;
        hit.move = static_cast<Move>(data & 0xFFFF);
        hit.score = static_cast<int16_t>(static_cast<uint16_t>((data >> 16) & 0xFFFF));
        hit.depth = static_cast<int32_t>((data >> 32) & 0xFF);
        hit.bound = static_cast<Bound>((data >> 40) & 3);
        return true;
    }

    void store(uint64_t key, Move move, int32_t score, int32_t depth, Bound bound) {
        Entry& e = entries[key & mask];
        const uint64_t old = e.data.load(std::memory_order_relaxed);
        const uint64_t old_check = e.check.load(std::memory_order_relaxed);
        const bool same = (old_check ^ old) == key;
        const auto old_depth = static_cast<int32_t>((old >> 32) & 0xFF);
        const auto old_gen = static_cast<uint8_t>((old >> 48) & 0xFF);
        // Another position's entry is kept only if this search wrote it and it is more than two
        // plies deeper: against a new depth of 5, an old 8 stays and an old 7 is replaced. Entries
        // of earlier generations give way whatever their depth.
        if (!same && old != 0 && old_gen == generation && old_depth > depth + 2) return;
        if (same && move == kNoMove) move = static_cast<Move>(old & 0xFFFF);
        const uint64_t data = pack(move, score, depth, bound, generation);
        e.data.store(data, std::memory_order_relaxed);
        e.check.store(key ^ data, std::memory_order_relaxed);
    }
};

// [SECTION] Workers and ordering

struct Searcher::Worker {
    Board board;
    Table* table = nullptr;
    std::atomic<bool>* stop = nullptr;
    bool main = false;
    Clock::time_point start;
    double hard_seconds = 0.0;
    uint64_t max_nodes = 0;
    const std::atomic<bool>* external_stop = nullptr;
    uint64_t nodes = 0;
    Move killers[kMaxPly][2] = {};
    int32_t history[kNone][kSquares] = {};
    // One list per ply: a node walks its own list while its children fill deeper ones. quiesce can
    // use the list of the search node that dropped into it, because that node has not generated
    // yet.
    Move moves[kMaxPly][kMaxMoves] = {};
    int32_t order[kMaxPly][kMaxMoves] = {};
    // Row ply holds the best line from that ply on. A node whose move raises alpha writes the move
    // first and copies its child's row behind it, so row 0 ends up with the line from the root.
    Move pv[kMaxPly][kMaxPly] = {};
    int32_t pv_length[kMaxPly] = {};

    bool stopped() const { return stop->load(std::memory_order_relaxed); }

    // Reads the clock now and then on the main thread, which alone decides
    // when the search ends.
    void count_node() {
        // Only one node in 1024 pays for the tests, so a limit is noticed a little late: with
        // max_nodes at 5000 the main thread stops at 5120. The count is its own, without the
        // helpers' nodes.
        ++nodes;
        if (!main || (nodes & 1023) != 0) return;
        if ((hard_seconds > 0.0 && seconds_since(start) >= hard_seconds) ||
            (max_nodes != 0 && nodes >= max_nodes) ||
            (external_stop != nullptr && external_stop->load(std::memory_order_relaxed))) {
            stop->store(true, std::memory_order_relaxed);
        }
    }

    // Ordering keys: the table's move, captures by victim then cheapest
    // attacker, killers, then history.
    void score_moves(int32_t ply, int32_t count, Move tt_move) {
        for (int32_t i = 0; i < count; ++i) {
            const Move m = moves[ply][i];
            const int32_t victim = board.at(move_to(m));
            int32_t key;
            if (m == tt_move) {
                key = 1 << 30;
            } else if (victim != kNone) {
                // The victim's value weighs 256 times as much as the attacker's. Taking a piece
                // worth 500 with one worth 300 gives 8000 - 18 = 7982 above the base for captures.
                key = (1 << 24) + Board::value(victim) * 16 -
                      Board::value(board.at(move_from(m))) / 16;
            } else if (m == killers[ply][0]) {
                key = (1 << 22) + 1;
            } else if (m == killers[ply][1]) {
                key = 1 << 22;
            } else {
                key = history[board.at(move_from(m))][move_to(m)];
            }
            order[ply][i] = key;
        }
    }

    // Brings the best of the rest to place i.
    Move pick(int32_t ply, int32_t i, int32_t count) {
        int32_t best = i;
        for (int32_t j = i + 1; j < count; ++j) {
            if (order[ply][j] > order[ply][best]) best = j;
        }
        std::swap(order[ply][i], order[ply][best]);
        std::swap(moves[ply][i], moves[ply][best]);
        return moves[ply][i];
    }

    void reward(int32_t ply, Move m, int32_t depth) {
        if (killers[ply][0] != m) {
            killers[ply][1] = killers[ply][0];
            killers[ply][0] = m;
        }
        // The moving piece is read from its start square, so the move must be taken back before
        // this is called. A cutoff at depth 6 adds 36; the cap keeps history below the ordering
        // keys of killers.
        int32_t& h = history[board.at(move_from(m))][move_to(m)];
        h = std::min(h + depth * depth, 1 << 20);
    }

    bool has_big_pieces(int32_t colour) const {
        for (int32_t kind : {kChariot, kCannon, kHorse, kElephant}) {
            if (board.count(colour + kind) > 0) return true;
        }
        return false;
    }

    int32_t quiesce(int32_t alpha, int32_t beta, int32_t ply, int32_t qdepth);
    int32_t search(int32_t alpha, int32_t beta, int32_t depth, int32_t ply, bool null_ok);
    int32_t root(int32_t alpha, int32_t beta, int32_t depth, Move* root_moves, int32_t count,
                 Move& best);
};

// [SECTION] Quiescence

int32_t Searcher::Worker::quiesce(int32_t alpha, int32_t beta, int32_t ply, int32_t qdepth) {
    count_node();
    pv_length[ply] = 0;
    if (stopped()) return 0;
    const int32_t me = board.side();
    const bool in_check = board.in_check(me);
    if (ply >= kMaxPly - 1) return board.evaluate();
    int32_t best = -kInfinity;
    if (!in_check) {
        // Outside check the side need not capture, so the static score is a floor for the result.
        // In check there is no such choice, and best waits for a real move.
        best = board.evaluate();
        if (best >= beta) return best;
        alpha = std::max(alpha, best);
    }
    // Captures only, but every move out of check, and quiet checks at the
    // first ply of the quiescence.
    const bool quiet_checks = !in_check && qdepth == 0;
    const int32_t count = board.generate(moves[ply], !in_check && !quiet_checks);
    score_moves(ply, count, kNoMove);
    int32_t legal = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Move m = pick(ply, i, count);
        const bool capture = board.at(move_to(m)) != kNone;
        board.make(m);
        if (board.in_check(me)) {
            board.unmake();
            continue;
        }
        ++legal;
        // Whether a quiet move gives check is seen only once it is on the board, so at the first
        // ply all moves are made and the quiet ones without check are taken back here.
        if (!in_check && !capture && !board.in_check(board.side())) {
            board.unmake();
            continue;
        }
        const int32_t v = -quiesce(-beta, -alpha, ply + 1, qdepth + 1);
        board.unmake();
        if (stopped()) return 0;
        if (v > best) {
            best = v;
            if (v > alpha) {
                alpha = v;
                if (v >= beta) break;
            }
        }
    }
    // An empty result proves mate only in check, where every move was generated; otherwise best
    // still holds the static score. Adding ply makes an earlier mate worse for the side that
    // suffers it.
    if (in_check && legal == 0) return -kMate + ply;
    return best;
}

// [SECTION] Main search

int32_t Searcher::Worker::search(int32_t alpha, int32_t beta, int32_t depth, int32_t ply,
                                 bool null_ok) {
    // Cleared before any return, so the parent never copies a stale line. On even plies the side
    // that started the search is to move, so a repetition scores -30 there and 30 on odd plies:
    // both are 30 against the searching side.
    pv_length[ply] = 0;
    // A position seen before gains nothing: the side ahead looks elsewhere.
    if (board.repeated()) return ply % 2 == 0 ? -kContempt : kContempt;
    // Nothing here can be worse than being mated at this ply or better than mating with the next
    // move. If a quicker mate is already known nearer the root, the window closes and the node
    // returns at once.
    alpha = std::max(alpha, -kMate + ply);
    beta = std::min(beta, kMate - ply - 1);
    if (alpha >= beta) return alpha;
    const int32_t me = board.side();
    const bool in_check = board.in_check(me);
    // The extra ply makes a node in check at depth 0 go through the full search instead of
    // quiescence. The ply limit still ends long series of checks.
    if (in_check) ++depth;
    if (depth <= 0) return quiesce(alpha, beta, ply, 0);
    count_node();
    if (stopped()) return 0;
    if (ply >= kMaxPly - 1) return board.evaluate();

    const bool pv_node = beta - alpha > 1;
    Table::Hit hit;
    Move tt_move = kNoMove;
    if (table->probe(board.key(), hit)) {
        tt_move = hit.move;
        const int32_t score = from_table(hit.score, ply);
        // Table scores cut off only nodes with a window of one; wider ones search on so that their
        // line gets filled in. A bound helps only on its own side: kLower must reach beta, kUpper
        // must not exceed alpha.
        if (!pv_node && hit.depth >= depth &&
            ((hit.bound == kExact) || (hit.bound == kLower && score >= beta) ||
             (hit.bound == kUpper && score <= alpha))) {
            return score;
        }
    }

    const int32_t eval = in_check ? -kInfinity : board.evaluate();
    // The margin of the first cut is 150 for each ply of depth: at depth 2 with beta 100, an
    // evaluation of 400 or more returns at once.
    if (!pv_node && !in_check) {
        // A position far above beta with little depth left stays above it.
        if (depth <= 3 && eval - 150 * depth >= beta && eval < kMateBound) return eval;
        // A pass that still holds beta means a move holds it too, unless the
        // side has only general, guards and soldiers (where having to move
        // can hurt).
        if (null_ok && depth >= 3 && eval >= beta && has_big_pieces(me)) {
            // The search after the pass is shallower by r: depth 12 gives r = 5 and leaves 6
            // plies, while depth 3 leads into quiescence. null_ok is false for the reply, so two
            // passes never follow each other.
            const int32_t r = 3 + depth / 6;
            board.make_null();
            const int32_t v = -search(-beta, -beta + 1, depth - 1 - r, ply + 1, false);
            board.unmake_null();
            if (stopped()) return 0;
            // A mate found after a pass is not proven for real moves, so only beta is claimed.
            if (v >= beta) return v > kMateBound ? beta : v;
        }
    }

    const int32_t count = board.generate(moves[ply], false);
    score_moves(ply, count, tt_move);
    const int32_t alpha_at_start = alpha;
    int32_t best = -kInfinity;
    Move best_move = kNoMove;
    int32_t legal = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Move m = pick(ply, i, count);
        const bool capture = board.at(move_to(m)) != kNone;
        board.make(m);
        if (board.in_check(me)) {
            board.unmake();
            continue;
        }
        ++legal;
        const bool gives_check = board.in_check(board.side());
        int32_t v;
        // The first legal move gets the full window. Later ones are first asked only whether they
        // beat alpha, with a window of one, and are searched again in full when the answer lies
        // between alpha and beta.
        if (legal == 1) {
            v = -search(-beta, -alpha, depth - 1, ply + 1, true);
        } else {
            int32_t reduction = 0;
            if (depth >= 3 && legal > 3 && !capture && !in_check && !gives_check &&
                m != killers[ply][0] && m != killers[ply][1]) {
                // At depth 9 the twelfth legal move loses 1 + 1 + 1 = 3 plies and is searched to
                // depth 5. The min leaves at least one ply, so at depth 3 the reduction is never
                // more than 1.
                reduction = 1 + (legal > 10 ? 1 : 0) + (depth > 7 ? 1 : 0);
                reduction = std::min(reduction, depth - 2);
            }
            v = -search(-alpha - 1, -alpha, depth - 1 - reduction, ply + 1, true);
            // A reduced search that beats alpha is not believed until the same window at full
            // depth confirms it.
            if (v > alpha && reduction > 0) {
                v = -search(-alpha - 1, -alpha, depth - 1, ply + 1, true);
            }
            if (v > alpha && v < beta) v = -search(-beta, -alpha, depth - 1, ply + 1, true);
        }
        board.unmake();
        // Once stopped, the children return a 0 that means nothing, so it is thrown away before it
        // can reach best, the line or the table. The unmake above comes first so that the board is
        // restored on the way out.
        if (stopped()) return 0;
        if (v > best) {
            best = v;
            best_move = m;
            if (v > alpha) {
                alpha = v;
                pv[ply][0] = m;
                for (int32_t k = 0; k < pv_length[ply + 1]; ++k) pv[ply][k + 1] = pv[ply + 1][k];
                pv_length[ply] = pv_length[ply + 1] + 1;
                if (v >= beta) {
                    if (!capture) reward(ply, m, depth);
                    break;
                }
            }
        }
    }
    if (legal == 0) return -kMate + ply;  // every move hands the general over
    const Bound bound = best >= beta ? kLower : (best > alpha_at_start ? kExact : kUpper);
    table->store(board.key(), best_move, to_table(best, ply), depth, bound);
    return best;
}

// [SECTION] Root and threads

int32_t Searcher::Worker::root(int32_t alpha, int32_t beta, int32_t depth, Move* root_moves,
                               int32_t count, Move& best) {
    pv_length[0] = 0;
    count_node();
    int32_t best_score = -kInfinity;
    for (int32_t i = 0; i < count; ++i) {
        const Move m = root_moves[i];
        board.make(m);
        int32_t v;
        if (i == 0) {
            v = -search(-beta, -alpha, depth - 1, 1, true);
        } else {
            v = -search(-alpha - 1, -alpha, depth - 1, 1, true);
            if (v > alpha && v < beta) v = -search(-beta, -alpha, depth - 1, 1, true);
        }
        board.unmake();
        if (stopped()) break;
        if (v > best_score) {
            best_score = v;
            if (v > alpha) {
                // Set only by a score above alpha, so a pass that fails low leaves kNoMove, which
                // deepen tests for.
                best = m;
                alpha = v;
                pv[0][0] = m;
                for (int32_t k = 0; k < pv_length[1]; ++k) pv[0][k + 1] = pv[1][k];
                pv_length[0] = pv_length[1] + 1;
                // The best move leads the next pass.
                std::rotate(root_moves, root_moves + i, root_moves + i + 1);
                if (v >= beta) break;
            }
        }
    }
    return best_score;
}

Searcher::Searcher(uint32_t hash_mb) : table_(std::make_unique<Table>()) {
    table_->allocate(hash_mb);
}

Searcher::~Searcher() = default;

void Searcher::resize(uint32_t hash_mb) { table_->allocate(hash_mb); }

void Searcher::clear() {
    table_->clear();
    table_->generation = 0;
}

// Reaches only a search already running, since search clears the flag when it starts.
void Searcher::stop() { stop_.store(true, std::memory_order_relaxed); }

namespace {

// The main thread's passes; the helpers run the same loop on the shared
// table, starting a depth apart so they fill it ahead of the main thread.
void deepen(Searcher::Worker& w, Move* root_moves, int32_t count, const Limits& limits,
            Result* result, ProgressFn progress, void* context, int32_t first_depth);

}  // namespace

Result Searcher::search(Board& board, const Limits& limits, ProgressFn progress, void* context) {
    const Clock::time_point start = Clock::now();
    Result result;
    stop_.store(false, std::memory_order_relaxed);
    ++table_->generation;

    Move all[kMaxMoves];
    const int32_t all_count = board.generate(all, false);
    if (all_count == 0) return result;
    const int32_t enemy_general = board.general(other_colour(board.side()));
    // Taking the general needs no search. The test runs on the raw list, before legal_moves
    // narrows it to moves that keep the own general out of attack.
    for (int32_t i = 0; i < all_count; ++i) {
        if (move_to(all[i]) == enemy_general) {
            result.move = all[i];
            result.takes_general = true;
            result.score = kMate - 1;
            result.depth = 1;
            return result;
        }
    }
    Move root_moves[kMaxMoves];
    const int32_t count = board.legal_moves(root_moves);
    if (count == 0) {
        result.move = all[0];
        result.legal = false;
        result.score = -kMate + 1;
        return result;
    }
    // Gives a legal answer even if the stop comes before the first pass has found a best move.
    result.move = root_moves[0];

    const int32_t threads = std::clamp(limits.threads, 1, 64);
    std::vector<std::unique_ptr<Worker>> workers;
    workers.reserve(static_cast<size_t>(threads));
    for (int32_t t = 0; t < threads; ++t) {
        auto w = std::make_unique<Worker>();
        w->board = board;
        w->table = table_.get();
        w->stop = &stop_;
        w->main = t == 0;
        w->start = start;
        w->hard_seconds = limits.seconds;
        w->max_nodes = limits.max_nodes;
        w->external_stop = limits.external_stop;
        workers.push_back(std::move(w));
    }
    std::vector<std::thread> helpers;
    std::vector<std::vector<Move>> helper_moves(static_cast<size_t>(threads));
    for (int32_t t = 1; t < threads; ++t) {
        // Each helper needs its own list because root moves the best move to the front.
        helper_moves[static_cast<size_t>(t)].assign(root_moves, root_moves + count);
        helpers.emplace_back([&, t] {
            deepen(*workers[static_cast<size_t>(t)], helper_moves[static_cast<size_t>(t)].data(),
                   count, limits, nullptr, nullptr, nullptr, 1 + (t & 1));
        });
    }
    deepen(*workers[0], root_moves, count, limits, &result, progress, context, 1);
    // Helpers watch only this flag and the depth limit, so the main thread raises it when it is
    // done. They work on workers and helper_moves by reference, so they must be joined before
    // those go away and before the node counts are summed.
    stop_.store(true, std::memory_order_relaxed);
    for (std::thread& h : helpers) h.join();
    result.nodes = 0;
    for (const auto& w : workers) result.nodes += w->nodes;
    result.seconds = seconds_since(start);
    return result;
}

namespace {

void deepen(Searcher::Worker& w, Move* root_moves, int32_t count, const Limits& limits,
            Result* result, ProgressFn progress, void* context, int32_t first_depth) {
    const int32_t max_depth = std::clamp(limits.max_depth, 1, std::min(kMaxDepth, kMaxPly - 8));
    int32_t last_score = 0;
    for (int32_t depth = first_depth; depth <= max_depth; ++depth) {
        Move best = kNoMove;
        int32_t score;
        int32_t window = 40;
        int32_t alpha = -kInfinity;
        int32_t beta = kInfinity;
        // With a last score of 100 the window is 60 to 140. A first fail low drops alpha to -100,
        // a second to -740, and a third opens the window fully. After a mate score the pass starts
        // with the open window.
        if (depth >= 5 && std::abs(last_score) < kMateBound) {
            alpha = last_score - window;
            beta = last_score + window;
        }
        for (;;) {
            best = kNoMove;
            score = w.root(alpha, beta, depth, root_moves, count, best);
            if (w.stopped()) break;
            if (score <= alpha) {
                alpha = std::max(-kInfinity, alpha - window * 4);
                window *= 4;
            } else if (score >= beta) {
                beta = std::min(kInfinity, beta + window * 4);
                window *= 4;
            } else {
                break;
            }
            if (window > 2000) {
                alpha = -kInfinity;
                beta = kInfinity;
            }
        }
        // A pass cut short still counts when its first (previous best) move
        // was searched in full and something beat it.
        if (w.stopped() && best == kNoMove) break;
        // A pass cut short passes on its move and line, but score and depth stay those of the last
        // finished pass.
        if (result != nullptr && best != kNoMove) {
            result->move = best;
            if (!w.stopped()) {
                result->score = score;
                result->depth = depth;
            }
            result->pv_length = std::min(w.pv_length[0], kMaxDepth);
            for (int32_t k = 0; k < result->pv_length; ++k) result->pv[k] = w.pv[0][k];
        }
        if (w.stopped()) break;
        last_score = score;
        // Helpers have no result, so they skip the early exits. With a limit of 3 seconds no new
        // pass starts after 1.35. A score of kMate - 5 is a win in five plies and ends the passes
        // from depth 8 on.
        if (result != nullptr) {
            result->nodes = w.nodes;
            result->seconds = seconds_since(w.start);
            if (progress != nullptr) progress(context, *result);
            // A new pass takes longer than all before it: do not start one
            // that cannot finish in time.
            if (limits.seconds > 0.0 && result->seconds > limits.seconds * 0.45) break;
            // A forced result needs no deeper look once it is certain.
            if (std::abs(score) > kMateBound && depth > kMate - std::abs(score) + 2) break;
            if (count == 1 && depth >= 6) break;
        }
    }
}

}  // namespace

// Uses a new table for each call, so nothing carries over from earlier searches. A board that set
// refuses gives a default Result.
Result search_position(const Position& position, int32_t bottom_colour, const Limits& limits) {
    Board board;
    if (!board.set(position.board, position.side_to_move, other_colour(bottom_colour))) return {};
    Searcher searcher(kDefaultHashMb);
    return searcher.search(board, limits);
}

// Must be called before the move is made: the last field is what stands on the target square now,
// kNone for a quiet move. With nine columns, square 65 becomes x = 2 and y = 7.
_MMOVE to_record(const Board& board, Move m) {
    const int32_t from = move_from(m);
    const int32_t to = move_to(m);
    return {from % kCols, from / kCols, to % kCols, to / kCols, board.at(to)};
}

}  // namespace janggi::master
