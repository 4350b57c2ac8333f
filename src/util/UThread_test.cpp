/*
 * Covers both kinds of thread: objects with their own body, which the test joins, and a plain
 * function on a thread that owns itself. Shared results are read under a lock or from atomics. The
 * bodies that loop depend on running being set before the start and cleared by Close().
 */
#include "util/UThread.h"
#include "base/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "util/UMutex.h"

namespace {

// The pattern every worker of the game follows: inputs stored by _init, the
// body loops while running, the result is published under the mutex.
class CountingThread : public UThread {
  public:
    // Must be called before StartThread(), while no other thread can see these plain fields.
    void _init(int target) {
        target_ = target;
        done_ = false;
        found_ = false;
        // The member StartThread does not set this; left at 0, the body would leave its loop with
        // a count of 0.
        running = 1;
        autoDelete = false;
    }
    void _Run() override {
        int count = 0;
        while (running != 0 && count < target_) ++count;
        mutex_.Lock();
        done_ = true;
        // True when the loop reached the target, false when Close() cut it short; result_ then
        // holds how far it got.
        found_ = count == target_;
        result_ = count;
        mutex_.Unlock();
    }
    bool poll(bool* found, int* result) {
        mutex_.Lock();
        // The flag and both results are copied under one lock, so they belong together. Until this
        // returns true the two outputs still hold the values from _init or the initialisers.
        const bool done = done_;
        *found = found_;
        *result = result_;
        mutex_.Unlock();
        return done;
    }
    bool isRunning() const { return running != 0; }

  private:
    int target_ = 0;
    bool done_ = false;
    bool found_ = false;
    int result_ = 0;
    UMutex mutex_;
};

// Loops until told to stop, so Close() is what ends it.
class LoopingThread : public UThread {
  public:
    void _Run() override {
        started.store(true);
        while (running != 0) UThread::ThreadSleep(1);
        stopped.store(true);
    }
    void begin() { running = 1; }
    // Hides the base class's own started flag, which Close() keeps using; this one tells that the
    // body has been entered.
    std::atomic<bool> started{false};
    std::atomic<bool> stopped{false};
};

TEST(UThread, WorkerPublishesItsResultUnderTheMutex) {
    CountingThread thread;
    thread._init(100000);
    // The thread object outlives the worker here because Close() below joins it before the object
    // goes out of scope.
    ASSERT_TRUE(thread.StartThread());
    bool found = false;
    int result = 0;
    // The main thread polls the done flag, as the match controller does.
    ASSERT_TRUE(vkutils::waitUntil([&] { return thread.poll(&found, &result); }));
    EXPECT_EQ(thread.Close(), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(result, 100000);
    EXPECT_FALSE(thread.isRunning());  // Close() asked it to stop
}

TEST(UThread, CloseStopsALoopingBody) {
    LoopingThread thread;
    thread.begin();
    ASSERT_TRUE(thread.StartThread());
    // Waits until the body is really running, so that Close() ends a live loop and not one that
    // has yet to begin.
    ASSERT_TRUE(vkutils::waitUntil([&] { return thread.started.load(); }));
    EXPECT_EQ(thread.Close(), 0);
    // Close() returns after the join, so the body's last store has already happened.
    EXPECT_TRUE(thread.stopped.load());
    EXPECT_EQ(thread.Close(), 0);  // a second close has nothing to join
}

TEST(UThread, CloseWithoutStartReturnsZero) {
    UThread thread;
    EXPECT_EQ(thread.Close(), 0);
}

// Lives on the test's stack, so the test must not return before the detached thread has finished
// with it.
struct FunctionResult {
    std::mutex mutex;
    std::condition_variable cv;
    bool called = false;
    void* argument = nullptr;
};

void recordCall(void* argument) {
    auto* result = static_cast<FunctionResult*>(argument);
    // Notifying while the lock is held keeps the waiting test from waking up and destroying the
    // condition variable in the middle of the call.
    std::lock_guard<std::mutex> lock(result->mutex);
    result->called = true;
    result->argument = argument;
    result->cv.notify_all();
}

TEST(UThread, FunctionThreadRunsAndOwnsItself) {
    FunctionResult result;
    ASSERT_TRUE(UThread::StartThread(&recordCall, &result));
    std::unique_lock<std::mutex> lock(result.mutex);
    // A detached thread cannot be joined, so the flag and the condition variable take the place of
    // Close(). The predicate also covers a call that finished before the wait began.
    result.cv.wait(lock, [&] { return result.called; });
    EXPECT_EQ(result.argument, &result);
    // A null function is refused before any object or thread is created.
    EXPECT_FALSE(UThread::StartThread(nullptr, nullptr));
}

class ExitingThread : public UThread {
  public:
    void _Run() override {
        reached.store(1);
        // Does not return, so the thread ends inside the body and never gets back to the entry
        // function.
        _Thread_Exit_Handler();
    }
    std::atomic<int> reached{0};
};

TEST(UThread, ExitHandlerEndsOnlyTheCallingThread) {
    ExitingThread thread;
    ASSERT_TRUE(thread.StartThread());
    // The thread ended early but is still joinable, so the join succeeds and gives 0; reaching
    // this line shows that the test's own thread went on.
    EXPECT_EQ(thread.Close(), 0);
    EXPECT_EQ(thread.reached.load(), 1);
}

}  // namespace
