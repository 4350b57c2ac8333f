/*
 * Writes trace lines to a file, a listener or both. The file, the listener and the clock live in
 * one shared state behind one lock, so lines from several threads do not mix and a file cannot be
 * closed while a line is being written.
 */
#include "shell/Trace.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

#include "base/JsonText.h"
#include "base/Log.h"

namespace janggi::shell {
namespace {

struct TraceFile {
    std::mutex lock;
    std::FILE* file = nullptr;
    std::function<void(const Json::Value&)> listener;
    double time = 0.0;
};

TraceFile& state() {
    // Built on first use, so tracing works even from code that runs during static initialisation.
    static TraceFile s_trace;
    return s_trace;
}

}  // namespace

void setTraceListener(std::function<void(const Json::Value&)> listener) {
    TraceFile& t = state();
    std::lock_guard<std::mutex> guard(t.lock);
    t.listener = std::move(listener);
}

bool openTrace(const std::string& path) {
    TraceFile& t = state();
    std::lock_guard<std::mutex> guard(t.lock);
    // Opening again closes the earlier file first; if the new one fails, no file stays open.
    if (t.file != nullptr) std::fclose(t.file);
    t.file = std::fopen(path.c_str(), "w");
    if (t.file == nullptr) {
        JLOG_ERROR("trace", "cannot write the trace file %s", path.c_str());
        return false;
    }
    return true;
}

void closeTrace() {
    TraceFile& t = state();
    std::lock_guard<std::mutex> guard(t.lock);
    if (t.file != nullptr) std::fclose(t.file);
    t.file = nullptr;
}

bool traceOpen() {
    TraceFile& t = state();
    std::lock_guard<std::mutex> guard(t.lock);
    // A listener alone does not count: lines may still be delivered while this returns false.
    return t.file != nullptr;
}

void setTraceTime(double seconds) {
    TraceFile& t = state();
    std::lock_guard<std::mutex> guard(t.lock);
    t.time = seconds;
}

double traceTime() {
    TraceFile& t = state();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.time;
}

void trace(std::string_view kind, const Json::Value& fields) {
    TraceFile& t = state();
    std::lock_guard<std::mutex> guard(t.lock);
    if (t.file == nullptr && !t.listener) return;
    // A copy, so the caller's fields stay untouched; null or another non-object becomes an empty
    // object, which can take the members below.
    Json::Value line = fields.isObject() ? fields : Json::Value(Json::objectValue);
    line["kind"] = std::string(kind);
    // Milliseconds (the writer's precision) are enough and keep lines short.
    line["t"] = t.time;
    // The listener gets the line before it is written, and also without a file.
    if (t.listener) t.listener(line);
    if (t.file == nullptr) return;
    const std::string text = compactJson(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), t.file);
    std::fflush(t.file);
}

}  // namespace janggi::shell
