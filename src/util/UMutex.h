// One non-recursive mutex with default attributes. Worker threads and the main
// thread share their result flags and queues only under one of these (the
// computer opponent's done flags, the game-message queue). Owned by whatever it
// guards; any thread may lock it; locking it twice on one thread deadlocks.
#pragma once

#include <mutex>

class UMutex {
  public:
    UMutex() = default;
    UMutex(const UMutex&) = delete;
    UMutex& operator=(const UMutex&) = delete;

    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }

  private:
    std::mutex mutex_;
};
