// One connection to Redis over hiredis's blocking API, with a time limit on
// every read and write so that a dead or stalled Redis is an error, never a
// hang. Replies are copied into plain values. Not thread-safe: each
// connection belongs to one thread at a time (its owner serialises use).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/cluster/RedisUrl.h"

struct redisContext;

namespace janggi::server::cluster {

struct RedisReply {
    enum class Type { Nil, Error, Status, Integer, String, Array };
    Type type = Type::Nil;
    long long integer = 0;
    std::string text;  // String, Status, Error
    std::vector<RedisReply> items;

    bool isError() const { return type == Type::Error; }
    bool isNil() const { return type == Type::Nil; }
};

class RedisConnection {
  public:
    RedisConnection() = default;
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // Connects, authenticates and selects the database. False with a reason
    // (that never contains the password).
    [[nodiscard]] bool connect(const RedisUrl& url, std::chrono::milliseconds timeout,
                               std::string* error);
    void close();
    bool connected() const { return m_context != nullptr; }

    // One command and its reply. Nothing when the connection broke (it is
    // then closed); a Redis error is a reply of type Error.
    std::optional<RedisReply> command(const std::vector<std::string>& args);

    // Pipelining: queue commands, then read their replies in order (or,
    // on a connection told CLIENT REPLY OFF, only write them out: flush()).
    bool append(const std::vector<std::string>& args);
    std::optional<RedisReply> readReply();
    [[nodiscard]] bool flush();

    // For a reader that waits on the socket itself (a subscriber): the file
    // descriptor, a read of what has arrived, and the next complete reply
    // already read (nothing when none is complete yet; *broken on failure).
    int fd() const;
    [[nodiscard]] bool readAvailable();
    std::optional<RedisReply> nextBuffered(bool* broken);

  private:
    redisContext* m_context = nullptr;
};

}  // namespace janggi::server::cluster
