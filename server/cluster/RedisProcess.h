// A private redis-server for a test or a benchmark: started from PATH on a
// free loopback port with nothing saved to disk, stopped (and reaped) when
// the object goes. Owned by one test; one thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <sys/types.h>

namespace janggi::server::cluster {

class RedisProcess {
  public:
    RedisProcess() = default;
    ~RedisProcess() { stop(); }
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    // True when a redis-server program is on PATH.
    static bool installed();

    // Starts it (on the port it had before, when restarted) and waits until
    // it answers. False with a reason.
    [[nodiscard]] bool start(std::string* error);
    // Ends it at once (SIGKILL, as a crash would) and reaps it.
    void stop();
    [[nodiscard]] bool restart(std::string* error) {
        stop();
        return start(error);
    }

    // Set before start(): clients must authenticate with it.
    void requirePassword(std::string password) { m_password = std::move(password); }

    std::uint16_t port() const { return m_port; }
    std::string url() const { return "redis://127.0.0.1:" + std::to_string(m_port); }

  private:
    pid_t m_pid = -1;
    std::uint16_t m_port = 0;
    std::string m_password;
};

}  // namespace janggi::server::cluster
