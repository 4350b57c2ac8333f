/*
 * Starts POSIX threads in two ways that share one entry function. An object started by the member
 * StartThread stays with its owner, who joins it through Close() or the destructor. The static
 * StartThread creates a detached object that its own thread deletes after the function returns.
 */
#include "util/UThread.h"

#include <chrono>
#include <new>
#include <thread>

#include "base/Log.h"

UThread::~UThread() {
    // A self-owning thread is deleted from its own thread: it was detached and
    // must not join itself.
    if (!autoDelete) Close();
}

void* UThread::threadProc(void* self) {
    UThread* thread = static_cast<UThread*>(self);
    // Read before running: a self-owning object may not be touched afterwards by
    // anyone but this thread.
    const bool deleteAfter = thread->autoDelete;
    // A plain function takes precedence; without one the virtual body runs.
    if (thread->function != nullptr) {
        thread->function(thread->argument);
    } else {
        thread->_Run();
    }
    if (deleteAfter) delete thread;
    return nullptr;
}

bool UThread::StartThread() {
    // Stays false after the body has ended, until Close() joins the thread and allows a new start.
    if (started) return false;
    if (::pthread_create(&handle, nullptr, &UThread::threadProc, this) != 0) {
        JLOG_ERROR("thread", "cannot create a thread");
        return false;
    }
    // Set only on success, so after a failed start Close() does not join a handle that was never
    // valid.
    started = true;
    return true;
}

bool UThread::StartThread(Function function, void* argument) {
    if (function == nullptr) return false;
    UThread* thread = new (std::nothrow) UThread;
    if (thread == nullptr) return false;
    // All fields are filled in before pthread_create(), because the new thread may read them at
    // once, and may even delete the object before this function goes on.
    thread->autoDelete = true;
    thread->function = function;
    thread->argument = argument;
    thread->running = 1;
    pthread_t handle{};
    if (::pthread_create(&handle, nullptr, &UThread::threadProc, thread) != 0) {
        JLOG_ERROR("thread", "cannot create a thread");
        // autoDelete is already set, so the destructor does not try to join; no thread exists, and
        // this side still owns the object.
        delete thread;
        return false;
    }
    ::pthread_detach(handle);
    return true;
}

int UThread::Close() {
    if (!started) return 0;
    // Cleared before the join: a body that loops while running is set would otherwise never end,
    // and the join would wait forever.
    running = 0;
    const int result = ::pthread_join(handle, nullptr);
    started = false;
    handle = pthread_t{};
    return result;
}

void UThread::ThreadSleep(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void UThread::_Thread_Exit_Handler() { ::pthread_exit(nullptr); }
