// janggi-engine uci: the computer over the UCI protocol with the Janggi
// variant conventions (UCI_Variant janggi, cho white at the bottom, moves as
// two cells such as "h3e3"), so match tools and other Janggi programs can
// play it, at the master strength or any of the six levels.
//
// Commands: uci, isready, setoption name Threads|Hash|Level|UCI_Variant
// value V, ucinewgame, position startpos|fen FEN [moves ...], go [movetime
// MS | depth N | nodes N | wtime MS btime MS winc MS binc MS movestogo N |
// infinite], stop, quit. The search runs on a thread of its own, so isready
// and stop are answered while it thinks; "bestmove" ends every go.
//
// One session at a time per process: the six levels use the engine's one
// global position.
#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

namespace janggi::uci {

class Session {
  public:
    explicit Session(std::FILE* out);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Handles one line; false after "quit".
    bool handle(std::string_view line);
    // Waits for a running search to print its bestmove.
    void wait();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Reads commands from in until quit or the end of input.
int run_session(std::FILE* in, std::FILE* out);

}  // namespace janggi::uci
