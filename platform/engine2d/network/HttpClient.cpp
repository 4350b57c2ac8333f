/*
 * Moves each request through two queues guarded by one mutex. `send` fills queued_, the worker
 * takes one request at a time and runs it with the lock released, and the result waits in
 * finished_ until `dispatchResponses` collects it. The curl callbacks watch the size limit and the
 * stopping flag, so an oversized body or the client's destruction ends a transfer early.
 */
#include "engine2d/network/HttpClient.h"

#include <curl/curl.h>

#include "base/Log.h"

namespace e2d::network {
namespace {

std::unique_ptr<HttpClient>& instance() {
    static std::unique_ptr<HttpClient> client;
    return client;
}

// Passed to both curl callbacks; it lives on perform's stack and is valid only while that call
// runs.
struct Transfer {
    std::vector<char>* body;
    std::size_t limit;
    bool tooLarge;
    const std::atomic<bool>* stopping;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // curl delivers a body in pieces, so the check covers the running total: with a limit of 1024
    // and 1000 bytes held, 24 more pass and 25 fail.
    if (transfer->body->size() + bytes > transfer->limit) {
        transfer->tooLarge = true;
        return 0;  // makes curl fail the transfer
    }
    transfer->body->insert(transfer->body->end(), data, data + bytes);
    return bytes;
}

// A non-zero result makes curl abort. curl also calls this while no data arrives, so a silent
// server cannot hold up destruction until the time-out.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<Transfer*>(user);
    return transfer->stopping->load() ? 1 : 0;
}

void initCurlOnce() {
    // The static initialiser runs once per process, even if several threads construct clients.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!done) JLOG_ERROR("http", "libcurl failed to initialise");
}

}  // namespace

HttpClient& HttpClient::getInstance() {
    if (!instance()) instance() = std::make_unique<HttpClient>();
    return *instance();
}

HttpClient* HttpClient::peekInstance() { return instance().get(); }

void HttpClient::destroyInstance() { instance().reset(); }

HttpClient::HttpClient() {
    // Must come before the thread starts, because the worker uses curl.
    initCurlOnce();
    worker_ = std::thread([this] { workerLoop(); });
}

// The flag ends both a running transfer and the loop, and the join keeps the members alive until
// the worker is done with them. Requests still queued and responses not yet dispatched are dropped
// without their callbacks.
HttpClient::~HttpClient() {
    stopping_ = true;
    wake_.notify_all();
    worker_.join();
}

void HttpClient::send(HttpRequest request) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(std::move(request));
    }
    wake_.notify_one();
}

std::size_t HttpClient::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queued_.size() + running_ + finished_.size();
}

std::size_t HttpClient::dispatchResponses() {
    std::deque<Finished> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the whole queue means that a response finishing during the callbacks waits for
        // the next call.
        ready.swap(finished_);
    }
    // Callbacks run outside the lock: they may send new requests.
    for (Finished& item : ready) {
        if (item.callback) item.callback(item.response);
    }
    return ready.size();
}

void HttpClient::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_.load() || !queued_.empty(); });
        if (stopping_) return;
        // Moved out before unlocking, since `send` may change the queue during the transfer.
        HttpRequest request = std::move(queued_.front());
        queued_.pop_front();
        ++running_;
        lock.unlock();
        // Braced initialisers are evaluated left to right, so perform has finished with the
        // request before its callback is moved away.
        Finished done{perform(request), std::move(request.callback)};
        lock.lock();
        --running_;
        finished_.push_back(std::move(done));
    }
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    HttpResponse response;
    response.tag = request.tag;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.errorBuffer = "cannot create a transfer";
        return response;
    }
    // Starts zeroed so that an empty string shows curl wrote no message.
    char error[CURL_ERROR_SIZE] = {};
    Transfer transfer{&response.data, maxResponseBytes_.load(), false, &stopping_};
    curl_slist* headers = nullptr;
    for (const std::string& header : request.headers)
        headers = curl_slist_append(headers, header.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for time-outs, which is unsuitable off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // curl_easy_setopt is variadic and reads a long here, so the int must be cast.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout_.load()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(readTimeout_.load()));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Progress reports are off by default; without this line onProgress would not run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.type == HttpRequest::Type::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl keeps only the pointer, so the body must outlive the transfer. The explicit size
        // lets it contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }

    const CURLcode code = curl_easy_perform(curl);
    // Read after failures too: a body over the limit still reports its status, such as 200.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.responseCode);
    if (code == CURLE_OK) {
        response.succeed = true;
    } else {
        response.data.clear();
        // The size limit is checked first because curl itself would report only a write error.
        response.errorBuffer = transfer.tooLarge  ? "response body too large"
                               : error[0] != '\0' ? error
                                                  : curl_easy_strerror(code);
        JLOG_INFO("http", "request %s failed: %s", request.tag.c_str(),
                  response.errorBuffer.c_str());
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace e2d::network
