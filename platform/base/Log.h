// The one logger of the program. Every subsystem writes through it with a short
// tag ("gibo", "net", "engine2d"), one line per event; secrets never go in.
// Thread-safe: lines from different threads never interleave.
#pragma once

#include <functional>
#include <string_view>

namespace janggi::log {

enum class Level { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

// Lines below this level are dropped. Default: Info (Warn under CI-style quiet runs
// can be chosen with the JANGGI_LOG environment variable: debug, info, warn, error, off).
void setLevel(Level level);
Level level();

// Replaces where lines go (stderr by default); an empty function restores stderr.
// Tests use it to see what was logged.
using Sink = std::function<void(Level, std::string_view tag, std::string_view message)>;
void setSink(Sink sink);

[[gnu::format(printf, 3, 4)]] void write(Level level, const char* tag, const char* format, ...);

}  // namespace janggi::log

#define JLOG_DEBUG(tag, ...) ::janggi::log::write(::janggi::log::Level::Debug, tag, __VA_ARGS__)
#define JLOG_INFO(tag, ...) ::janggi::log::write(::janggi::log::Level::Info, tag, __VA_ARGS__)
#define JLOG_WARN(tag, ...) ::janggi::log::write(::janggi::log::Level::Warn, tag, __VA_ARGS__)
#define JLOG_ERROR(tag, ...) ::janggi::log::write(::janggi::log::Level::Error, tag, __VA_ARGS__)
