// The engine's HTTP client: requests run one at a time on a worker thread with
// libcurl; each finished request's response is handed back on the main thread
// by `dispatchResponses()`, which the director calls every frame once
// `attachHttpDispatch` (HttpDispatch.h) has hooked it in, so callbacks never
// run on the worker. Only http and https are allowed, redirects
// included, and a response body is capped in size.
//
// `getInstance()` makes the process's client on first use; `destroyInstance()`
// cancels what is in flight and joins the worker. `send` may be called from any
// thread; `dispatchResponses` only from the main thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2d::network {

struct HttpResponse {
    std::string tag;
    bool succeed = false;     // the transfer completed (any status code)
    long responseCode = 0;    // HTTP status, 0 when no response arrived
    std::vector<char> data;   // the body
    std::string errorBuffer;  // why the transfer failed
};

struct HttpRequest {
    enum class Type { Get, Post };
    Type type = Type::Get;
    std::string url;
    std::string tag;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;                  // Post only
    std::function<void(const HttpResponse&)> callback;
};

class HttpClient {
  public:
    static HttpClient& getInstance();
    // The process's client if it exists; never creates one.
    static HttpClient* peekInstance();
    static void destroyInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request; its callback runs later from dispatchResponses().
    void send(HttpRequest request);

    // Time-outs in seconds for connecting and for the whole transfer
    // (defaults 30 and 60); they apply to requests started afterwards.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    int getTimeoutForRead() const { return readTimeout_; }
    // Bodies larger than this fail the request (default 16 MiB).
    void setMaxResponseBytes(std::size_t bytes) { maxResponseBytes_ = bytes; }

    // Runs the callbacks of every finished request, in completion order, and
    // returns how many ran. Main thread only.
    std::size_t dispatchResponses();

    // Requests queued or running whose responses have not been dispatched yet.
    std::size_t pendingCount() const;

  private:
    struct Finished {
        HttpResponse response;
        std::function<void(const HttpResponse&)> callback;
    };
    void workerLoop();
    HttpResponse perform(const HttpRequest& request);

    std::atomic<int> connectTimeout_{30};
    std::atomic<int> readTimeout_{60};
    std::atomic<std::size_t> maxResponseBytes_{16u << 20};
    std::atomic<bool> stopping_{false};

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<HttpRequest> queued_;
    std::deque<Finished> finished_;
    std::size_t running_ = 0;
    std::thread worker_;
};

}  // namespace e2d::network
