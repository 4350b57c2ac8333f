// Every fuzz target silences the logger: millions of damaged inputs would
// otherwise each write a warning line.
#pragma once

#include "base/Log.h"

inline int fuzzQuietLog() {
    janggi::log::setLevel(janggi::log::Level::Off);
    return 0;
}
