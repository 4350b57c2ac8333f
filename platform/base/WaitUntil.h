// Waiting in tests for what another thread does, always with a deadline: a
// bug then fails the test at the deadline instead of hanging the run until
// CTest gives up. Tests only.
#pragma once

#include <chrono>
#include <thread>

namespace vkutils {

// Polls `done` about every millisecond until it holds or `timeout` passes;
// true when it held.
template <typename Done>
bool waitUntil(Done&& done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace vkutils
