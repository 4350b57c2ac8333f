// A joinable worker thread. Subclasses put their work in `_Run()`; the main
// thread starts them with `StartThread()` and joins them with `Close()` (or by
// deleting them). A thread started from a plain function with the static
// `StartThread(function, argument)` owns itself: it is detached and deletes its
// object when the function returns, so nobody may keep or close it.
//
// Created, started and closed on the main thread; only `_Run()` or the plain
// function runs on the new thread. `running` is the one field both sides touch
// without a lock: the thread's loop reads it, `Close()` clears it.
#pragma once

#include <pthread.h>

#include <atomic>

class UThread {
  public:
    using Function = void (*)(void* argument);

    UThread() = default;
    UThread(const UThread&) = delete;
    UThread& operator=(const UThread&) = delete;

    // The thread body; the base does nothing.
    virtual void _Run() {}
    // Joins the thread if it is still running. A subclass whose body uses its own
    // fields calls Close() in its destructor, before those fields are gone.
    virtual ~UThread();

    // Starts a system thread running this object's body; true when it was created.
    bool StartThread();
    // Starts a self-owning thread that calls function(argument); true when created.
    static bool StartThread(Function function, void* argument);

    // Asks the body to stop (running = 0) and waits for it; returns the join
    // result, 0 when no thread was started.
    int Close();

    static void ThreadSleep(int ms);
    // Ends the calling thread at once.
    [[noreturn]] static void _Thread_Exit_Handler();

  protected:
    bool autoDelete = false;
    pthread_t handle{};
    bool started = false;
    std::atomic<int> running{0};
    Function function = nullptr;
    void* argument = nullptr;

  private:
    static void* threadProc(void* self);
};
