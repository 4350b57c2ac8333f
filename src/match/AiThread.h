// The computer opponent's worker thread. The match controller embeds one and
// starts it on each computer turn; the thread runs only the search, then
// publishes done/found under its mutex. The main thread polls the flags; it
// asks a running search to stop (the engine's stop request) and joins the
// thread before it touches the engine board again, and the controller's
// destructor does the same.
#pragma once

#include <atomic>
#include <functional>

#include "util/UMutex.h"
#include "util/UThread.h"

class StageSolver;

// The search the thread runs and the way to ask it to stop early. `prepare`
// runs on the main thread before each start (it clears an earlier stop
// request), `run` on the worker, `requestStop` on the main thread while `run`
// may be running. The controller uses the engine's search (engineSearch) unless
// a test puts in its own.
struct AiSearch {
    std::function<void()> prepare;
    std::function<void(int level)> run;
    std::function<void()> requestStop;
};

// The engine's search: J_play_ai with the 43-second think time (J_play_master
// for the master strength, level 6), stopped with
// the engine's stop request.
AiSearch engineSearch();

class AiThread : public UThread {
  public:
    AiThread() = default;
    ~AiThread() override;

    // Stores the inputs, clears both flags, running = 1.
    void _init(StageSolver* owner, int level, AiSearch search);
    // Starts the thread on the stored inputs; false when no thread could be made.
    bool startSearch();
    void _Run() override;
    // Marks the wait as over: done set, running cleared.
    void _stop();

    // Asks a running search to stop and joins the thread. Safe to call when
    // nothing runs.
    void stopAndJoin();

    bool isDone();
    bool isFound();
    bool isStarted() const { return started; }

    // Searches started and not yet finished, over every controller. A run at a
    // fixed step waits for them, so the computer's replies come on the same
    // frame however fast the machine is.
    static int searchesInFlight() { return s_inFlight.load(); }
    int level() const { return m_level; }

  private:
    bool m_done = false;
    bool m_found = false;
    UMutex m_mutex;
    StageSolver* m_owner = nullptr;
    int m_level = 0;
    AiSearch m_search;
    static std::atomic<int> s_inFlight;
};
