/*
 * Tests the HTTP client against a real socket server on loopback, so no outside network is needed.
 * LocalServer answers on its own thread, while the test thread sends requests and pumps
 * `dispatchResponses`, either directly through `fetch` or through the director's frames. The cases
 * cover statuses, redirects, the body limit, posting, refused and timed-out connections, the
 * protocol limit, the callback thread and destruction during a transfer. Waiting loops have
 * deadlines, so a lost response fails a test instead of hanging it.
 */
#include "engine2d/network/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "base/WaitUntil.h"
#include "engine2d/network/HttpDispatch.h"
#include "engine2d/scene/Director.h"

namespace {

using e2d::network::HttpClient;
using e2d::network::HttpRequest;
using e2d::network::HttpResponse;

// A tiny HTTP/1.1 server on loopback that answers by path:
//   /ok -> 200 "hello", /missing -> 404, /big -> 200 with 4096 bytes,
//   /moved -> 302 to /ok, /echo -> 200 with the request body, /slow -> no answer.
class LocalServer {
  public:
    LocalServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname then reads back for `url`.
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started after listen, so a client may connect at once; the connection waits in the
        // backlog until serve accepts it.
        thread_ = std::thread([this] { serve(); });
    }
    // The flag goes first, as it releases a /slow request being held. The shutdown then wakes a
    // blocked accept, whose error ends serve, and the thread can be joined.
    ~LocalServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Requests read whole so far (answered or, for /slow, being held).
    int requestsSeen() const { return seen_.load(); }

