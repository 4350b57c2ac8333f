/*
 * Runs the computer's search on a worker thread and reports its end through two flags under a
 * mutex. _init stores the inputs, startSearch launches _Run, and the owner polls isDone and
 * isFound; stopAndJoin ends a run early or at destruction.
 */
#include "match/AiThread.h"

#include "engine/MasterPlay.h"
#include "engine/Search.h"

namespace {

constexpr int kThinkSeconds = 43;

}  // namespace

AiSearch engineSearch() {
    // The master strength thinks a few seconds on every core; the six
    // levels as they always have.
    return AiSearch{[] { J_stop_ai(false); },
                    [](int level) {
                        if (level == kMasterLevel) {
                            J_play_master(kMasterSeconds, 0);
                        } else {
                            J_play_ai(level, 0, kThinkSeconds);
                        }
                    },
                    [] { J_stop_ai(true); }};
}

std::atomic<int> AiThread::s_inFlight{0};

AiThread::~AiThread() {
    // The body uses this object's members: it must end before they go.
    stopAndJoin();
}

void AiThread::_init(StageSolver* owner, int level, AiSearch search) {
    m_mutex.Lock();
    m_done = false;
    m_found = false;
    m_mutex.Unlock();
    m_owner = owner;
    m_level = level;
    m_search = std::move(search);
    running = 1;
    autoDelete = false;
}

bool AiThread::startSearch() {
    // Counted before the thread exists, because _Run may finish and subtract its one before
    // StartThread returns.
    ++s_inFlight;
    if (StartThread()) return true;
    --s_inFlight;
    return false;
}

void AiThread::_Run() {
    m_mutex.Lock();
    m_found = false;
    m_mutex.Unlock();
    if (m_search.run) m_search.run(m_level);
    m_mutex.Lock();
    m_done = true;
    // Found means that the search returned, even if it has no move to play; _stop sets done alone.
    m_found = true;
    m_mutex.Unlock();
    --s_inFlight;
}

void AiThread::_stop() {
    m_mutex.Lock();
    m_done = true;
    m_mutex.Unlock();
    running = 0;
}

void AiThread::stopAndJoin() {
    if (!started) return;
    // The request comes first, or Close would wait for the search to end by itself.
    if (m_search.requestStop) m_search.requestStop();
    Close();
}

bool AiThread::isDone() {
    m_mutex.Lock();
    const bool done = m_done;
    m_mutex.Unlock();
    return done;
}

bool AiThread::isFound() {
    m_mutex.Lock();
    const bool found = m_found;
    m_mutex.Unlock();
    return found;
}
