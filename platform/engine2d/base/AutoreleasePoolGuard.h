// Test helper: drains the autorelease pool when a test scope ends, so objects
// made with create() are freed before LeakSanitizer looks.
#pragma once

#include "engine2d/base/Ref.h"

namespace e2d {

struct AutoreleasePoolGuard {
    AutoreleasePoolGuard() = default;
    ~AutoreleasePoolGuard() { AutoreleasePool::drain(); }
    AutoreleasePoolGuard(const AutoreleasePoolGuard&) = delete;
    AutoreleasePoolGuard& operator=(const AutoreleasePoolGuard&) = delete;
};

}  // namespace e2d
