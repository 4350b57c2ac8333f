/*
 * Runs redis-server as a direct child process and manages its life. start() picks a port, spawns
 * the program and polls it through a RedisConnection until it answers PING; stop() kills and reaps
 * it. m_pid is above zero just while there is a child to reap, and m_port outlives stop(), which
 * is how a restart comes back at the same address.
 */
#include "server/cluster/RedisProcess.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "server/cluster/RedisConnection.h"

// POSIX leaves this declaration to the program; start() hands it to the child as its environment.
extern char** environ;

namespace janggi::server::cluster {
namespace {

// Binding to port 0 lets the kernel choose a port, which getsockname() then reads back. The result
// is 0 when a step fails, and start() treats that as an error.
std::uint16_t freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t length = sizeof addr;
    std::uint16_t port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}

}  // namespace

bool RedisProcess::installed() {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    std::size_t start = 0;
    // The <= keeps an empty entry after a trailing colon: for "/bin:" the last round starts at 5,
    // the size, and gives "". An empty PATH entry means the current directory, hence the ".".
    while (start <= dirs.size()) {
        const auto colon = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/redis-server";
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return false;
}

bool RedisProcess::start(std::string* error) {
    if (m_pid > 0) return true;
    if (m_port == 0) m_port = freeLoopbackPort();
    if (m_port == 0) {
        *error = "no free loopback port";
        return false;
    }
    std::vector<std::string> args{"redis-server",
                                  "--port",
                                  std::to_string(m_port),
                                  "--bind",
                                  "127.0.0.1",
                                  "--save",
                                  "",
                                  "--appendonly",
                                  "no",
                                  "--daemonize",
                                  "no",
                                  "--loglevel",
                                  "warning",
                                  "--protected-mode",
                                  "yes"};
    if (!m_password.empty()) {
        args.push_back("--requirepass");
        args.push_back(m_password);
    }
    // argv points into the strings of args, so args must not change from here until the spawn. The
    // list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&m_pid, "redis-server", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // After a failed spawn the pid has no defined value, and stop() must not act on it.
        m_pid = -1;
        *error = "cannot run redis-server";
        return false;
    }
    // Ready when it answers PING; a bounded wait.
    RedisUrl url;
    url.host = "127.0.0.1";
    url.port = m_port;
    url.password = m_password;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Early attempts are expected to fail while the server is not yet listening, so their reason
    // is dropped. Each round uses a new connection and sleeps 20 ms before the next.
    while (std::chrono::steady_clock::now() < deadline) {
        RedisConnection c;
        std::string ignored;
        if (c.connect(url, std::chrono::milliseconds(200), &ignored)) {
            const auto reply = c.command({"PING"});
            if (reply && reply->text == "PONG") return true;
        }
        int status = 0;
        // WNOHANG returns 0 while the child runs. Its pid means it has ended and is now reaped, so
        // m_pid is cleared and the wait stops early.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            *error = "redis-server exited at start (port " + std::to_string(m_port) + " taken?)";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop();
    *error = "redis-server does not answer";
    return false;
}

void RedisProcess::stop() {
    // This guard matters beyond saving work: kill() with -1 would signal all processes this user
    // may signal. It also makes a second stop() do nothing.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    // Waiting after the kill removes the zombie, and the process is gone when stop() returns.
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

}  // namespace janggi::server::cluster
