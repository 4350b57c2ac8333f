/*
 * Filters each line by an atomic level, formats it on the stack, then passes it under one mutex to
 * the installed sink, or to stderr when there is none. The level, mutex and sink are
 * function-local statics, created on first use, so logging also works while other globals are
 * still being initialised.
 */
#include "base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace janggi::log {
namespace {

// The match is exact and case-sensitive; an unset or unknown value gives Info.
Level levelFromEnvironment() {
    const char* value = std::getenv("JANGGI_LOG");
    if (value == nullptr) return Level::Info;
    struct Name {
        const char* text;
        Level level;
    };
    static constexpr Name kNames[] = {{"debug", Level::Debug},
                                      {"info", Level::Info},
                                      {"warn", Level::Warn},
                                      {"error", Level::Error},
                                      {"off", Level::Off}};
    for (const Name& name : kNames) {
        if (std::strcmp(value, name.text) == 0) return name.level;
    }
    return Level::Info;
}

// The environment is read once, on first use; later changes to the variable have no effect, only
// setLevel does.
std::atomic<Level>& currentLevel() {
    static std::atomic<Level> current{levelFromEnvironment()};
    return current;
}

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Sink& currentSink() {
    static Sink sink;
    return sink;
}

const char* levelName(Level level) {
    switch (level) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warn:
            return "warn";
        case Level::Error:
            return "error";
        case Level::Off:
            break;
    }
    return "";
}

}  // namespace

void setLevel(Level level) { currentLevel().store(level); }
Level level() { return currentLevel().load(); }

void setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

void write(Level lineLevel, const char* tag, const char* format, ...) {
    // Off is the highest level and would pass the threshold, so it is refused by name.
    if (lineLevel < currentLevel().load() || lineLevel == Level::Off) return;
    // Longer messages are cut to 1023 characters plus the terminator.
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    // Held during the sink call, so a sink must not log or call setSink itself: the mutex is not
    // recursive.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(lineLevel, tag, message);
        return;
    }
    std::fprintf(stderr, "[%s] %s: %s\n", levelName(lineLevel), tag, message);
}

}  // namespace janggi::log