  private:
    // Handles one connection at a time, so a held /slow request keeps later ones waiting until the
    // server stops.
    void serve() {
        while (!stop_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            answer(client);
            ::close(client);
        }
    }
    void answer(int client) {
        std::string request;
        char buffer[1024];
        // A request may arrive in several pieces, so reading goes on until the blank line that
        // ends the headers.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const std::size_t headerEnd = request.find("\r\n\r\n") + 4;
        const std::size_t lengthAt = request.find("Content-Length: ");
        std::size_t bodyLength = 0;
        // 16 is the length of "Content-Length: " including its space; stoul stops at the line end.
        // Without the header, as in a GET, the body length stays 0.
        if (lengthAt != std::string::npos) bodyLength = std::stoul(request.substr(lengthAt + 16));
        // Part of the body may have arrived along with the headers, so only the remainder is read.
        while (request.size() < headerEnd + bodyLength) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        // Counted before the path is examined, so a test can see that a /slow request has arrived
        // while it is still being held.
        ++seen_;
        // Takes the text between the first two spaces. In "GET /ok HTTP/1.1" they are at 3 and 7,
        // so 7 - 3 - 1 = 3 characters from position 4 give "/ok".
        const std::string path =
            request.substr(request.find(' ') + 1,
                           request.find(' ', request.find(' ') + 1) - request.find(' ') - 1);
        std::string status = "200 OK", body, extra;
        if (path == "/ok") {
            body = "hello";
        } else if (path == "/big") {
            body.assign(4096, 'x');
        } else if (path == "/moved") {
            status = "302 Found";
            extra = "Location: " + url("/ok") + "\r\n";
        } else if (path == "/echo") {
            body = request.substr(headerEnd);
        } else if (path == "/slow") {
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Leaves without a reply; serve then closes the connection.
            return;
        } else {
            status = "404 Not Found";
            body = "no such page";
        }
        // Connection: close tells the client not to reuse the connection, which serve closes after
        // each answer.
        const std::string reply = "HTTP/1.1 " + status +
                                  "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
                                  extra + "Connection: close\r\n\r\n" + body;
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    int listener_ = -1;
    unsigned short port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> seen_{0};
    std::thread thread_;
};

// Sends one request and pumps dispatchResponses() like the main loop does,
// until its callback ran (bounded by a deadline).
HttpResponse fetch(HttpClient& client, HttpRequest request) {
    HttpResponse result;
    bool done = false;
    // Runs inside `dispatchResponses` on this same thread, so result and done need no lock. The
    // response is copied because it belongs to the dispatched item.
    request.callback = [&](const HttpResponse& response) {
        result = response;
        done = true;
    };
    client.send(std::move(request));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        client.dispatchResponses();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // An EXPECT, because gtest's fatal ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(done) << "no response within 10 s";
    return result;
}

TEST(HttpClientTest, StatusBodyAndFailuresByCase) {
    LocalServer server;
    HttpClient client;
    // 1024 lets the short bodies through and stops the 4096 bytes of /big.
    client.setMaxResponseBytes(1024);
    struct Case {
        const char* path;
        // Success means that the transfer completed, so /missing succeeds with 404, while /big
        // fails although its status is 200.
        bool succeed;
        long status;
        std::string body;
    };
    const Case cases[] = {
        {"/ok", true, 200, "hello"},
        {"/missing", true, 404, "no such page"},
        {"/moved", true, 200, "hello"},  // redirects are followed
        {"/big", false, 200, ""},        // over the body limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest request;
        request.url = server.url(c.path);
        request.tag = c.path;
        const HttpResponse response = fetch(client, request);
        EXPECT_EQ(response.tag, c.path);
        EXPECT_EQ(response.succeed, c.succeed);
        EXPECT_EQ(response.responseCode, c.status);
        EXPECT_EQ(std::string(response.data.begin(), response.data.end()), c.body);
        // The error text must be empty exactly when the request succeeded.
        EXPECT_EQ(response.errorBuffer.empty(), c.succeed);
    }
}

// The server returns the body it received, so equality shows that the bytes survived both
// directions.
TEST(HttpClientTest, PostSendsTheBody) {
    LocalServer server;
    HttpClient client;
    HttpRequest request;
    request.type = HttpRequest::Type::Post;
    request.url = server.url("/echo");
    request.headers = {"Content-Type: application/json"};
    request.body = R"({"move":"a1"})";
    const HttpResponse response = fetch(client, request);
    EXPECT_TRUE(response.succeed);
    EXPECT_EQ(std::string(response.data.begin(), response.data.end()), request.body);
}

TEST(HttpClientTest, RefusedConnectionAndTimeOutFail) {
    // A port that was just free: nothing listens there.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);

    HttpClient client;
    // This limits the whole transfer, so /slow fails after about a second, well inside the ten
    // seconds `fetch` allows.
    client.setTimeoutForRead(1);
    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/ok";
    HttpResponse response = fetch(client, refused);
    EXPECT_FALSE(response.succeed);
    // No response arrived at all, so the status keeps its zero.
    EXPECT_EQ(response.responseCode, 0);
    EXPECT_FALSE(response.errorBuffer.empty());

    LocalServer server;
    HttpRequest slow;
    slow.url = server.url("/slow");
    response = fetch(client, slow);
    EXPECT_FALSE(response.succeed);
}

// The file scheme is outside the client's protocol list, so the transfer must fail and deliver no
// file contents.
TEST(HttpClientTest, OnlyHttpAndHttpsAreAllowed) {
    HttpClient client;
    HttpRequest request;
    request.url = "file:///etc/passwd";
    const HttpResponse response = fetch(client, request);
    EXPECT_FALSE(response.succeed);
    EXPECT_TRUE(response.data.empty());
}

TEST(HttpClientTest, CallbacksRunOnlyInDispatchOnTheCallingThread) {
    LocalServer server;
    HttpClient client;
    // A default id matches no running thread, so the comparison below also fails if the callback
    // never ran.
    std::thread::id ranOn;
    HttpRequest request;
    request.url = server.url("/ok");
    request.callback = [&](const HttpResponse&) { ranOn = std::this_thread::get_id(); };
    client.send(request);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The return value is the number of responses taken, so the loop ends on the first one
    // delivered.
    while (client.dispatchResponses() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(HttpClientTest, TheDirectorsFrameLoopDeliversResponsesOnItsThread) {
    LocalServer server;
    e2d::Director& director = e2d::Director::getInstance();
    const int hook = e2d::network::attachHttpDispatch(director);
    std::thread::id ranOn;
    // Doubles as the "not yet answered" mark for the loop below, which works because a real HTTP
    // status is not zero.
    long status = 0;
    HttpRequest request;
    request.url = server.url("/missing");
    request.callback = [&](const HttpResponse& response) {
        ranOn = std::this_thread::get_id();
        status = response.responseCode;
    };
    // Must be the process's client, since the hook looks only at that one; a local HttpClient
    // would never be dispatched by it.
    HttpClient::getInstance().send(request);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (status == 0 && std::chrono::steady_clock::now() < deadline) {
        // Nothing here calls `dispatchResponses` directly, so a delivered response proves that the
        // hook ran within the step.
        director.step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(status, 404);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // Without a client the hook does nothing.
    HttpClient::destroyInstance();
    EXPECT_EQ(HttpClient::peekInstance(), nullptr);
    // Steps with the hook still attached but no client, covering the hook's null check.
    director.step(1.0f / 60.0f);
    director.removeFrameHook(hook);
    e2d::Director::destroyInstance();
}

// Destroying the client must abort the transfer instead of waiting for its time-out, which is 60
// seconds by default; the five-second bound tells the two apart.
TEST(HttpClientTest, DestroyingWithARequestInFlightReturnsPromptly) {
    LocalServer server;
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner block makes the destructor run before the elapsed time is checked, while the
        // server is still holding the request.
        HttpClient client;
        HttpRequest request;
        request.url = server.url("/slow");
        client.send(request);
        // Without this wait the client could be destroyed before the transfer began, and the abort
        // would go untested.
        ASSERT_TRUE(vkutils::waitUntil([&] { return server.requestsSeen() == 1; }))
            << "the request never reached the server";
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
